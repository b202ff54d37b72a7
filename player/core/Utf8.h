// UTF-8 reading and writing, and Unicode simple case folding for file names.
#pragma once
#include <string>
#include <string_view>

namespace qav {

bool IsValidUtf8(std::string_view text);

// Decodes the code point at `pos` and advances `pos` past it. A byte that does not
// start a well-formed sequence (overlong, surrogate, past U+10FFFF, cut short) is
// returned as itself plus 0x110000 and `pos` moves by one byte, so the caller can
// keep such bytes apart from characters.
char32_t NextCodePoint(std::string_view text, size_t& pos);
inline constexpr char32_t kRawByteBase = 0x110000;

void AppendUtf8(std::string& out, char32_t codePoint);

// The simple case folding of one code point (the lower-case form). Covered: Basic
// Latin, Latin-1, Latin Extended-A, the regular pairs of Latin Extended-B and Latin
// Extended Additional, Greek, Cyrillic with its supplement, Armenian, Roman numerals,
// circled letters and full-width Latin. Other code points are their own folding.
char32_t FoldCase(char32_t codePoint);

// The text with every well-formed UTF-8 character folded; other bytes are kept
// (ASCII letters among them are folded too).
std::string FoldText(std::string_view text);

}  // namespace qav
