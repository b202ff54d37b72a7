// The start-up logo: the player's name in large block letters over a dusk gradient.
#include "player/scenes/Logo.h"

#include <array>
#include <string_view>

namespace qav {

namespace {

// 5 x 7 block letters for the few characters the logo spells.
struct Glyph {
  char c;
  std::array<const char*, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
};

const Glyph* Find(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

// Palette: 1..32 the gradient, 40 letter shadow, 41 letter face, 42 letter light.
void SetPalette(TNimbraSheet& sheet) {
  for (int i = 0; i < 32; ++i) sheet.SetPaletteEntry(1 + i, 20 + i * 2, 16 + i, 60 + i * 3);
  sheet.SetPaletteEntry(40, 24, 16, 40);
  sheet.SetPaletteEntry(41, 250, 200, 90);
  sheet.SetPaletteEntry(42, 255, 240, 180);
}

void DrawText(TNimbraSheet& sheet, std::string_view text, int x, int y, int scale) {
  for (char c : text) {
    if (const Glyph* g = Find(c)) {
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
          if (g->rows[static_cast<size_t>(row)][col] != '#') continue;
          int px = x + col * scale, py = y + row * scale;
          sheet.FillIndex(RectXYWH(px + 2, py + 2, scale, scale), 40);
          sheet.FillIndex(RectXYWH(px, py, scale, scale), 41);
          sheet.FillIndex(RectXYWH(px, py, scale, 1), 42);
        }
    }
    x += 6 * scale;
  }
}

}  // namespace

void PaintStartupLogo(TNimbraSheet& sheet) {
  sheet.SetSize(320, 240);
  sheet.ClearSheet();
  SetPalette(sheet);
  for (int y = 0; y < 240; ++y) sheet.FillIndex(RectXYWH(0, y, 320, 1), static_cast<uint8_t>(1 + y * 32 / 240));
  constexpr std::string_view kName = "QAV_RT";
  constexpr int kScale = 8;
  const int width = static_cast<int>(kName.size()) * 6 * kScale - kScale;
  DrawText(sheet, kName, (320 - width) / 2, 120 - 7 * kScale / 2, kScale);
  sheet.RebuildColors();
}

}  // namespace qav
