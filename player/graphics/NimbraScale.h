// Proportional clipping of scaled spans and float-to-integer conversions of the
// scaled drawings. Internal to the graphics library.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qav::scale {

// A span (position p, length n) and the partner span (q, m) it is drawn from or to.
struct SpanPair {
  int64_t p, n, q, m;
};

// Cuts span p/n to 0..limit and shrinks its partner in proportion. Returns false when
// nothing can be drawn (the span is cut to nothing or has no length to divide by).
inline bool CutSpan(SpanPair& s, int64_t limit) {
  if (s.p < 0) {
    const int64_t n2 = s.n + s.p;
    if (n2 <= 0) return false;
    s.m = s.m * n2 / s.n;
    s.q = s.q - s.p * s.m / n2;
    s.p = 0;
    s.n = n2;
  }
  if (s.p + s.n > limit) {
    const int64_t n2 = limit - s.p;
    if (n2 <= 0 || s.n <= 0) return false;
    s.m = std::max<int64_t>(s.m * n2 / s.n, 1);
    s.n = n2;
  }
  return true;
}

// Conversions of reals that may be far outside the int range (huge zooms, positions).
constexpr long double kIntLimit = 1 << 30;
inline int TruncInt(long double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kIntLimit, kIntLimit));
}
// Round to nearest, halves to even.
inline int RoundInt(long double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -kIntLimit, kIntLimit)));
}
inline int64_t Trunc64(long double v, long double limit) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -limit, limit));
}

}  // namespace qav::scale
