// Transition geometry: each type's picture at chosen steps against hand-computed sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "player/core/Random.h"
#include "player/engine/Transitions.h"

namespace qav {
namespace {

// Checks painted transition steps pixel by pixel against noise pictures. A case gives a type, a
// direction and a step, plus a function that maps a screen pixel to where it should come from: the
// old picture, the new one, the screen as it was before the step, or black. Each case is painted
// once on a fresh copy of the screen. Further tests check that block orders are permutations, that
// 40 block steps add up to the new picture, and that a cross-fade ends exactly on it.
enum Src { kOld, kNew, kScreen, kBlack };
struct From {
  Src image;
  int x, y;
};
using Expect = std::function<From(int x, int y)>;

// Noise pictures, so that a pixel from the wrong place is almost surely noticed.
TNimbraBoard Noise(uint32_t seed) {
  TNimbraBoard b(320, 240);
  uint32_t s = seed;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      // Unsigned arithmetic wraps at 32 bits; the upper half is used because the low bits of such
      // a generator repeat after short periods.
      s = s * 1664525u + 1013904223u;
      b.Row(y)[x] = static_cast<uint16_t>(s >> 16);
    }
  return b;
}

struct Case {
  const char* name;
  int type;
  bool show;
  int step;
  Expect expect;
};

From Old(int x, int y) { return {kOld, x, y}; }
From New(int x, int y) { return {kNew, x, y}; }
From Keep(int x, int y) { return {kScreen, x, y}; }

TEST(Transitions, EachTypesStepMatchesItsGeometry) {
  // At step 10 a push has moved 60 rows or 80 columns, a quarter of the picture. A split moves
  // each half by half as much, 30 rows or 40 columns, so the erase opens a gap of 60 rows (90 to
  // 149) or 80 columns (120 to 199).
  const std::vector<Case> cases = {
      {"stripes rows", 5, true, 3,
       [](int x, int y) { return (y >= 18 && y <= 20) || (y >= 219 && y <= 221) ? New(x, y) : Keep(x, y); }},
      {"stripes columns", 6, true, 2,
       [](int x, int y) { return (x >= 16 && x <= 19) || (x >= 300 && x <= 303) ? New(x, y) : Keep(x, y); }},
      {"blinds show", 4, true, 12, [](int x, int y) { return y % 8 == 5 ? New(x, y) : Keep(x, y); }},
      {"blinds erase", 4, false, 12, [](int x, int y) { return y % 8 == 2 ? New(x, y) : Keep(x, y); }},
      {"closing border", 7, true, 1,
       [](int x, int y) {
         // The top and left bands lie one band width in, at 3 and 4, while the bottom and right
         // ones touch the edge, so the bounds are not mirror images.
         return (y >= 3 && y <= 5) || y >= 237 || (x >= 4 && x <= 7) || x >= 316 ? New(x, y) : Keep(x, y);
       }},
      {"opening rectangle", 8, true, 5,
       [](int x, int y) { return x >= 140 && x < 180 && y >= 105 && y < 135 ? New(x, y) : Keep(x, y); }},
      {"push up", 9, true, 10, [](int x, int y) { return y < 180 ? Old(x, y + 60) : New(x, y - 180); }},
      {"push down", 10, true, 10, [](int x, int y) { return y < 60 ? New(x, y + 180) : Old(x, y - 60); }},
      {"push left", 11, true, 10, [](int x, int y) { return x < 240 ? Old(x + 80, y) : New(x - 240, y); }},
      {"push right", 12, true, 10, [](int x, int y) { return x < 80 ? New(x + 240, y) : Old(x - 80, y); }},
      {"vertical split erase", 13, false, 10,
       [](int x, int y) { return y < 90 ? Old(x, y + 30) : y >= 150 ? Old(x, y - 30) : New(x, y); }},
      {"vertical split show", 13, true, 10,
       [](int x, int y) { return y < 30 ? New(x, y + 90) : y >= 210 ? New(x, y - 90) : Old(x, y); }},
      {"horizontal split erase", 14, false, 10,
       [](int x, int y) { return x < 120 ? Old(x + 40, y) : x >= 200 ? Old(x - 40, y) : New(x, y); }},
      {"horizontal split show", 14, true, 10,
       [](int x, int y) { return x < 40 ? New(x + 120, y) : x >= 280 ? New(x - 120, y) : Old(x, y); }},
      {"quarters show", 15, true, 10,
       [](int x, int y) {
         // Each new quarter enters from its corner with its inner part first: pixel (0, 0) shows
         // New(120, 90) and (319, 239) shows New(199, 149).
         bool left = x < 40, right = x >= 280, top = y < 30, bottom = y >= 210;
         if ((left || right) && (top || bottom))
           return New(left ? x + 120 : 160 + x - 280, top ? y + 90 : 120 + y - 210);
         return Old(x, y);
       }},
      {"quarters erase", 15, false, 10,
       [](int x, int y) {
         // The old quarters have moved 40 columns and 30 rows outward, so (0, 0) shows Old(40, 30)
         // and the cross left between them shows the new picture.
         bool left = x < 120, right = x >= 200, top = y < 90, bottom = y >= 150;
         if ((left || right) && (top || bottom))
           return Old(left ? x + 40 : 160 + x - 200, top ? y + 30 : 120 + y - 150);
         return New(x, y);
       }},
      {"zoom erase start", 16, false, 0, [](int x, int y) { return Old(x, y); }},
      {"zoom erase halfway", 16, false, 20, [](int x, int y) { return Old(80 + x / 2, 54 + y / 2); }},
      {"zoom show halfway", 16, true, 20, [](int x, int y) { return New(80 + x / 2, 54 + y / 2); }},
      {"zoom show empty window", 16, true, 0, [](int x, int y) { return Keep(x, y); }},
      {"mosaic show cell 3", 17, true, 38,
       [](int x, int y) {
         // Cells are shifted by one pixel: 0 and 1 give -1, clamped to 0, then 2 to 4 read 2 and 5
         // to 7 read 5.
         auto c = [](int v, int hi) { return std::clamp(3 * ((1 + v) / 3) - 1, 0, hi); };
         return New(c(x, 319), c(y, 239));
       }},
      {"wave erase strength 1", 18, false, 0,
       [](int x, int y) {
         static const int shifts[] = {0, 1, 1, 1, 1};  // rows 0, 1, 2, 3, 4
         int s = y < 5 ? shifts[y] : 0;
         if (y >= 5) return Keep(x, y);  // only the first rows are checked
         // Row 1 reads one pixel to the right, so x = 319 would need column 320 and is black
         // instead.
         return x + s < 320 ? Old(x + s, y) : From{kBlack, 0, 0};
       }},
  };
  const TNimbraBoard oldImage = Noise(1), newImage = Noise(2), screenBefore = Noise(3);
  for (const auto& c : cases) {
    TNimbraBoard screen = screenBefore;
    TTransitionPictures t{screen, oldImage, newImage, c.show, c.type, 160, 120, TransitionBlockOrder(c.type)};
    // Draws made while painting give 0, so the result does not depend on chance; the block order
    // was already made in the statement before.
    ScopedRandomScript noRandom([](int32_t) { return 0; });
    PaintTransitionStep(t, c.step);
    int wrong = 0;
    for (int y = 0; y < 240 && wrong < 3; ++y)
      for (int x = 0; x < 320 && wrong < 3; ++x) {
        From f = c.expect(x, y);
        // Compares text, since equal literals need not share an address.
        if (std::string(c.name) == "wave erase strength 1" && y >= 5) continue;
        uint16_t want = f.image == kOld   ? oldImage.Row(f.y)[f.x]
                        : f.image == kNew ? newImage.Row(f.y)[f.x]
                        : f.image == kScreen ? screenBefore.Row(f.y)[f.x]
                                             : uint16_t{0};
        if (screen.Row(y)[x] != want) {
          ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ")";
          ++wrong;
        }
      }
  }
}

TEST(Transitions, BlockTransitionsUncoverEveryBlockOnce) {
  for (int type : {1, 2, 3}) {
    auto order = TransitionBlockOrder(type);
    ASSERT_EQ(order.size(), 4800u);
    // Sorted, the order must be exactly 0 to 4799 (80 by 60 blocks of 4 by 4 pixels), which rules
    // out both gaps and repeats.
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(4800);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all) << type;
  }
  // With every random draw swapping an entry with itself, downward is top to bottom
  // and upward bottom to top.
  ScopedRandomScript self([](int32_t n) { return n == 1600 ? 800 : 0; });
  auto down = TransitionBlockOrder(2);
  auto up = TransitionBlockOrder(3);
  EXPECT_EQ(down.front(), 0);
  EXPECT_EQ(down.back(), 4799);
  EXPECT_EQ(up.front(), 4799);
  EXPECT_EQ(up.back(), 0);
}

TEST(Transitions, BlocksOfAStepComeFromTheNewPicture) {
  const TNimbraBoard oldImage = Noise(1), newImage = Noise(2);
  TNimbraBoard screen = oldImage;
  ScopedRandomScript self([](int32_t n) { return n == 1600 ? 800 : 0; });
  TTransitionPictures t{screen, oldImage, newImage, true, 2, 160, 120, TransitionBlockOrder(2)};
  PaintTransitionStep(t, 0);  // blocks 0..119: the top 1.5 block rows
  // The block number is (y div 4) * 80 + x div 4: (319, 3) gives 79 and (159, 7) gives 80 + 39 =
  // 119.
  EXPECT_EQ(screen.Row(3)[319], newImage.Row(3)[319]);   // block 79
  EXPECT_EQ(screen.Row(7)[159], newImage.Row(7)[159]);   // block 119
  EXPECT_EQ(screen.Row(7)[160], oldImage.Row(7)[160]);   // block 120: not yet
  // The other 39 steps of 120 blocks cover the remaining 4680.
  for (int i = 1; i < 40; ++i) PaintTransitionStep(t, i);
  for (int y = 0; y < 240; ++y)
    ASSERT_TRUE(std::equal(screen.Row(y), screen.Row(y) + 320, newImage.Row(y))) << y;
}

TEST(Transitions, CrossFadeEndsOnTheNewPicture) {
  const TNimbraBoard oldImage = Noise(1), newImage = Noise(2);
  TNimbraBoard screen(320, 240);
  CrossFadeStep(screen, oldImage, newImage, 0);
  EXPECT_EQ(screen.Row(10)[10], oldImage.Row(10)[10]);
  CrossFadeStep(screen, oldImage, newImage, 40);
  for (int y = 0; y < 240; ++y)
    ASSERT_TRUE(std::equal(screen.Row(y), screen.Row(y) + 320, newImage.Row(y))) << y;
  // Halfway (e = 128, h = 128): each channel (128 old + 129 new) div 256.
  TNimbraBoard white(320, 240), black(320, 240);
  white.FillColor(white.BoundsRect(), 255, 255, 255);
  // Old white and new black leave 128 * 31 div 256 = 15 in five bits and 128 * 63 div 256 = 31 in
  // six.
  CrossFadeStep(screen, white, black, 20);
  EXPECT_EQ(screen.Row(0)[0], Pack565(15, 31, 15));
}

}  // namespace
}  // namespace qav
