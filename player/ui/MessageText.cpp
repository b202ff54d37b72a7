// Escape parameters and the add-time expansion of message lines.
#include "player/ui/MessageText.h"

#include <cctype>
#include <limits>

#include "player/ui/CodePage.h"

namespace qav {

int32_t ReadEscapeParameter(std::string_view text, size_t& pos) {
  if (pos >= text.size() || text[pos] != '[') return -1;
  ++pos;
  // The search stops at the first "]", so brackets do not nest here; a parameter that holds
  // another code must already have been expanded.
  const size_t close = text.find(']', pos);
  const std::string_view inside = text.substr(pos, close == std::string_view::npos ? std::string_view::npos : close - pos);
  pos = close == std::string_view::npos ? text.size() : close + 1;

  size_t i = 0;
  bool negative = false;
  if (i < inside.size() && inside[i] == '-') {
    negative = true;
    ++i;
  }
  const size_t firstDigit = i;
  int64_t value = 0;
  for (; i < inside.size() && std::isdigit(static_cast<unsigned char>(inside[i])); ++i) {
    value = value * 10 + (inside[i] - '0');
    // Holding the value at 2^31 keeps any number of digits from overflowing the 64-bit sum. It
    // still lies past the positive limit, and negated it is exactly the lowest 32-bit value.
    if (value > std::numeric_limits<int32_t>::max()) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  // "[]", "[-]" and "[x]" end here; "[12x]" gives 12. An explicit "[-1]" cannot be told from a
  // missing number.
  if (i == firstDigit) return -1;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

namespace {

// One pass: `handle` gets the lower-case code letter and the position after it, and
// returns true when it appended the replacement itself (pos moved past the parameter).
template <typename Handle>
std::string ExpandPass(std::string_view text, int codePage, Handle handle) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const TextChar c = CharAt(codePage, text, pos);
    if (c.Bytes.size() == 1 && c.Bytes[0] == '\\' && pos + 1 < text.size()) {
      const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos + 1])));
      // The handler works on its own position, so declining a code leaves pos where it was.
      size_t after = pos + 2;
      if (handle(code, after, out)) {
        pos = after;
        continue;
      }
      // Left for typing: copy the backslash and the character after it whole.
      out += '\\';
      // Copying the second character here stops the next turn from reading it as a code: in
      // "\\V[1]" the V stays plain text.
      const TextChar next = CharAt(codePage, text, pos + 1);
      out += next.Bytes;
      pos += 1 + next.Bytes.size();
      continue;
    }
    out += c.Bytes;
    pos += c.Bytes.size();
  }
  return out;
}

}  // namespace

std::string ExpandMessageLine(std::string_view text, int codePage, const TMessageSources& sources) {
  // With variable 3 at 7, "\N[\V[3]]" leaves this pass as "\N[7]", which the second pass turns
  // into the name of actor 7.
  const std::string first = ExpandPass(text, codePage, [&](char code, size_t& after, std::string& out) {
    if (code == 'v') {
      const int32_t n = ReadEscapeParameter(text, after);
      out += std::to_string(sources.Variable ? sources.Variable(n) : 0);
      return true;
    }
    if (code == '_') {
      out += '\x01';
      return true;
    }
    return false;
  });
  return ExpandPass(first, codePage, [&](char code, size_t& after, std::string& out) {
    if (code != 'n') return false;
    int32_t n = ReadEscapeParameter(first, after);
    // Only an explicit 0 means the first member; a missing parameter stays -1. With an empty party
    // the 0 is passed on.
    if (n == 0 && sources.FirstMember) {
      const int32_t member = sources.FirstMember();
      if (member > 0) n = member;
    }
    if (sources.ActorName) out += sources.ActorName(n);
    return true;
  });
}

}  // namespace qav
