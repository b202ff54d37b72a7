// Where the game's output goes in a window or screen of any size.
#include "platform/common/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace qav::platform {

// For 640 x 480 in 1920 x 1080, whole multiples give min(3, 2) = 2, so 1280 x 960 at (320, 60).
// Otherwise the height limits and the result is 1440 x 1080 at (240, 0).
FitRect FitOutput(int outputWidth, int outputHeight, int areaWidth, int areaHeight, bool wholeMultiples) {
  if (outputWidth <= 0 || outputHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
  int width = 0, height = 0;
  const int multiple = std::min(areaWidth / outputWidth, areaHeight / outputHeight);
  if (wholeMultiples && multiple >= 1) {
    width = outputWidth * multiple;
    height = outputHeight * multiple;
  } else if (int64_t{areaWidth} * outputHeight <= int64_t{areaHeight} * outputWidth) {
    // The width limits: full width, the height in proportion.
    width = areaWidth;
    // The product is taken in 64 bits because two large int sizes can overflow 32.
    height = static_cast<int>(int64_t{areaWidth} * outputHeight / outputWidth);
  } else {
    height = areaHeight;
    width = static_cast<int>(int64_t{areaHeight} * outputWidth / outputHeight);
  }
  return FitRect{(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

FitRect MapOutputRect(int left, int top, int right, int bottom, int outputWidth, int outputHeight, FitRect fit) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  // Edges are scaled, not sizes, so neighbouring rectangles still meet after rounding: 3 columns
  // in a width of 10 get edges 0, 3, 6, 10.
  auto x = [&](int v) { return fit.x + static_cast<int>(int64_t{v} * fit.width / outputWidth); };
  auto y = [&](int v) { return fit.y + static_cast<int>(int64_t{v} * fit.height / outputHeight); };
  return FitRect{x(left), y(top), x(right) - x(left), y(bottom) - y(top)};
}

}  // namespace qav::platform
