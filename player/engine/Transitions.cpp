// Screen transitions: the picture of each step of every transition type, on boards.
#include "player/engine/Transitions.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "player/core/Helpers.h"
#include "player/core/Random.h"

namespace qav {

namespace {

// Paints the in-between pictures of a change from one 320 x 240 image to another. The caller keeps
// the boards in TTransitionPictures and passes the step; the type then chooses the pattern. No
// function remembers the previous step, so for types 1 to 8 the screen board itself carries the
// progress and must not be cleared between steps. Types 1 to 3 also need blockOrder filled from
// TransitionBlockOrder before the first step. CrossFadeStep stands apart from the types and blends
// two whole boards.
constexpr int kW = 320;
constexpr int kH = 240;
constexpr int kBlocks = 4800;

void CopyRect(TNimbraBoard& to, const TNimbraBoard& from, int x, int y, int w, int h) {
  to.CopyBoard(x, y, from, RectXYWH(x, y, w, h));
}

// Copies `from`'s rectangle (sx, sy, w, h) to (dx, dy).
void CopyPart(TNimbraBoard& to, int dx, int dy, const TNimbraBoard& from, int sx, int sy, int w, int h) {
  to.CopyBoard(dx, dy, from, RectXYWH(sx, sy, w, h));
}

void CopyWhole(TNimbraBoard& to, int dx, int dy, const TNimbraBoard& from) { to.CopyBoard(dx, dy, from, from.BoundsRect()); }

// Each step uncovers the next 120 entries of the order, so steps 0 to 39 use up all 4800. Step 40
// must return early because it would read past the end, and an order of another length paints
// nothing.
void Blocks(TTransitionPictures& t, int i) {
  if (i >= 40 || t.blockOrder.size() != static_cast<size_t>(kBlocks)) return;
  for (int n = i * 120; n < (i + 1) * 120; ++n) {
    // The block number runs along the rows of 80: block 85 is column 5, row 1, which is pixel (20,
    // 4).
    int k = t.blockOrder[static_cast<size_t>(n)];
    CopyRect(t.screen, t.newImage, 4 * (k % 80), 4 * (k / 80), 4, 4);
  }
}

// Scales the window (left, top, w, h) of `image` to the whole screen, nearest pixel.
void ScaleWindow(TNimbraBoard& screen, const TNimbraBoard& image, int left, int top, int w, int h) {
  // Zoom passes an empty window at step 40 when hiding and at step 0 when showing; the screen then
  // keeps what it has.
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < kH; ++y) {
    const uint16_t* src = image.Row(top + y * h / kH);
    uint16_t* dst = screen.Row(y);
    for (int x = 0; x < kW; ++x) dst[x] = src[left + x * w / kW];
  }
}

// When hiding, a window on the old image shrinks from the whole picture towards the focus; when
// showing, one on the new image grows back from it. The centre is a weighted mean of focus and
// screen centre: at hiding step 20 the weights are 40 and 20 over 60. The vertical aim lies 8
// pixels above focusY.
void Zoom(TTransitionPictures& t, int i) {
  const int m = 40 - i;
  const int fx = t.focusX, fy = t.focusY;
  if (!t.show) {
    int cx = (2 * i * fx + 160 * m) / (i + 40);
    int cy = (2 * i * (fy - 8) + 120 * m) / (i + 40);
    // The clamp keeps the window inside the image, since ScaleWindow does not check its reads.
    // With fx = 0 at step 20, cx is 53 and left would be -27, so 0 is used.
    int left = Clamp(cx + 4 * i - 160, 0, 8 * i);
    int top = Clamp(cy + 3 * i - 120, 0, 6 * i);
    ScaleWindow(t.screen, t.oldImage, left, top, 320 - 8 * i, 240 - 6 * i);
  } else {
    int cx = (2 * m * fx + 160 * i) / (80 - i);
    int cy = (2 * m * (fy - 8) + 120 * i) / (80 - i);
    int left = Clamp(cx - 4 * i, 0, 320 - 8 * i);
    int top = Clamp(cy - 3 * i, 0, 240 - 6 * i);
    ScaleWindow(t.screen, t.newImage, left, top, 8 * i, 6 * i);
  }
}

// Gives all pixels of an a x a cell one source pixel; a must be at least 1, as it is a divisor.
// The one random offset shifts the grid on both axes. With a = 10 and r = 0, columns 5 to 14 all
// show source column 5, while columns 0 to 4 compute -5 and are clamped to 0.
void Mosaic(TNimbraBoard& screen, const TNimbraBoard& image, int a) {
  const int r = Random(a);
  const int d = a / 2;
  std::vector<int> column(kW);
  for (int x = 0; x < kW; ++x) column[static_cast<size_t>(x)] = Clamp(a * ((r + d + x) / a) - d, 0, kW - 1);
  for (int y = 0; y < kH; ++y) {
    const uint16_t* src = image.Row(Clamp(a * ((r + d + y) / a) - d, 0, kH - 1));
    uint16_t* dst = screen.Row(y);
    for (int x = 0; x < kW; ++x) dst[x] = src[column[static_cast<size_t>(x)]];
  }
}

void Wave(TNimbraBoard& screen, const TNimbraBoard& image, int a) {
  for (int y = 0; y < kH; ++y) {
    // The angle repeats every 32 rows, and a moves the phase as well as the width of the swing,
    // which is 2 * a pixels. For a = 10 and row 0 the sine is about -0.707, so s is -14 and the
    // first 14 pixels become 0.
    double angle = ((16 * a + 8 * y) % 256) * std::numbers::pi / 128.0;
    int s = static_cast<int>(std::sin(angle) * 2 * a);  // whole part
    const uint16_t* src = image.Row(y);
    uint16_t* dst = screen.Row(y);
    for (int x = 0; x < kW; ++x) {
      int sx = x + s;
      dst[x] = sx >= 0 && sx < kW ? src[sx] : 0;
    }
  }
}

}  // namespace

// The order is only ever changed by swaps, so it stays a permutation and every block is uncovered
// exactly once.
std::vector<int> TransitionBlockOrder(int type) {
  if (type < 1 || type > 3) return {};
  std::vector<int> order(kBlocks);
  for (int p = 0; p < kBlocks; ++p) order[static_cast<size_t>(p)] = type == 3 ? kBlocks - 1 - p : p;
  if (type == 1) {
    for (int p = 0; p < kBlocks; ++p) std::swap(order[static_cast<size_t>(p)], order[static_cast<size_t>(Random(kBlocks))]);
  } else {
    // Each position trades places with one from 800 before to 799 after it, ten block rows either
    // way, which frays the edge but keeps the general direction. The limits of p keep the partner
    // in range: 800 reaches down to 0 and 3999 up to 4798.
    for (int p = 800; p <= 3999; ++p)
      std::swap(order[static_cast<size_t>(p)], order[static_cast<size_t>(p - 800 + Random(1600))]);
  }
  return order;
}

void PaintTransitionStep(TTransitionPictures& t, int i) {
  TNimbraBoard& s = t.screen;
  const TNimbraBoard& o = t.oldImage;
  const TNimbraBoard& n = t.newImage;
  switch (t.type) {
    case 1:
    case 2:
    case 3: Blocks(t, i); break;
    case 4:
      for (int b = 0; b < 60; ++b) {
        // Each band of 8 rows gains one row every five steps, downward when hiding and upward when
        // showing: step 12 paints row 2 or row 5 of its band.
        int row = t.show ? 8 * b + 7 - i / 5 : 8 * b + i / 5;
        CopyRect(s, n, 0, row, kW, 1);
      }
      break;
    case 5:
      // The two sets of strips interlock: those from the top cover rows 0 to 2 of every six, those
      // from the bottom rows 3 to 5, so the screen is full after step 39.
      CopyRect(s, n, 0, 6 * i, kW, 3);
      CopyRect(s, n, 0, 237 - 6 * i, kW, 3);
      break;
    case 6:
      CopyRect(s, n, 8 * i, 0, 4, kH);
      CopyRect(s, n, 316 - 8 * i, 0, 4, kH);
      break;
    case 7:
      // Strips close in from all four edges. Step 40 is still needed, as it fills the last 4 x 3
      // pixels at (160, 120).
      CopyRect(s, n, 0, 3 * i, kW, 3);
      CopyRect(s, n, 0, 240 - 3 * i, kW, 3);
      CopyRect(s, n, 4 * i, 0, 4, kH);
      CopyRect(s, n, 320 - 4 * i, 0, 4, kH);
      break;
    case 8: CopyRect(s, n, 160 - 4 * i, 120 - 3 * i, 8 * i, 6 * i); break;
    case 9:
      // The two images always meet edge to edge, so a step needs nothing from the one before. At
      // step 10 the old image sits at -60 and the new one at 180.
      CopyWhole(s, 0, -6 * i, o);
      CopyWhole(s, 0, 240 - 6 * i, n);
      break;
    case 10:
      CopyWhole(s, 0, 6 * i - 240, n);
      CopyWhole(s, 0, 6 * i, o);
      break;
    case 11:
      CopyWhole(s, -8 * i, 0, o);
      CopyWhole(s, 320 - 8 * i, 0, n);
      break;
    case 12:
      CopyWhole(s, 8 * i - 320, 0, n);
      CopyWhole(s, 8 * i, 0, o);
      break;
    case 13:
      // Hiding parts the halves of the old image over the new one; showing closes the halves of
      // the new image over the old. At step 10 of hiding the halves lie at -30 and 150, and the
      // gap is the 60 rows from 90.
      if (!t.show) {
        CopyPart(s, 0, -3 * i, o, 0, 0, kW, 120);
        CopyPart(s, 0, 120 + 3 * i, o, 0, 120, kW, 120);
        CopyRect(s, n, 0, 120 - 3 * i, kW, 6 * i);
      } else {
        CopyPart(s, 0, 3 * i - 120, n, 0, 0, kW, 120);
        CopyPart(s, 0, 240 - 3 * i, n, 0, 120, kW, 120);
        CopyRect(s, o, 0, 3 * i, kW, 240 - 6 * i);
      }
      break;
    case 14:
      if (!t.show) {
        CopyPart(s, -4 * i, 0, o, 0, 0, 160, kH);
        CopyPart(s, 160 + 4 * i, 0, o, 160, 0, 160, kH);
        CopyRect(s, n, 160 - 4 * i, 0, 8 * i, kH);
      } else {
        CopyPart(s, 4 * i - 160, 0, n, 0, 0, 160, kH);
        CopyPart(s, 320 - 4 * i, 0, n, 160, 0, 160, kH);
        CopyRect(s, o, 4 * i, 0, 320 - 8 * i, kH);
      }
      break;
    case 15: {
      const TNimbraBoard& under = t.show ? o : n;
      const TNimbraBoard& over = t.show ? n : o;
      // The lower image goes down whole first, because the four quarters leave a cross-shaped gap;
      // painting it later would cover them.
      CopyWhole(s, 0, 0, under);
      const int x0 = t.show ? 4 * i - 160 : -4 * i, x1 = t.show ? 320 - 4 * i : 160 + 4 * i;
      const int y0 = t.show ? 3 * i - 120 : -3 * i, y1 = t.show ? 240 - 3 * i : 120 + 3 * i;
      CopyPart(s, x0, y0, over, 0, 0, 160, 120);
      CopyPart(s, x1, y0, over, 160, 0, 160, 120);
      CopyPart(s, x0, y1, over, 0, 120, 160, 120);
      CopyPart(s, x1, y1, over, 160, 120, 160, 120);
      break;
    }
    case 16: Zoom(t, i); break;
    case 17:
      // The strength runs from 1 to 41 when hiding and from 41 to 1 when showing. Hiding distorts
      // the old image only and never reads the new one.
      if (t.show)
        Mosaic(s, n, 41 - i);
      else
        Mosaic(s, o, i + 1);
      break;
    case 18:
      if (t.show)
        Wave(s, n, 41 - i);
      else
        Wave(s, o, i + 1);
      break;
    default: break;
  }
}

void CrossFadeStep(TNimbraBoard& screen, const TNimbraBoard& oldImage, const TNimbraBoard& newImage, int step) {
  const int e = static_cast<int>(6.4 * step);
  // The two weights always add up to 257: 256 and 1 at step 0, 192 and 65 at step 10, 0 and 257 at
  // step 40. A step above 40 would make h negative.
  const int h = 256 - e;
  const int k = 257 - h;
  MixBoards(screen, oldImage, newImage, h, k);
}

}  // namespace qav
