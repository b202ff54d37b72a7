// UTF-8 reading and writing, and Unicode simple case folding for file names.
#include "player/core/Utf8.h"

namespace qav {

// Needs pos < text.size(), as the first byte is read without a check. Every path moves pos by at
// least one byte, so loops over a text end.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
  // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t length = 0;
  char32_t cp = 0, minimum = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) length = 2, cp = b0 & 0x1F, minimum = 0x80;
  else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, cp = b0 & 0x0F, minimum = 0x800;
  else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, cp = b0 & 0x07, minimum = 0x10000;
  // A stray continuation byte or impossible lead leaves length at 0; the second test stops a
  // cut-short sequence from being read past the end.
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kRawByteBase + b0;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    // Only the lead is given up, so the byte that broke the sequence is read again: E3 41 gives
    // the raw byte E3, then 'A'.
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kRawByteBase + b0;
    }
    // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kRawByteBase + b0;
  }
  pos += length;
  return cp;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();)
    if (NextCodePoint(text, pos) >= kRawByteBase) return false;
  return true;
}

// Writes the shortest form: U+00E9 becomes C3 A9. Surrogates and values past U+10FFFF are not
// checked for, so callers must pass real code points, as FoldText does by keeping raw bytes out.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Ranges where upper and lower case alternate: the even (or odd) member of each pair
// is the capital and folds to the next code point.
struct PairRange {
  char32_t first, last;  // first is a capital
};
// Each range must start on a capital, since parity is counted from there; 0x0139 starts on an odd
// one. Splits step over code points that break the alternation, such as 0x0130 and 0x0138.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x01CD, 0x01DC}, {0x01DE, 0x01EF}, {0x01F4, 0x01F5}, {0x01F8, 0x021F}, {0x0222, 0x0233},
    {0x0246, 0x024F}, {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE},
    {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

// Ranges that fold by a fixed offset.
struct OffsetRange {
  char32_t first, last;
  char32_t offset;
};
constexpr OffsetRange kOffsets[] = {
    {0x0041, 0x005A, 0x20},  {0x00C0, 0x00D6, 0x20},  {0x00D8, 0x00DE, 0x20}, {0x0388, 0x038A, 0x25},
    {0x038E, 0x038F, 0x3F},  {0x0391, 0x03A1, 0x20},  {0x03A3, 0x03AB, 0x20}, {0x0400, 0x040F, 0x50},
    {0x0410, 0x042F, 0x20},  {0x0531, 0x0556, 0x30},  {0x2160, 0x216F, 0x10}, {0x24B6, 0x24CF, 0x1A},
    {0xFF21, 0xFF3A, 0x20},
};

// Single code points.
struct Single {
  char32_t from, to;
};
// Irregular cases, some with several sources for one target: 0x01C4 and 0x01C5 both fold to
// 0x01C6.
constexpr Single kSingles[] = {
    {0x00B5, 0x03BC}, {0x0178, 0x00FF}, {0x017F, 0x0073}, {0x01C4, 0x01C6}, {0x01C5, 0x01C6},
    {0x01C7, 0x01C9}, {0x01C8, 0x01C9}, {0x01CA, 0x01CC}, {0x01CB, 0x01CC}, {0x01F1, 0x01F3},
    {0x01F2, 0x01F3}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x03C2, 0x03C3}, {0x04C0, 0x04CF},
    {0x1E9E, 0x00DF},
};

}  // namespace

// The three tables do not overlap, so their order does not affect the result. A new entry should
// keep it so, because the first hit wins.
char32_t FoldCase(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
  for (const auto& r : kOffsets)
    if (cp >= r.first && cp <= r.last) return cp + r.offset;
  // With the range from 0x0139, 0x0139 is at distance 0 and gives 0x013A, while 0x013A is at
  // distance 1 and stays.
  for (const auto& r : kPairs)
    if (cp >= r.first && cp <= r.last) return (cp - r.first) % 2 == 0 ? cp + 1 : cp;
  for (const auto& s : kSingles)
    if (cp == s.from) return s.to;
  return cp;
}

std::string FoldText(std::string_view text) {
  std::string out;
  // Only an estimate, as folding can change the byte count: U+1E9E takes three bytes and its
  // folding U+00DF two.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t cp = NextCodePoint(text, pos);
    // A raw byte is copied from the source, because its marked value is no code point and must not
    // be encoded.
    if (cp >= kRawByteBase)
      out += text[start];
    else
      AppendUtf8(out, FoldCase(cp));
  }
  return out;
}

}  // namespace qav
