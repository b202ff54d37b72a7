// Text drawing with the colour cells and shadow of the skin, the EXFONT escapes,
// and the timer.
#include <cstdio>
#include <utility>

#include "player/ui/CodePage.h"
#include "player/ui/ExFont.h"
#include "player/ui/GR_System.h"

namespace qav {
namespace {

// Turns code page bytes into pixels of a window's sheet, and a frame count into a clock on the
// screen board. DrawText walks the string one character at a time, gets a glyph mask from the
// glyph source or the EXFONT table, and passes it to PaintGlyph, which takes the colours from the
// skin. Apart from the \x01 space and the $$ pair, x advances 6 pixels per byte, so callers can
// compute positions from string lengths.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool TLcfSystemGraphic::IsClosingPunctuation(std::string_view character) {
  if (character.size() != 2) return false;
  const char32_t cp = glyphs_.CodePoint(CharCode(character));
  return cp == U'、' || cp == U'。' || cp == U'，' || cp == U'．';
}

void TLcfSystemGraphic::PaintGlyph(TNimbraSheet& sheet, int x, int y, const platform::GlyphMask& glyph, int color,
                                   uint8_t shadow) {
  // Colours lie in two rows of ten 16 x 16 cells: colour 13 is the cell at (48, 64).
  const int cellX = 16 * (color % 10);
  const int cellY = color < 10 ? 48 : 64;
  const int width = sheet.Width();
  const int height = sheet.Height();
  auto put = [&](int px, int py, uint8_t index) {
    if (px >= 0 && py >= 0 && px < width && py < height) sheet.Row(py)[px] = index;
  };
  for (int i = 0; i < platform::kGlyphSize; ++i) {
    const uint8_t* cell = std::as_const(system_).Row(cellY + 4 + i) + cellX + 2;
    for (int j = 0; j < platform::kGlyphSize; ++j) {
      if (!glyph.Lit(i, j)) continue;
      // The shadow lands one pixel right and down, on a position the loops have yet to reach, so a
      // lit pixel there later overwrites it. Index 0 means no shadow.
      if (shadow != 0) put(x + j + 1, y + i + 3, shadow);
      // Each pixel takes the cell's index at the same position, so a gradient in the cell shows in
      // the letter.
      put(x + j, y + i + 2, cell[j]);
    }
  }
}

int TLcfSystemGraphic::DrawText(TNimbraSheet& sheet, int x, int y, std::string_view text, int color) {
  if (color < 0 || color >= kTextColors) color = 0;
  const uint8_t shadow = std::as_const(system_).Row(32)[16];
  const int codePage = glyphs_.CodePage();
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == '\x01') {  // a 3-pixel space
      x += 3;
      ++pos;
      continue;
    }
    TextChar c = CharAt(codePage, text, pos);
    std::string_view bytes = c.Bytes;
    platform::GlyphMask escaped;
    const platform::GlyphMask* glyph = nullptr;
    int n = static_cast<int>(bytes.size());
    if (bytes == "$" && pos + 1 < text.size() && IsAsciiLetter(text[pos + 1])) {
      escaped = ExFontGlyph(ExFontIndex(text[pos + 1]));
      glyph = &escaped;
      bytes = text.substr(pos, 2);
      n = 2;
    } else if (bytes == "$" && pos + 1 < text.size() && text[pos + 1] == '$') {
      glyph = &glyphs_.Glyph('$');
      bytes = text.substr(pos, 2);  // the pair is consumed, one dollar sign drawn
    } else {
      glyph = c.Broken ? nullptr : &glyphs_.Glyph(CharCode(bytes));
    }
    // One character's width plus 6 pixels stays free at the right: in a sheet 320 wide, a two-byte
    // character is painted while x < 302, and closing punctuation also at 302.
    const int limit = sheet.Width() - 6 * n - 6;
    const bool painted = x < limit || (x == limit && IsClosingPunctuation(bytes));
    if (painted && glyph) PaintGlyph(sheet, x, y, *glyph, color, shadow);
    // Unpainted characters still advance x, so the result measures the whole text.
    x += 6 * n;
    pos += bytes.size();
  }
  return x;
}

void TLcfSystemGraphic::DrawTimer(TNimbraBoard& board, int x, int y, int frames) {
  if (frames < 0) frames = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d", frames / 3600, (frames / 60) % 60);
  // The colon shows in the second half of each second: 3690 frames give 01:01 with the colon, 3660
  // the same time without it.
  const bool colon = frames % 60 >= 30;
  for (int k = 0; k < 5 && text[k] != '\0'; ++k, x += 8) {
    if (text[k] == ':') {
      if (colon) board.Draw(x, y, system_, RectXYWH(112, 32, 8, 16));
    } else {
      board.Draw(x, y, system_, RectXYWH(32 + 8 * (text[k] - '0'), 32, 8, 16));
    }
  }
}

}  // namespace qav
