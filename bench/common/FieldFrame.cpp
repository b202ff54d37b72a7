// The plain field frame of the frame benchmarks (see FieldFrame.h).
#include "bench/common/FieldFrame.h"

namespace qav::bench {

namespace {
// Draws a 320 x 240 field picture from generated sheets, so the benchmarks need no game files. The
// constructor builds the sheets once; Draw then lays panorama, lower tiles, upper tiles and
// characters over each other in that order.
constexpr int kW = 320;
constexpr int kH = 240;
}  // namespace

TNimbraSheet PatternSheet(int width, int height, int zeroShare) {
  TNimbraSheet s(width, height);
  for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, i, (i * 3) & 255, (i * 7) & 255);
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245 + 12345;
      // A share of 40 clears columns 0 to 6 of each 16, since 600 < 640, but only in rows 4 to 15.
      const bool clear = (x % 16) * 100 < zeroShare * 16 && (y % 16) >= 4;
      s.Row(y)[x] = clear ? 0 : static_cast<uint8_t>(1 + (seed >> 16) % 255);
    }
  s.RebuildColors();
  return s;
}

FieldScene::FieldScene()
    : panorama(PatternSheet(kW + 16, kH + 16, 0)),
      chips(PatternSheet(480, 256, 0)),
      lower(PatternSheet(22 * 16, 17 * 16, 0)),
      upper(PatternSheet(480, 256, 40)),
      characters(PatternSheet(288, 256, 35)) {
  upper.Transparent = true;
  characters.Transparent = true;
}

void FieldScene::Draw(TNimbraBoard& board, int frame) {
  board.ClearBoard();
  // The panorama wraps at the screen size in four pieces: ox = 100 gives widths 220 and 100,
  // heights 203 and 37.
  const int ox = frame % kW, oy = 37;
  board.Draw(0, 0, panorama, RectXYWH(ox, oy, kW - ox, kH - oy));
  board.Draw(kW - ox, 0, panorama, RectXYWH(0, oy, ox, kH - oy));
  board.Draw(0, kH - oy, panorama, RectXYWH(ox, 0, kW - ox, oy));
  board.Draw(kW - ox, kH - oy, panorama, RectXYWH(0, 0, ox, oy));
  // From -21, the 352 x 272 layer reaches 331 and 251, past both far edges.
  for (int r = 0; r < 17; ++r) board.DrawThrough(-21, r * 16 - 21, lower, RectXYWH(0, r * 16, 22 * 16, 16), chips);
  for (int ty = 0; ty < kH / 16; ++ty)
    for (int tx = 0; tx < kW / 16; ++tx) {
      const int tile = (tx * 7 + ty * 13 + 1) % 480;
      board.Draw(tx * 16, ty * 16, upper, RectXYWH((tile % 30) * 16, (tile / 30) * 16, 16, 16));
    }
  for (int i = 0; i < 30; ++i)
    board.Draw((i * 37) % (kW - 24), (i * 53) % (kH - 32), characters, RectXYWH((i % 12) * 24, (i % 8) * 32, 24, 32));
}

}  // namespace qav::bench
