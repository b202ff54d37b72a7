// UTF-8 to code page 950 conversion through the table made at build time.
#include "demo/game/Text.h"

#include <fstream>
#include <stdexcept>

namespace qav::demo {
namespace {

// Converts UTF-8 text to double-byte code page bytes by table lookup. Big5Table::Load reads lines
// of four hex digits and a character, SetTextTable makes a loaded table current, and T converts
// through it. SetTextTable must run before the first T call, and because only the address is kept,
// the table has to outlive its use. WriteBig5Codes writes the raw code list that such a table
// starts from.
const Big5Table* gTable = nullptr;

size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 4;
}

}  // namespace

void Big5Table::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    // Lines whose code iconv could not convert lost their character (or kept only ASCII).
    if (line.size() < 6 || static_cast<unsigned char>(line[4]) < 0x80) continue;
    unsigned code = static_cast<unsigned>(std::stoul(line.substr(0, 4), nullptr, 16));
    // Splits the code into lead and trail byte: "A440" becomes A4 and 40.
    std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    table_.emplace(line.substr(4), bytes);  // the first (lowest) code of a character wins
  }
  if (table_.empty()) throw std::runtime_error("empty code page table " + path);
}

std::string Big5Table::Convert(std::string_view utf8) const {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = Utf8Length(static_cast<unsigned char>(utf8[i]));
    if (n == 1) {
      out += utf8[i++];
      continue;
    }
    // The comparator std::less<> lets the view be looked up without building a string.
    auto it = table_.find(utf8.substr(i, n));
    if (it == table_.end()) throw std::runtime_error("no code page 950 form for '" + std::string(utf8.substr(i, n)) + "'");
    out += it->second;
    i += n;
  }
  return out;
}

void WriteBig5Codes(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      // Trail bytes run from 40 to 7E and from A1 to FE, 157 for each lead byte.
      if (trail > 0x7E && trail < 0xA1) continue;
      unsigned code = lead << 8 | trail;
      char line[7] = {kHex[code >> 12], kHex[(code >> 8) & 15], kHex[(code >> 4) & 15], kHex[code & 15],
                      static_cast<char>(lead), static_cast<char>(trail), '\n'};
      out.write(line, 7);
    }
  if (!out) throw std::runtime_error("cannot write " + path);
}

void SetTextTable(const Big5Table& table) { gTable = &table; }

std::string T(std::string_view utf8) {
  if (!gTable) throw std::runtime_error("no code page table");
  return gTable->Convert(utf8);
}

}  // namespace qav::demo
