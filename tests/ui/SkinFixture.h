// A synthetic window skin for the tests: every area of the "System" picture holds
// indices that tell where a drawn pixel came from.
#pragma once
#include <memory>

#include "platform/Glyphs.h"
#include "player/ui/GR_System.h"

namespace qav::testing {

// Indices of the synthetic skin.
inline constexpr uint8_t kTimerDigitBase = 200;  // digit d is index 200 + d
inline constexpr uint8_t kTimerColon = 210;
inline constexpr uint8_t kShadow = 222;

// Wallpaper index of system pixel (x, y), x and y in 0..31: 1..90, below the border's indices.
inline uint8_t WallpaperIndex(int x, int y) { return static_cast<uint8_t>(1 + (x * 7 + y * 3) % 90); }

// Index of the 8 x 8 block (bx, by) of cursor image `frame`.
inline uint8_t CursorBlockIndex(int frame, int bx, int by) { return static_cast<uint8_t>(160 + frame * 16 + by * 4 + bx); }

// Index of pixel (i, j) of the glyph in colour cell c.
inline uint8_t CellIndex(int c, int i, int j) { return static_cast<uint8_t>(1 + (c * 5 + i * 12 + j) % 190); }

inline void PaintSyntheticSkin(TNimbraSheet& s, uint8_t shadow) {
  s.FillIndex(s.BoundsRect(), 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) s.Row(y)[x] = WallpaperIndex(x, y);
  // Border: corners 101..104, edges by piece.
  auto fill = [&](int x, int y, int w, int h, uint8_t v) { s.FillIndex(RectXYWH(x, y, w, h), v); };
  fill(32, 0, 32, 32, 100);
  fill(32, 0, 8, 8, 101);
  fill(56, 0, 8, 8, 102);
  fill(32, 24, 8, 8, 103);
  fill(56, 24, 8, 8, 104);
  fill(40, 0, 8, 8, 105);
  fill(48, 0, 8, 8, 106);
  fill(40, 24, 8, 8, 107);
  fill(48, 24, 8, 8, 108);
  fill(32, 8, 8, 8, 109);
  fill(32, 16, 8, 8, 110);
  fill(56, 8, 8, 8, 111);
  fill(56, 16, 8, 8, 112);
  for (int f = 0; f < 2; ++f)
    for (int by = 0; by < 4; ++by)
      for (int bx = 0; bx < 4; ++bx) fill(64 + 32 * f + 8 * bx, 8 * by, 8, 8, CursorBlockIndex(f, bx, by));
  s.Row(32)[0] = 7;
  s.Row(32)[16] = shadow;
  for (int d = 0; d < 10; ++d) fill(32 + 8 * d, 32, 8, 16, static_cast<uint8_t>(kTimerDigitBase + d));
  fill(112, 32, 8, 16, kTimerColon);
  for (int c = 0; c < 20; ++c) {
    const int cx = c < 10 ? 16 * c : 16 * (c - 10);
    const int cy = c < 10 ? 48 : 64;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) s.Row(cy + 4 + i)[cx + 2 + j] = CellIndex(c, i, j);
  }
  // A palette where any 64 neighbouring indices differ in 5-6-5 green.
  for (int v = 0; v < 256; ++v) s.SetPaletteEntry(v, v, (v * 4) & 255, 255 - v);
  s.RebuildColors();
}

struct SkinFixture {
  explicit SkinFixture(int codePage = 950, uint8_t shadow = 0)
      : glyphs(platform::OpenGlyphSource(codePage)), skin(*glyphs) {
    PaintSyntheticSkin(skin.SystemSheet(), shadow);
  }
  std::unique_ptr<platform::GlyphSource> glyphs;
  TLcfSystemGraphic skin;
};

}  // namespace qav::testing
