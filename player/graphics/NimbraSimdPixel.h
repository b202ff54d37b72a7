// One pixel of a block draw, for the tails of the vector kernels: the same rules as the
// plain loops (skip index 0 when transparent, blend by opacity).
// Internal to the graphics library.
#pragma once
#include <cstdint>
#include <type_traits>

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

// The same for colours already looked up; `indices` only decide transparency.
template <bool Transparent, bool Blended>
inline void PutColors(uint16_t* d, const uint16_t* c, const uint8_t* indices, int n, uint32_t a, uint32_t k) {
  for (int i = 0; i < n; ++i) {
    if (Transparent && indices[i] == 0) continue;
    if constexpr (Blended)
      d[i] = BlendPixel(c[i], d[i], a, k);
    else
      d[i] = c[i];
  }
}

// Calls f(std::bool_constant<Transparent>, std::bool_constant<Blended>) for the way of drawing.
template <class F>
inline void WithMode(bool transparent, bool blended, F&& f) {
  if (transparent) {
    if (blended) f(std::true_type{}, std::true_type{});
    else f(std::true_type{}, std::false_type{});
  } else {
    if (blended) f(std::false_type{}, std::true_type{});
    else f(std::false_type{}, std::false_type{});
  }
}

}  // namespace qav::simd::detail
