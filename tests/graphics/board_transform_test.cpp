// Stretched, zoomed, rotated and rippled drawing against the plain per-pixel versions of
// ScaledReference: random sheets, source rectangles, places cut at every board edge,
// zooms, angles, ripple phases, opacities and transparency, at every kernel level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraScale.h"
#include "player/graphics/NimbraSimd.h"
#include "tests/graphics/ScaledReference.h"

namespace qav {
namespace {

using Rng = std::mt19937;

// Both ends are included, and lo must not exceed hi. Each call advances the shared generator, so
// adding or moving a call changes all the cases after it.
int Pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
double PickReal(Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
template <class T, size_t N>
T PickOf(Rng& rng, const T (&values)[N]) {
  return values[static_cast<size_t>(Pick(rng, 0, static_cast<int>(N) - 1))];
}

// A sheet with index 0 in runs and along its edges, the way pictures look, and a random palette.
TNimbraSheet RandomSheet(Rng& rng) {
  // One sheet in ten is large, the rest go down to a single pixel, so both long rows and rows
  // shorter than a vector occur.
  const bool large = Pick(rng, 0, 9) == 0;
  const int w = large ? Pick(rng, 100, 330) : Pick(rng, 1, 70), h = large ? Pick(rng, 60, 250) : Pick(rng, 1, 60);
  TNimbraSheet s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      const uint32_t r = rng();
      // One random word serves three choices: bit 0 clears about half of the edge pixels, the bits
      // above it clear one pixel in six anywhere, and the bits from 8 up pick the index. 1 + n %
      // 255 gives 1 to 255, so index 0 comes only from the first two.
      s.Row(y)[x] = (edge && (r & 1) == 0) || (r >> 1) % 6 == 0 ? 0 : uint8_t(1 + (r >> 8) % 255);
    }
  for (int i = 0; i < 256; ++i) s.SetPaletteEntry(i, Pick(rng, 0, 255), Pick(rng, 0, 255), Pick(rng, 0, 255));
  s.RebuildColors();
  s.Transparent = Pick(rng, 0, 1) == 1;
  // 300 and -7 lie outside 0 to 255 on purpose, to compare how out-of-range opacities are treated.
  // 255 is listed twice to favour opaque drawing.
  const int opacities[] = {255, 255, 300, 254, 204, 128, 1, 0, -7};
  s.Opacity = PickOf(rng, opacities);
  return s;
}

// A board of random pixels, so that skipped and blended pixels show.
TNimbraBoard RandomBoard(Rng& rng) {
  const bool large = Pick(rng, 0, 7) == 0;
  TNimbraBoard b(large ? 320 : Pick(rng, 1, 90), large ? 240 : Pick(rng, 1, 80));
  for (uint16_t& p : b.Pixels()) p = uint16_t(rng());
  const int brightness[] = {100, 100, 100, 60, 150};
  b.Brightness = PickOf(rng, brightness);
  return b;
}

// The whole sheet mostly; otherwise a part, a rectangle reaching past the sheet, or an empty one.
TRect RandomSource(Rng& rng, const TNimbraSheet& s) {
  const int w = s.Width(), h = s.Height();
  switch (Pick(rng, 0, 5)) {
    case 0:
      // Left and right are picked independently, so this can also be empty or reversed: with w =
      // 10, a left of 7 and a right of 3 give a width of -4.
      return {Pick(rng, 0, w - 1), Pick(rng, 0, h - 1), Pick(rng, 1, w), Pick(rng, 1, h)};
    case 1:
      // Reaches up to 8 pixels past the sheet on each side, and may be empty or reversed too.
      return {Pick(rng, -8, w), Pick(rng, -8, h), Pick(rng, -2, w + 8), Pick(rng, -2, h + 8)};
    default:
      return s.BoundsRect();
  }
}

double RandomZoom(Rng& rng) {
  // 0.999 and 1.001 sit beside 1, where a small error in the step shows up as a shifted or
  // repeated column.
  const double zooms[] = {1, 1, 2, 0.5, 1.05, 1.1, 1.5, 3, 0.25, 0.999, 1.001, 7.3};
  return Pick(rng, 0, 3) == 0 ? PickReal(rng, 0.05, 5) : PickOf(rng, zooms);
}

std::vector<uint16_t> PixelsOf(const TNimbraBoard& b) { return {b.Pixels().begin(), b.Pixels().end()}; }

// Draws one random case on `board` with `draw`, the same with the reference on a copy,
// and compares. `describe` tells the case on a failure.
template <class Draw, class Reference>
void Compare(TNimbraBoard board, TNimbraSheet sheet, Draw draw, Reference reference, const std::string& describe) {
  // Both copies must be taken before the first draw. Drawing may change the sheet as well as the
  // board, as Draw does when it hands over the board's brightness, and the reference has to start
  // from the same state.
  TNimbraBoard expected = board;
  TNimbraSheet referenceSheet = sheet;
  draw(board, sheet);
  reference(expected, referenceSheet);
  ASSERT_EQ(PixelsOf(board), PixelsOf(expected))
      << describe << " sheet " << sheet.Width() << "x" << sheet.Height() << " board " << board.Width() << "x"
      << board.Height() << " brightness " << board.Brightness << " transparent " << sheet.Transparent << " opacity "
      << sheet.Opacity;
}

std::string RectText(const TRect& r) {
  std::ostringstream o;
  o << "{" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
  return o.str();
}

// Every kernel level this processor runs, the plain loops first.
std::vector<simd::Level> Levels() {
  std::vector<simd::Level> levels;
  // The comparison relies on the levels being ordered from Plain upwards.
  for (simd::Level l : {simd::Level::Plain, simd::Level::Sse2, simd::Level::Avx2, simd::Level::Avx512})
    if (l <= simd::SupportedLevel()) levels.push_back(l);
  return levels;
}

// Forces the level under test before each case and resets it afterwards, so that tests running
// later in the same process are not left on it.
class TransformLevels : public testing::TestWithParam<simd::Level> {
 protected:
  void SetUp() override { simd::ForceLevel(GetParam()); }
  void TearDown() override { simd::ResetLevel(); }
};

TEST_P(TransformLevels, StretchAndZoomMatchTheReference) {
  // The level is part of the seed, so each level gets its own sequence of cases. A failing round
  // can be repeated only by running the rounds before it, since they all draw from one generator.
  Rng rng(101 + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 1500; ++round) {
    TNimbraBoard board = RandomBoard(rng);
    TNimbraSheet sheet = RandomSheet(rng);
    const TRect src = RandomSource(rng, sheet);
    if (round % 2 == 0) {
      // Sizes start at -3 to include empty and negative destinations, and go beyond twice the
      // board so that all four sides can be cut at once.
      const int w = Pick(rng, -3, 2 * board.Width() + 10), h = Pick(rng, -3, 2 * board.Height() + 10);
      // The position runs from 5 pixels beyond fully off the left or top to 5 past the right or
      // bottom. With the smallest size, -3, the lower bound is -2, still below the upper one.
      const TRect dest = RectXYWH(Pick(rng, -w - 5, board.Width() + 5), Pick(rng, -h - 5, board.Height() + 5), w, h);
      // The board and sheet are moved in the same call that builds the description. Arguments are
      // evaluated in no fixed order, so the text must not read either of them; Compare adds their
      // properties itself.
      Compare(
          std::move(board), std::move(sheet), [&](TNimbraBoard& b, TNimbraSheet& s) { b.StretchDraw(dest, s, src); },
          [&](TNimbraBoard& b, TNimbraSheet& s) { reference::StretchDraw(b, dest, s, src); },
          "round " + std::to_string(round) + " stretch " + RectText(src) + " to " + RectText(dest));
    } else {
      // The fractions produce ties: a source 5 wide at zoom 1 and centre 10 starts at 10 - 2.5 =
      // 7.5, where the rounding rule decides the column.
      const double cx = Pick(rng, -40, board.Width() + 40) + PickOf(rng, {0.0, 0.5, 0.25, 0.75});
      const double cy = Pick(rng, -40, board.Height() + 40) + PickOf(rng, {0.0, 0.5, 0.3});
      const double hw = src.Width() / 2.0, hh = src.Height() / 2.0, zoom = RandomZoom(rng);
      std::ostringstream d;
      d << "round " << round << " zoom " << zoom << " at " << cx << "," << cy << " " << RectText(src);
      Compare(
          std::move(board), std::move(sheet),
          [&](TNimbraBoard& b, TNimbraSheet& s) { b.ZoomDraw(cx, cy, s, src, hw, hh, zoom); },
          [&](TNimbraBoard& b, TNimbraSheet& s) { reference::ZoomDraw(b, cx, cy, s, src, hw, hh, zoom); }, d.str());
    }
    // The assertion in Compare returns only from Compare. Without this check the loop would go on
    // and report every later mismatch as well.
    if (HasFatalFailure()) return;
  }
}

TEST_P(TransformLevels, RotateMatchesTheReference) {
  Rng rng(202 + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 1500; ++round) {
    TNimbraBoard board = RandomBoard(rng);
    TNimbraSheet sheet = RandomSheet(rng);
    const TRect src = RandomSource(rng, sheet);
    // Whole positions and right angles put source positions on whole numbers, where the
    // rounding of every step shows.
    const bool whole = Pick(rng, 0, 2) == 0;
    const double x = Pick(rng, -40, board.Width() + 40) + (whole ? 0 : PickReal(rng, 0, 1));
    const double y = Pick(rng, -40, board.Height() + 40) + PickOf(rng, {0.0, 0.5, 0.9});
    const bool centred = Pick(rng, 0, 2) != 0;
    // A centred anchor is half the source size, so an odd width gives a half even in a
    // whole-position round. The other anchors may lie outside the source.
    const double ax = centred ? src.Width() / 2.0 : whole ? Pick(rng, -5, 40) : PickReal(rng, -5, 40);
    const double ay = centred ? src.Height() / 2.0 : Pick(rng, -5, 40);
    // One angle in five comes from -700 to 700 and has to wrap. Whole-position rounds otherwise
    // use multiples of 32, the eighth turns, which include the right angles 0, 64, 128 and 192.
    const int angle = Pick(rng, 0, 4) == 0 ? Pick(rng, -700, 700) : whole ? 32 * Pick(rng, 0, 7) : Pick(rng, 0, 255);
    // About one round in 31 takes a zoom that draws nothing (0 or -1) or one far from the usual
    // range.
    const double zoom = Pick(rng, 0, 30) == 0 ? PickOf(rng, {0.0, -1.0, 40.0, 0.01}) : RandomZoom(rng);
    std::ostringstream d;
    d << "round " << round << " rotate " << angle << " zoom " << zoom << " at " << x << "," << y << " anchor " << ax
      << "," << ay << " " << RectText(src);
    Compare(
        std::move(board), std::move(sheet),
        [&](TNimbraBoard& b, TNimbraSheet& s) { b.RotateDraw(x, y, s, src, ax, ay, angle, zoom); },
        [&](TNimbraBoard& b, TNimbraSheet& s) { reference::RotateDraw(b, x, y, s, src, ax, ay, angle, zoom); },
        d.str());
    if (HasFatalFailure()) return;
  }
}

TEST_P(TransformLevels, WaveMatchesTheReference) {
  Rng rng(303 + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 1500; ++round) {
    TNimbraBoard board = RandomBoard(rng);
    TNimbraSheet sheet = RandomSheet(rng);
    const TRect src = RandomSource(rng, sheet);
    const int cx = Pick(rng, -40, board.Width() + 40), cy = Pick(rng, -40, board.Height() + 40);
    const bool centred = Pick(rng, 0, 3) != 0;
    // Half sizes that do not match the source shift the picture off its centre, and negative ones
    // put the centre outside it.
    const double hw = centred ? src.Width() / 2.0 : PickReal(rng, -2, 40);
    const double hh = centred ? src.Height() / 2.0 : PickReal(rng, -2, 40);
    const int amplitude = Pick(rng, 0, 5) == 0 ? Pick(rng, -200, 200) : Pick(rng, -40, 40);
    // A third of the rounds use 32; the rest also reach 0 and -1, so that periods without a usable
    // wave are compared too.
    const int period = Pick(rng, 0, 2) == 0 ? 32 : Pick(rng, -1, 70);
    // Phases beyond 0 to 65535 and below zero check that both versions wrap the angle alike.
    const int phase = Pick(rng, 0, 3) == 0 ? Pick(rng, -100000, 100000) : Pick(rng, 0, 65535);
    const double zoom = RandomZoom(rng);
    std::ostringstream d;
    d << "round " << round << " wave " << amplitude << "/" << period << "/" << phase << " zoom " << zoom << " at " << cx
      << "," << cy << " half " << hw << "," << hh << " " << RectText(src);
    Compare(
        std::move(board), std::move(sheet),
        [&](TNimbraBoard& b, TNimbraSheet& s) { b.WaveDraw(cx, cy, s, src, hw, hh, amplitude, period, phase, zoom); },
        [&](TNimbraBoard& b, TNimbraSheet& s) {
          reference::WaveDraw(b, cx, cy, s, src, hw, hh, amplitude, period, phase, zoom);
        },
        d.str());
    if (HasFatalFailure()) return;
  }
}

// The conversions of the scaled drawings give what the compiler's casts and the library's
// rounding give, for halves, values just off a whole number, negatives and limits.
TEST(ScaleConversions, MatchCastsAndLibraryRounding) {
  // The large entries lie at the clamping limits: 1073741823.5 is half below 2^30, truncates to
  // 1073741823 and rounds to the even 1073741824, while -1073741824.5 is first clamped to -2^30.
  std::vector<long double> values = {0.0L, -0.0L, 0.5L, 1.5L, 2.5L, -0.5L, -1.5L, -2.5L, 0.49999999999L,
                                     -0.50000000001L, 1e-30L, -1e-30L, 1073741823.5L, -1073741824.5L, 1e18L,
                                     -1e18L, 4611686018427387903.0L, -4611686018427387903.0L};
  Rng rng(5);
  for (int i = 0; i < 2000; ++i) {
    const long double whole = Pick(rng, -3000000, 3000000);
    values.push_back(whole + PickReal(rng, -1, 1));
    // Multiples of 1/65536 moved by a half, the fractions a 16.16 position can hold.
    values.push_back(whole / 65536.0L + 0.5L);
    // Magnitudes go up to 2^61, twice the limit used for Trunc64, so some values are clamped and
    // others pass unchanged.
    values.push_back(std::ldexp(static_cast<long double>(PickReal(rng, -1, 1)), Pick(rng, 0, 61)));
  }
  for (const long double v : values) {
    const long double limit = 1LL << 60;
    EXPECT_EQ(scale::Trunc64(v, limit), static_cast<int64_t>(std::clamp(v, -limit, limit))) << double(v);
    // The clamp has to come before the cast, because converting a value such as 1e18 to int is
    // undefined. nearbyint rounds halves to even in the default mode: 1.5 and 2.5 both give 2.
    const long double small = std::clamp(v, -(1.0L * (1 << 30)), 1.0L * (1 << 30));
    EXPECT_EQ(scale::TruncInt(v), static_cast<int>(small)) << double(v);
    EXPECT_EQ(scale::RoundInt(v), static_cast<int>(std::nearbyint(small))) << double(v);
  }
  // NaN is tested apart from the loop because clamp passes it through and casting it to an integer
  // is undefined, which leaves no expected value to compute.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(scale::Trunc64(nan, 100), 0);
  EXPECT_EQ(scale::TruncInt(nan), 0);
  EXPECT_EQ(scale::RoundInt(nan), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, TransformLevels, testing::ValuesIn(Levels()),
                         [](const testing::TestParamInfo<simd::Level>& info) {
                           // The name becomes part of the test name, so it must be unique for each
                           // level and consist of letters, digits and underscores.
                           return std::string(simd::LevelName(info.param));
                         });

}  // namespace
}  // namespace qav
