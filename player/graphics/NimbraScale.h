// Proportional clipping of scaled spans and float-to-integer conversions of the
// scaled drawings. Internal to the graphics library.
#pragma once
#include <algorithm>
#include <cfloat>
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
// On x86-64 the extended reals are converted without a library call, without switching
// the x87 rounding mode (which the compiler's own conversion does every time) and without
// a branch on the fraction: fistp stores the value rounded as the processor rounds (to
// nearest, halves to even), and adding and taking away 1.5 x 2^63 rounds a value under
// 2^62 the same way, to compare with the value itself.
#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && (defined(__GNUC__) || defined(__clang__))
// Round to nearest, halves to even, of |v| < 2^62.
inline int64_t RoundSmall(long double v) {
  int64_t i;
  __asm__("fistpll %0" : "=m"(i) : "t"(v) : "st");
  return i;
}
// Truncation toward zero of |v| < 2^62.
inline int64_t TruncSmall(long double v) {
  constexpr long double kShift = 0x1.8p63L;
  const long double r = (v + kShift) - kShift;
  return RoundSmall(r) - ((v >= 0) & (r > v)) + ((v < 0) & (r < v));
}
#else
inline int64_t RoundSmall(long double v) { return static_cast<int64_t>(std::nearbyint(v)); }
inline int64_t TruncSmall(long double v) { return static_cast<int64_t>(v); }
#endif

constexpr long double kIntLimit = 1 << 30;
inline int TruncInt(long double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(TruncSmall(std::clamp(v, -kIntLimit, kIntLimit)));
}
// Round to nearest, halves to even.
inline int RoundInt(long double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(RoundSmall(std::clamp(v, -kIntLimit, kIntLimit)));
}
// Truncation, held to -limit..limit (limit at most 2^62).
inline int64_t Trunc64(long double v, long double limit) {
  if (!(v == v)) return 0;
  return TruncSmall(std::clamp(v, -limit, limit));
}

}  // namespace qav::scale
