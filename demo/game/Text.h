// Game texts: the sources are UTF-8, the game files hold code page 950 (Big5) bytes.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace qav::demo {

// UTF-8 character -> code page 950 bytes, read from a table that the build makes with iconv:
// one line per double-byte code, four hex digits, then the character in UTF-8.
class Big5Table {
public:
  void Load(const std::string& path);
  // The text in code page 950; ASCII passes unchanged. Throws for a character outside the code page.
  std::string Convert(std::string_view utf8) const;
  size_t Size() const { return table_.size(); }

private:
  std::map<std::string, std::string, std::less<>> table_;
};

// Writes every double-byte code of the code page, one per line ("A440" + the two bytes), for iconv.
void WriteBig5Codes(const std::string& path);

// The process-wide table used by T().
void SetTextTable(const Big5Table& table);
// A game text: the UTF-8 source string in code page 950.
std::string T(std::string_view utf8);

}  // namespace qav::demo
