// Board basics and plain sheet drawing against a naive per-pixel reference.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSimd.h"

namespace qav {
namespace {

// A sheet with indices spread over the whole palette, runs of index 0, and colourful
// entries (index 0 is not black).
TNimbraSheet TestSheet(int w = 5, int h = 4) {
  TNimbraSheet s(w, h);
  for (int i = 0; i < w * h; ++i) s.Pixels()[size_t(i)] = (i / 3) % 4 == 0 ? 0 : uint8_t((i * 97) % 256);
  for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, (40 + 50 * i) & 255, (250 - 45 * i) & 255, (13 * i * i) & 255);
  s.RebuildColors();
  return s;
}

// A board with a pattern so blending and skipping are visible.
TNimbraBoard TestBoard(int w, int h) {
  TNimbraBoard b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = uint16_t(0x1234 + 977 * (x + 13 * y));
  return b;
}

// What DrawThrough should do, one pixel at a time: indices of `pixels`, colours,
// transparency and opacity of `s`.
TNimbraBoard ReferenceDraw(TNimbraBoard board, int x, int y, const TNimbraSheet& pixels, const TNimbraSheet& s,
                           const TRect& r) {
  for (int sy = r.Top; sy < r.Bottom; ++sy)
    for (int sx = r.Left; sx < r.Right; ++sx) {
      const int dx = x + sx - r.Left, dy = y + sy - r.Top;
      if (sx < 0 || sy < 0 || sx >= pixels.Width() || sy >= pixels.Height()) continue;
      if (dx < 0 || dy < 0 || dx >= board.Width() || dy >= board.Height()) continue;
      const uint8_t p = pixels.Row(sy)[sx];
      if (s.Transparent && p == 0) continue;
      uint16_t& d = board.Row(dy)[dx];
      const uint16_t c = s.Colors[p];
      if (s.Opacity >= 255) {
        d = c;
        continue;
      }
      const int a = std::max(s.Opacity, 0) + 1, k = 257 - a;
      d = Pack565((a * Red565(c) + k * Red565(d)) / 256, (a * Green565(c) + k * Green565(d)) / 256,
                  (a * Blue565(c) + k * Blue565(d)) / 256);
    }
  return board;
}

// What Draw should do.
TNimbraBoard ReferenceDraw(TNimbraBoard board, int x, int y, const TNimbraSheet& s, const TRect& r) {
  return ReferenceDraw(std::move(board), x, y, s, s, r);
}

std::vector<uint16_t> PixelsOf(const TNimbraBoard& b) { return {b.Pixels().begin(), b.Pixels().end()}; }

// Runs the test body with the vector kernels on (where the processor has them) and off.
class BoardDrawPaths : public testing::TestWithParam<bool> {
protected:
  void SetUp() override { simd::SetVectorKernelsEnabled(GetParam()); }
  void TearDown() override { simd::SetVectorKernelsEnabled(true); }
};

TEST_P(BoardDrawPaths, MatchesReferenceForEveryModeAndClipping) {
  const struct {
    int x, y;
    TRect src;
  } placements[] = {
      {2, 1, {0, 0, 5, 4}},    // inside
      {-2, 1, {0, 0, 5, 4}},   // cut at the left
      {5, 2, {0, 0, 5, 4}},    // cut at the right
      {1, -3, {0, 0, 5, 4}},   // cut at the top
      {3, 4, {0, 0, 5, 4}},    // cut at the bottom and right
      {-1, -1, {1, 1, 4, 3}},  // part of the sheet
      {0, 0, {-2, -1, 7, 6}},  // source rectangle larger than the sheet
      {9, 0, {0, 0, 5, 4}},    // entirely outside
      {0, 0, {3, 0, 1, 4}},    // negative width
  };
  const struct {
    bool transparent;
    int opacity;
  } modes[] = {{false, 255}, {true, 255}, {false, 128}, {true, 0}, {false, -40}, {true, 300}, {true, 254}};
  for (const auto& m : modes) {
    SCOPED_TRACE(testing::Message() << "transparent " << m.transparent << " opacity " << m.opacity);
    for (const auto& p : placements) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
      TNimbraSheet s = TestSheet();
      s.Transparent = m.transparent;
      s.Opacity = m.opacity;
      TNimbraBoard board = TestBoard(7, 6);
      const TNimbraBoard expected = ReferenceDraw(board, p.x, p.y, s, p.src);
      board.Draw(p.x, p.y, s, p.src);
      EXPECT_EQ(PixelsOf(board), PixelsOf(expected));
    }
    // Wide rows: whole vectors, tails and clipping on both sides.
    for (int x : {0, -7, 37, 150}) {
      SCOPED_TRACE(testing::Message() << "wide at " << x);
      TNimbraSheet s = TestSheet(203, 3);
      s.Transparent = m.transparent;
      s.Opacity = m.opacity;
      TNimbraBoard board = TestBoard(211, 4);
      const TNimbraBoard expected = ReferenceDraw(board, x, 1, s, s.BoundsRect());
      board.Draw(x, 1, s, s.BoundsRect());
      EXPECT_EQ(PixelsOf(board), PixelsOf(expected));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VectorKernels, BoardDrawPaths, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "On" : "Off"; });

TEST(Board, ConvertTo8888MatchesThePerPixelFormulaOnBothPaths) {
  std::vector<uint16_t> all(65536);
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint16_t(i);
  for (bool vector : {true, false}) {
    simd::SetVectorKernelsEnabled(vector);
    std::vector<uint32_t> out(all.size() - 3);
    Convert565To8888(std::span<const uint16_t>(all).subspan(3), out.data());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], Color565To8888(uint16_t(i + 3))) << i;
  }
  simd::SetVectorKernelsEnabled(true);
}

TEST(BoardDraw, OpacityZeroLeavesTheBoardAlmostUnchanged) {
  TNimbraSheet s(1, 1);
  s.SetPaletteEntry(0, 255, 255, 255);
  s.RebuildColors();
  s.Opacity = 0;
  TNimbraBoard b(1, 1);
  b.Row(0)[0] = Pack565(10, 20, 30);
  b.Draw(0, 0, s, s.BoundsRect());
  EXPECT_EQ(b.Row(0)[0], Pack565((31 + 256 * 10) / 256, (63 + 256 * 20) / 256, (31 + 256 * 30) / 256));
}

TEST(BoardDraw, BoardBrightnessIsHandedToTheSheet) {
  TNimbraSheet s(1, 1);
  s.SetPaletteEntry(0, 80, 80, 80);
  s.RebuildColors();
  TNimbraBoard b(1, 1);
  b.Brightness = 200;
  b.Draw(0, 0, s, s.BoundsRect());
  EXPECT_EQ(s.Brightness, 200);
  EXPECT_EQ(b.Row(0)[0], 0xFFFF);
  b.Brightness = 0;
  b.Draw(0, 0, s, s.BoundsRect());
  EXPECT_EQ(b.Row(0)[0], 0);
}

TEST(Board, FillCopyAndSize) {
  TNimbraBoard b(4, 3);
  b.Brightness = 50;
  b.FillColor({-1, 1, 2, 9}, 255, 128, 8);  // halved, then reduced to 5-6-5
  EXPECT_EQ(b.Row(1)[1], Rgb888To565(127, 64, 4));
  EXPECT_EQ(b.Row(2)[0], Rgb888To565(127, 64, 4));
  EXPECT_EQ(b.Row(1)[2], 0);
  EXPECT_EQ(b.Row(0)[0], 0);

  TNimbraBoard other(2, 2);
  other.Brightness = 0;  // brightness does not change what CopyBoard copies
  other.CopyBoard(-1, 0, b, {0, 1, 3, 3});
  EXPECT_EQ(other.Row(0)[0], b.Row(1)[1]);
  EXPECT_EQ(other.Row(0)[1], 0);

  b.CopyBoard(0, 0, b, {0, 1, 4, 3});  // overlapping copy upwards within one board
  EXPECT_EQ(b.Row(0)[0], Rgb888To565(127, 64, 4));
  b.CopyBoard(0, 1, b, {0, 0, 4, 2});  // and downwards
  EXPECT_EQ(b.Row(2)[1], Rgb888To565(127, 64, 4));

  b.SetSize(4, 3);  // same size: only clears
  EXPECT_EQ(PixelsOf(b), std::vector<uint16_t>(12, 0));
}

TEST(Board, StretchToScalesAndWidensChannels) {
  TNimbraBoard b(2, 1);
  b.Row(0)[0] = Pack565(31, 0, 0);
  b.Row(0)[1] = Pack565(1, 63, 16);
  std::vector<uint32_t> out(5 * 3, 7);
  b.StretchTo({out.data(), 5, 3, 5}, {1, 1, 5, 3});
  EXPECT_EQ(out[0], 7u);
  EXPECT_EQ(out[5 + 1], 0xFFFF0000u);
  EXPECT_EQ(out[5 + 2], 0xFFFF0000u);
  EXPECT_EQ(out[10 + 4], 0xFF08FF84u);
}

// Every kernel level this processor runs, the plain loops first.
std::vector<simd::Level> Levels() {
  std::vector<simd::Level> levels;
  for (simd::Level l : {simd::Level::Plain, simd::Level::Sse2, simd::Level::Avx2, simd::Level::Avx512})
    if (l <= simd::SupportedLevel()) levels.push_back(l);
  return levels;
}

class KernelLevels : public testing::TestWithParam<simd::Level> {
protected:
  void SetUp() override { simd::ForceLevel(GetParam()); }
  void TearDown() override { simd::ResetLevel(); }
};

// Random sheets of widths 1..33 and a few wide ones, index 0 at row ends and in runs,
// random placements cut at every side, every transparency and opacity.
TEST_P(KernelLevels, DrawMatchesTheReferenceOnRandomSheetsAndClips) {
  std::mt19937 rng(7 + static_cast<unsigned>(GetParam()));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int opacities[] = {255, 300, 254, 128, 1, 0, -7};
  for (int round = 0; round < 600; ++round) {
    const int w = round < 330 ? 1 + round % 33 : pick(34, 200), h = pick(1, 5);
    TNimbraSheet s(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool edge = x == 0 || x == w - 1;
        s.Row(y)[x] = (edge && pick(0, 1) == 0) || pick(0, 3) == 0 ? 0 : uint8_t(pick(1, 255));
      }
    for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, pick(0, 255), pick(0, 255), pick(0, 255));
    s.RebuildColors();
    s.Transparent = pick(0, 1) == 1;
    s.Opacity = opacities[pick(0, 6)];
    const int bw = pick(1, w + 20), bh = pick(1, h + 3);
    const TRect src{pick(-3, w - 1), pick(-1, h - 1), pick(0, w + 3), pick(0, h + 1)};
    const int x = pick(-w, bw), y = pick(-h, bh);
    const TNimbraBoard before = TestBoard(bw, bh);
    const TNimbraBoard expected = ReferenceDraw(before, x, y, s, src);
    // The first draw looks every pixel up; drawn again with the same colours, the sheet is
    // copied from the colours it keeps looked up.
    for (int pass = 0; pass < 3; ++pass) {
      TNimbraBoard board = before;
      board.Draw(x, y, s, src);
      ASSERT_EQ(PixelsOf(board), PixelsOf(expected))
          << "round " << round << " pass " << pass << " sheet " << w << "x" << h << " board " << bw << "x" << bh
          << " at " << x << "," << y << " transparent " << s.Transparent << " opacity " << s.Opacity;
      TNimbraBoard whole(w, h);
      whole.Draw(0, 0, s, s.BoundsRect());
    }
  }
}

// Drawn again and again (so the looked-up copy is used) while the pixels, the colours
// and the drawing state change in every way the program changes them; every draw must
// show the current state. Half the draws go through another sheet's colours, as a
// composed tile layer is drawn.
TEST_P(KernelLevels, RepeatedDrawsFollowEveryChangeOfPixelsAndColours) {
  std::mt19937 rng(23 + static_cast<unsigned>(GetParam()));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TNimbraSheet s = TestSheet(37, 21), layer = TestSheet(29, 35), other = TestSheet(37, 21);
  for (int i = 0; i < 29 * 35; ++i) layer.Pixels()[size_t(i)] = uint8_t(pick(0, 255));
  TNimbraBoard board = TestBoard(45, 40);
  bool translated = false;
  for (int step = 0; step < 3000; ++step) {
    const int change = pick(0, 60);  // mostly the same state again, so copies get made
    switch (change) {
      case 0: s.Row(pick(0, 20))[pick(0, 36)] = uint8_t(pick(0, 255)); break;
      case 1: s.Pixels()[size_t(pick(0, 37 * 21 - 1))] = uint8_t(pick(0, 255)); break;
      case 2: s.FillIndex(RectXYWH(pick(-3, 36), pick(-3, 20), pick(1, 9), pick(1, 9)), uint8_t(pick(0, 255))); break;
      case 3: s.CopyFrom(pick(-5, 30), pick(-5, 18), other, RectXYWH(pick(0, 30), pick(0, 15), 9, 6)); break;
      case 4: s.Mirror(); break;
      case 5: s.ColorControl.SetTone(pick(0, 2) * 70, 100, 100, pick(0, 1) * 100); break;
      case 6: s.ScreenColorControl.SetFlash(31, pick(0, 31), 0, pick(0, 2) * 16); break;
      case 7: s.ScreenColorControl.SetTone(100, pick(0, 2) * 60, 100, 100); break;
      case 8: board.Brightness = pick(0, 4) * 50; break;
      case 9:
        s.SetPaletteEntry(pick(0, 255), pick(0, 255), pick(0, 255), pick(0, 255));
        s.RebuildColors();
        break;
      case 10: s.RotateHue(pick(1, 3) * 90); break;
      case 11: s.Transparent = !s.Transparent; break;
      case 12: s.Opacity = pick(0, 1) == 0 ? 255 : pick(0, 254); break;
      case 13: layer.Row(pick(0, 34))[pick(0, 28)] = uint8_t(pick(0, 255)); break;
      case 14: layer.FillIndex(RectXYWH(pick(0, 28), pick(0, 34), 16, 16), uint8_t(pick(0, 255))); break;
      case 15: std::swap(s, other); break;
      case 16: {
        NimbraBitmap bitmap;
        bitmap.Resize(37, 21, 8, "bitmap");
        for (int y = 0; y < 21; ++y)
          for (int x = 0; x < 37; ++x) bitmap.Row(y)[x] = uint8_t(x * y + step);
        bitmap.Palette = s.Palette;
        s.LoadFromBitmap(bitmap);
        break;
      }
      default: break;  // the same state again
    }
    const bool through = pick(0, 1) == 1;
    const TNimbraSheet& pixels = through ? layer : s;
    const TRect src = RectXYWH(pick(-4, pixels.Width() - 1), pick(-4, pixels.Height() - 1), pick(1, 45),
                               pick(1, 40));
    const int x = pick(-10, 40), y = pick(-10, 35);
    if (s.Brightness != board.Brightness) {  // what the board does before drawing
      s.Brightness = board.Brightness;
      s.RebuildColors();
    }
    const TNimbraBoard expected = ReferenceDraw(board, x, y, pixels, s, src);
    const size_t bytes = TNimbraSheet::TranslatedBytes();
    if (through)
      board.DrawThrough(x, y, layer, src, s);
    else
      board.Draw(x, y, s, src);
    translated = translated || TNimbraSheet::TranslatedBytes() > bytes;
    ASSERT_EQ(PixelsOf(board), PixelsOf(expected)) << "step " << step << " after change " << change;
  }
  // Above the plain loops, the looked-up copies were made and used.
  EXPECT_EQ(translated, GetParam() != simd::Level::Plain);
}

TEST(BoardDraw, LookedUpCopiesStayWithinTheirLimits) {
  const size_t before = TNimbraSheet::TranslatedBytes();
  {
    TNimbraSheet small = TestSheet(64, 48);
    TNimbraSheet huge(700, 480);
    ASSERT_GT(size_t{700} * 480, TNimbraSheet::kTranslatedPixels);
    TNimbraBoard board(700, 480);
    for (int i = 0; i < 4; ++i) {
      board.Draw(0, 0, small, small.BoundsRect());
      board.Draw(0, 0, huge, huge.BoundsRect());
    }
    const size_t expected = simd::ActiveLevel() == simd::Level::Plain ? 0 : 64 * 48 * sizeof(uint16_t);
    EXPECT_EQ(TNimbraSheet::TranslatedBytes() - before, expected);  // never for the huge sheet
  }
  EXPECT_EQ(TNimbraSheet::TranslatedBytes(), before);  // given back when sheets go
}

TEST_P(KernelLevels, ConvertFillAndMixMatchThePerPixelFormulas) {
  std::mt19937 rng(11);
  std::vector<uint16_t> a(302), b(302), out(302);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = uint16_t(rng());
    b[i] = uint16_t(rng());
  }
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{15}, size_t{17}, size_t{33}, size_t{300}}) {
    for (size_t at : {0, 1, 3, 7}) {  // every alignment of the destination
      std::vector<uint32_t> wide(n + 9, 5);
      Convert565To8888(std::span<const uint16_t>(a).subspan(1, n), wide.data() + at);
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(wide[at + i], Color565To8888(a[i + 1])) << n << " " << i;
      EXPECT_EQ(wide[at + n], 5u);
      if (at > 0) {
        EXPECT_EQ(wide[at - 1], 5u);
      }
    }

    for (int wa : {0, 1, 100, 256}) {
      const int wb = 257 - wa;
      std::fill(out.begin(), out.end(), 9);
      simd::Mix565(out.data() + 1, a.data() + 1, b.data() + 1, n, wa, wb);
      for (size_t i = 0; i < n; ++i) {
        const uint16_t x = a[i + 1], y = b[i + 1];
        ASSERT_EQ(out[i + 1], Pack565((wa * Red565(x) + wb * Red565(y)) / 256, (wa * Green565(x) + wb * Green565(y)) / 256,
                                      (wa * Blue565(x) + wb * Blue565(y)) / 256))
            << n << " " << i << " weight " << wa;
      }
      EXPECT_EQ(out[0], 9);
      EXPECT_EQ(out[n + 1], 9);
    }

    std::fill(out.begin(), out.end(), 9);
    simd::Fill16(out.data() + 1, n, 0xBEEF);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0xBEEF), static_cast<ptrdiff_t>(n));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[n + 1], 9);
  }
}

TEST_P(KernelLevels, CrossFadeOfWholeBoardsMatchesTheFormula) {
  TNimbraBoard a = TestBoard(37, 5), b(37, 5), out(37, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) b.Row(y)[x] = uint16_t(0xF00F ^ (x * 2311 + y * 97));
  MixBoards(out, a, b, 0, 257);
  EXPECT_EQ(PixelsOf(out), PixelsOf(b));
  MixBoards(out, a, b, 256, 1);
  EXPECT_EQ(PixelsOf(out), PixelsOf(a));
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelLevels, testing::ValuesIn(Levels()),
                         [](const testing::TestParamInfo<simd::Level>& i) { return simd::LevelName(i.param); });

}  // namespace
}  // namespace qav
