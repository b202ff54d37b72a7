// The built-in EXFONT glyph sheet (156 x 48, 52 glyphs of 12 x 12) drawn by "$" escapes.
#pragma once
#include "platform/Glyphs.h"

namespace qav {

inline constexpr int kExFontWidth = 156;
inline constexpr int kExFontHeight = 48;
inline constexpr int kExFontGlyphs = 52;

// True when pixel (x, y) of the sheet is lit; false outside it.
bool ExFontPixel(int x, int y);

// Glyph number of an ASCII letter ("A" 0 .. "Z" 25, "a" 26 .. "z" 51), or -1.
int ExFontIndex(char letter);

// The 12 x 12 mask of glyph n; blank for a number out of range.
platform::GlyphMask ExFontGlyph(int index);

}  // namespace qav
