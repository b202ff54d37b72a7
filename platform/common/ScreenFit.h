// Where the game's output goes in a window or screen of any size: whole multiples or the largest aspect-correct size.
#pragma once

namespace qav::platform {

// A placed rectangle, in pixels of the window's drawing area.
struct FitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const FitRect&, const FitRect&) = default;
};

// Places an output of `outputWidth` x `outputHeight` centred in an area of `areaWidth` x
// `areaHeight`. With `wholeMultiples`, the output is scaled by the largest whole number
// that fits, so every pixel stays the same size; when not even the output's own size
// fits, or without `wholeMultiples`, it takes the largest size of the same aspect that
// fits. An empty area or output gives an empty rectangle.
FitRect FitOutput(int outputWidth, int outputHeight, int areaWidth, int areaHeight, bool wholeMultiples);

// A rectangle given in output pixels (left, top, right, bottom) moved into `fit`, the
// output's place in the area (see FitOutput).
FitRect MapOutputRect(int left, int top, int right, int bottom, int outputWidth, int outputHeight, FitRect fit);

}  // namespace qav::platform
