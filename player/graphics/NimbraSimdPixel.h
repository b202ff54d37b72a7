// One pixel of a block draw, for the tails of the vector kernels: the same rules as the
// plain loops (skip index 0 when transparent, blend by opacity).
// Internal to the graphics library.
#pragma once
#include <cstdint>

namespace qav::simd::detail {

// (a s + k d) div 256 per 5-6-5 channel.
inline uint16_t BlendPixel(uint32_t s, uint32_t d, uint32_t a, uint32_t k) {
  const uint32_t r = (a * (s >> 11) + k * (d >> 11)) >> 8;
  const uint32_t g = (a * ((s >> 5) & 63) + k * ((d >> 5) & 63)) >> 8;
  const uint32_t b = (a * (s & 31) + k * (d & 31)) >> 8;
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

template <bool Transparent, bool Blended>
inline void PutPixels(uint16_t* d, const uint8_t* s, int n, const uint16_t* colors, uint32_t a, uint32_t k) {
  for (int i = 0; i < n; ++i) {
    const uint8_t p = s[i];
    if (Transparent && p == 0) continue;
    if constexpr (Blended)
      d[i] = BlendPixel(colors[p], d[i], a, k);
    else
      d[i] = colors[p];
  }
}

}  // namespace qav::simd::detail
