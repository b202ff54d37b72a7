// Placing the 320 x 240 (or 640 x 480) output in windows and screens of common sizes.
#include <gtest/gtest.h>

#include "platform/common/ScreenFit.h"

namespace qav::platform {
namespace {

struct FitCase {
  int outputWidth, outputHeight, areaWidth, areaHeight;
  bool wholeMultiples;
  FitRect expected;
};

TEST(ScreenFit, WholeMultiplesWhenTheyFitElseTheLargestAspectCorrectSize) {
  const FitCase cases[] = {
      // Whole multiples, centred, the rest black.
      {320, 240, 320, 240, true, {0, 0, 320, 240}},
      {320, 240, 640, 480, true, {0, 0, 640, 480}},
      {320, 240, 1920, 1080, true, {320, 60, 1280, 960}},    // 4x; 5x would be 1200 high
      {320, 240, 1280, 720, true, {160, 0, 960, 720}},       // 3x, exactly the height
      {640, 480, 1920, 1080, true, {320, 60, 1280, 960}},
      {320, 240, 2560, 1440, true, {320, 0, 1920, 1440}},    // 6x
      {320, 240, 1366, 768, true, {203, 24, 960, 720}},      // 3x
      {320, 240, 1000, 700, true, {180, 110, 640, 480}},     // a window dragged to an odd size: 2x
      // Smaller than the output: the largest aspect-correct size instead.
      {640, 480, 500, 400, true, {0, 12, 500, 375}},
      {320, 240, 300, 100, true, {83, 0, 133, 100}},
      // Switched off: the largest aspect-correct size always.
      {320, 240, 1920, 1080, false, {240, 0, 1440, 1080}},
      {320, 240, 1280, 1024, false, {0, 32, 1280, 960}},
      {320, 240, 1000, 700, false, {33, 0, 933, 700}},
      // Nothing to place, or nowhere to place it.
      {320, 240, 0, 0, true, {}},
      {0, 240, 640, 480, true, {}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitOutput(c.outputWidth, c.outputHeight, c.areaWidth, c.areaHeight, c.wholeMultiples), c.expected)
        << c.outputWidth << "x" << c.outputHeight << " in " << c.areaWidth << "x" << c.areaHeight
        << (c.wholeMultiples ? " whole" : " free");
  }
}

TEST(ScreenFit, TheBoardsPlaceInTheOutputFollowsTheFit) {
  // The unzoomed board in the middle of a 640 x 480 full-screen output, on a 1920 x 1080 desktop (2x).
  FitRect fit = FitOutput(640, 480, 1920, 1080, true);
  EXPECT_EQ(MapOutputRect(160, 120, 480, 360, 640, 480, fit), (FitRect{320 + 320, 60 + 240, 640, 480}));
  EXPECT_EQ(MapOutputRect(0, 0, 640, 480, 640, 480, fit), fit);
}

}  // namespace
}  // namespace qav::platform
