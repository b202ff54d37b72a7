// Clipping of a rectangle copy against its source and its destination.
#pragma once
#include <cstdint>

namespace qav {

// The copy of a w x h block from (sx, sy) of a source to (dx, dy) of a destination,
// after clipping; Empty() when nothing is left to copy.
struct ClippedCopy {
  int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// Cuts the block first against the source, then against the destination. Computes in
// 64 bits, so extreme positions cannot overflow.
inline ClippedCopy ClipCopy(int64_t sx, int64_t sy, int64_t dx, int64_t dy, int64_t w, int64_t h, int sourceWidth,
                            int sourceHeight, int destWidth, int destHeight) {
  auto cut = [](int64_t& s, int64_t& d, int64_t& n, int64_t sourceLimit, int64_t destLimit) {
    if (s < 0) { n += s; d -= s; s = 0; }
    if (s + n > sourceLimit) n = sourceLimit - s;
    if (d < 0) { n += d; s -= d; d = 0; }
    if (d + n > destLimit) n = destLimit - d;
  };
  cut(sx, dx, w, sourceWidth, destWidth);
  cut(sy, dy, h, sourceHeight, destHeight);
  ClippedCopy c;
  if (w <= 0 || h <= 0) return c;
  c.sx = static_cast<int>(sx);
  c.sy = static_cast<int>(sy);
  c.dx = static_cast<int>(dx);
  c.dy = static_cast<int>(dy);
  c.w = static_cast<int>(w);
  c.h = static_cast<int>(h);
  return c;
}

}  // namespace qav
