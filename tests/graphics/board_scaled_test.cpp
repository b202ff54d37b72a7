// Stretched, zoomed, rotated and waved sheet drawing.
#include <gtest/gtest.h>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSine.h"

namespace qav {
namespace {

// A w x h sheet whose index at (x, y) is 1 + x + w * y, each index its own colour.
TNimbraSheet Numbered(int w, int h) {
  // Indices start at 1, so 0 stays free to mean an untouched pixel in Indices. Each index is
  // stored in a byte, so w * h must stay at or below 255; the largest sheet here, 13 x 9, ends at
  // 117.
  TNimbraSheet s(w, h);
  for (int i = 0; i < w * h; ++i) s.Pixels()[size_t(i)] = uint8_t(1 + i);
  // Four neighbouring indices can share red and green once reduced to 5-6-5, as 4 to 7 do. The
  // blue steps of 37 keep them apart, which lets Indices turn a colour back into one index.
  for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, i, 255 - i, (i * 37) & 255);
  s.RebuildColors();
  return s;
}

// The board as rows of sheet indices (0 where nothing was drawn), for readable expectations.
std::vector<std::vector<int>> Indices(const TNimbraBoard& b, const TNimbraSheet& s) {
  std::vector<std::vector<int>> rows;
  for (int y = 0; y < b.Height(); ++y) {
    rows.emplace_back();
    for (int x = 0; x < b.Width(); ++x) {
      const uint16_t c = b.Row(y)[x];
      int found = 0;
      // Black counts as not drawn and is not searched for. A colour that matches no entry also
      // gives 0, and if two entries shared a colour the higher index would win.
      for (int i = 1; i < 256 && c != 0; ++i)
        if (s.Colors[size_t(i)] == c) found = i;
      rows.back().push_back(found);
    }
  }
  return rows;
}

using Rows = std::vector<std::vector<int>>;

TEST(StretchDraw, ScalesByWholeSourcePixels) {
  TNimbraSheet s = Numbered(2, 2);
  TNimbraBoard b(5, 4);
  // Rectangles are left, top, right, bottom, with the last two exclusive. The scale is 4 / 2 = 2,
  // so each source pixel fills a 2 x 2 block and column 4 of the board stays empty.
  b.StretchDraw({0, 0, 4, 4}, s, s.BoundsRect());
  EXPECT_EQ(Indices(b, s), (Rows{{1, 1, 2, 2, 0}, {1, 1, 2, 2, 0}, {3, 3, 4, 4, 0}, {3, 3, 4, 4, 0}}));
  b.ClearBoard();
  // The source holds indices 2 and 4. The single destination row maps to the first source row, so
  // only 2 appears.
  b.StretchDraw({1, 1, 5, 2}, s, {1, 0, 2, 2});  // one column and two rows into 4 x 1
  EXPECT_EQ(Indices(b, s), (Rows{{0, 0, 0, 0, 0}, {0, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
}

TEST(StretchDraw, ClipsAtTheBoardAndMapsFromTheWholeRectangles) {
  TNimbraSheet s = Numbered(2, 2);
  TNimbraBoard b(3, 3);
  // The mapping must start at the uncut corner: board pixel (0, 0) is offset 2 in the destination,
  // 2 / 2 = source pixel 1, which is index 4. Mapping from the clipped corner would show index 1
  // there.
  b.StretchDraw({-2, -2, 2, 2}, s, s.BoundsRect());
  EXPECT_EQ(Indices(b, s), (Rows{{4, 4, 0}, {4, 4, 0}, {0, 0, 0}}));
  b.ClearBoard();
  b.StretchDraw({1, 1, 5, 5}, s, s.BoundsRect());
  EXPECT_EQ(Indices(b, s), (Rows{{0, 0, 0}, {0, 1, 1}, {0, 1, 1}}));
}

TEST(StretchDraw, DegenerateRectanglesDrawNothing) {
  TNimbraSheet s = Numbered(3, 3);
  const struct {
    TRect dest, src;
  } cases[] = {
      {{0, 0, 0, 4}, {0, 0, 3, 3}},    // zero-width destination
      {{0, 0, 4, 4}, {0, 0, 0, 3}},    // zero-width source
      {{0, 0, 4, 4}, {2, 0, 1, 3}},    // negative source width
      {{0, 0, 4, 4}, {0, 3, 3, 0}},    // negative source height
      {{4, 0, 0, 4}, {0, 0, 3, 3}},    // negative destination width
      {{0, 0, 4, 4}, {5, 5, 9, 9}},    // source clipped to nothing
      {{0, 0, 4, 4}, {-9, 0, -5, 3}},  // source clipped to nothing on the left
  };
  for (const auto& c : cases) {
    TNimbraBoard b(4, 4);
    b.StretchDraw(c.dest, s, c.src);
    for (uint16_t p : b.Pixels()) EXPECT_EQ(p, 0);
  }
  // A source partly outside the sheet draws only what maps inside it.
  TNimbraBoard b(9, 3);
  // The source is 4 wide and the destination 8, so each column covers two pixels. Columns -2 and
  // -1 use up pixels 0 to 3 without drawing, then indices 1 and 2 follow, and pixel 8 lies past
  // the destination.
  b.StretchDraw({0, 0, 8, 3}, s, {-2, 0, 2, 3});
  EXPECT_EQ(Indices(b, s)[0], (std::vector<int>{0, 0, 0, 0, 1, 1, 2, 2, 0}));
  b.ClearBoard();
  // The source is 1002 wide, so even the last pixel maps to -1000 + 8 * 1002 / 9, about -109,
  // still left of the sheet.
  b.StretchDraw({0, 0, 9, 3}, s, {-1000, 0, 2, 3});  // maps entirely outside
  for (uint16_t p : b.Pixels()) EXPECT_EQ(p, 0);
}

TEST(ZoomDraw, ZoomOneIsAPlainDrawAtTheRoundedCorner) {
  TNimbraSheet s = Numbered(2, 2);
  TNimbraBoard a(6, 6), b(6, 6);
  a.ZoomDraw(2.5, 2.5, s, s.BoundsRect(), 1, 1, 1);  // 1.5 rounds to 2 (half to even)
  b.Draw(2, 2, s, s.BoundsRect());
  EXPECT_EQ(Indices(a, s), Indices(b, s));
  a.ClearBoard();
  b.ClearBoard();
  // The corner is the centre minus half size times zoom, 3 - 1 * 2 = 1, and the drawn size is 2 *
  // 2 = 4, hence the rectangle from 1 to 5.
  a.ZoomDraw(3, 3, s, s.BoundsRect(), 1, 1, 2);
  b.StretchDraw({1, 1, 5, 5}, s, s.BoundsRect());
  EXPECT_EQ(Indices(a, s), Indices(b, s));
}

// The anchor counts from the corner of the source rectangle, not of the sheet. In the fourth case
// sheet pixel (1, 1) lands at (3 - 1, 3 - 0) = (2, 3). Other cases are cut at the top left or
// bottom right, or use a source one pixel larger than the sheet on every side.
TEST(RotateDraw, AngleZeroZoomOneEqualsDrawAtTheAnchorOffset) {
  TNimbraSheet s = Numbered(4, 3);
  const struct {
    int x, y, ax, ay;
    TRect src;
  } cases[] = {{5, 4, 1, 1, {0, 0, 4, 3}}, {0, 0, 2, 1, {0, 0, 4, 3}}, {7, 6, 0, 0, {0, 0, 4, 3}},
               {3, 3, 1, 0, {1, 1, 3, 3}}, {2, 2, 0, 0, {-1, -1, 5, 4}}};
  for (const auto& c : cases) {
    for (bool transparent : {false, true}) {
      s.Transparent = transparent;
      TNimbraBoard rotated(8, 7), plain(8, 7);
      rotated.RotateDraw(c.x, c.y, s, c.src, c.ax, c.ay, 0, 1);
      plain.Draw(c.x - c.ax, c.y - c.ay, s, c.src);
      EXPECT_EQ(Indices(rotated, s), Indices(plain, s)) << c.x << "," << c.y;
    }
  }
}

TEST(RotateDraw, ZoomTwoAtAngleZeroEqualsADoubleStretchAndAnglesWrap) {
  TNimbraSheet s = Numbered(3, 2);
  TNimbraBoard rotated(8, 5), stretched(8, 5);
  rotated.RotateDraw(1, 0, s, s.BoundsRect(), 0, 0, 0, 2);
  stretched.StretchDraw({1, 0, 7, 4}, s, s.BoundsRect());
  EXPECT_EQ(Indices(rotated, s), Indices(stretched, s));

  TNimbraBoard a(8, 8), b(8, 8);
  // A full turn is 256 steps, so 40 - 768 = -728 has to wrap to 40 again. The later comparison
  // with an empty board makes sure the two pictures do not agree merely by being blank.
  a.RotateDraw(4, 4, s, s.BoundsRect(), 1, 1, 40, 1.5);
  b.RotateDraw(4, 4, s, s.BoundsRect(), 1, 1, 40 - 256 * 3, 1.5);
  EXPECT_EQ(Indices(a, s), Indices(b, s));
  EXPECT_NE(Indices(a, s), Indices(TNimbraBoard(8, 8), s));
}

// Rotation stepped pixel by pixel, each source position tested on its own.
TNimbraBoard ReferenceRotate(int w, int h, const TNimbraSheet& s, const TRect& r, double x, double y, double ax,
                             double ay, int angle, double zoom) {
  TNimbraBoard b(w, h);
  const long double sn = Sine256[size_t(angle & 255)], c = Cosine256[size_t(angle & 255)], z = zoom;
  // The corners are cut to whole numbers in this order: the first one is truncated, and the others
  // are built on its truncated value. Computing each from the exact position could move the
  // bounding box by a pixel.
  const int x0 = int(x - z * (ax * c - ay * sn)), y0 = int(y - z * (ax * sn + ay * c));
  const int x1 = int(z * r.Width() * c + x0), y1 = int(z * r.Width() * sn + y0);
  const int x2 = int(x0 - z * r.Height() * sn), y2 = int(z * r.Height() * c + y0);
  const int x3 = int(z * r.Width() * c + x2), y3 = int(z * r.Width() * sn + y2);
  const int cb = std::max(std::min({x0, x1, x2, x3}), 0), ce = std::min(std::max({x0, x1, x2, x3}), w);
  // Source steps for one board column in 16.16 fixed point. At angle 0 and zoom 2, du is 32768,
  // half a source pixel, and dv is 0.
  const int64_t du = int64_t(c * 65536 / z), dv = int64_t(-sn * 65536 / z);
  for (int row = std::max(std::min({y0, y1, y2, y3}), 0); row < std::min(std::max({y0, y1, y2, y3}), h); ++row) {
    // The inverse mapping: the offset from (x, y) is turned back by the angle, divided by the zoom
    // and moved to the anchor within the source. It is computed afresh for each row, so the
    // truncation of du and dv adds up only along one row.
    int64_t u = int64_t((((cb - (long double)x) * c + (row - (long double)y) * sn) / z + ax + r.Left) * 65536);
    int64_t v = int64_t(((-(cb - (long double)x) * sn + (row - (long double)y) * c) / z + ay + r.Top) * 65536);
    for (int col = cb; col < ce; ++col, u += du, v += dv) {
      // The shift rounds down, so -0.5 becomes -1 and is rejected. Division by 65536 would give 0
      // and draw an extra pixel at the edge.
      const int64_t sx = u >> 16, sy = v >> 16;
      if (sx >= std::max(r.Left, 0) && sx < std::min(r.Right, s.Width()) && sy >= std::max(r.Top, 0) &&
          sy < std::min(r.Bottom, s.Height()))
        b.Row(row)[col] = s.Colors[s.Row(int(sy))[sx]];
    }
  }
  return b;
}

TEST(RotateDraw, MatchesAPixelByPixelReference) {
  TNimbraSheet s = Numbered(13, 9);
  // Besides slanted angles, the cases cover a quarter turn (64) and a half turn (128), fractional
  // anchors, a part of the sheet and a source reaching past it.
  const struct {
    double x, y, ax, ay;
    int angle;
    double zoom;
    TRect src;
  } cases[] = {{20, 15, 6, 4, 0, 1, {0, 0, 13, 9}},     {20, 15, 6, 4, 21, 1, {0, 0, 13, 9}},
               {20, 15, 6.5, 4.5, 64, 1.7, {0, 0, 13, 9}}, {3, 2, 0, 0, 100, 2.5, {2, 1, 11, 8}},
               {37, 28, 6, 4, 200, 0.6, {-3, -2, 16, 12}}, {20, 15, 6, 4, 128, 3, {0, 0, 13, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    TNimbraBoard b(40, 30);
    b.RotateDraw(c.x, c.y, s, c.src, c.ax, c.ay, c.angle, c.zoom);
    const TNimbraBoard expected = ReferenceRotate(40, 30, s, c.src, c.x, c.y, c.ax, c.ay, c.angle, c.zoom);
    EXPECT_EQ(std::vector<uint16_t>(b.Pixels().begin(), b.Pixels().end()),
              std::vector<uint16_t>(expected.Pixels().begin(), expected.Pixels().end()));
  }
}

TEST(RotateDraw, ExtremeZoomsStayInsideTheSheetAndTheBoard) {
  TNimbraSheet s = Numbered(2, 2);
  // Zoom 0 would divide by zero, and 1e30 puts the corners far beyond the range of int. For
  // positive zooms no pixels are compared; the draw just has to finish without leaving its
  // buffers.
  for (double zoom : {0.0, -1.0, 1e-30, 1e-6, 1e9, 1e30}) {
    TNimbraBoard b(4, 4);
    b.RotateDraw(2, 2, s, s.BoundsRect(), 1, 1, 77, zoom);
    if (zoom <= 0) {
      for (uint16_t p : b.Pixels()) EXPECT_EQ(p, 0);
    }
  }
}

TEST(WaveDraw, AmplitudeZeroIsAPlainDrawAndRowsShiftBySine) {
  TNimbraSheet s = Numbered(4, 2);
  TNimbraBoard a(10, 4), b(10, 4);
  a.WaveDraw(5, 2, s, s.BoundsRect(), 2, 1, 0, 1, 0, 1);
  b.Draw(3, 1, s, s.BoundsRect());
  EXPECT_EQ(Indices(a, s), Indices(b, s));

  // Phase 64 gives sine 1 on the first row; -192 is the same angle.
  for (int phase : {64, -192}) {
    TNimbraBoard w(10, 4);
    // The first sheet row lies at y = 2 - 1 = 1 and starts at 5 - 2 + 3 * 1 = 6, so its four
    // pixels end exactly at the right edge.
    w.WaveDraw(5, 2, s, s.BoundsRect(), 2, 1, 3, 1000, phase, 1);
    EXPECT_EQ(Indices(w, s)[1], (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 2, 3, 4})) << phase;
  }
  // Shifted past either edge: clipped, never written outside the board.
  for (int amplitude : {-7, 7, 100, -100}) {
    TNimbraBoard w(10, 4);
    w.WaveDraw(5, 2, s, s.BoundsRect(), 2, 1, amplitude, 1000, 64, 1);
  }
  TNimbraBoard none(10, 4);
  none.WaveDraw(5, 2, s, s.BoundsRect(), 2, 1, 3, 0, 64, 1);  // period 0 draws nothing
  for (uint16_t p : none.Pixels()) EXPECT_EQ(p, 0);
}

}  // namespace
}  // namespace qav
