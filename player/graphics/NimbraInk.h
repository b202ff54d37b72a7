// How one sheet's pixels are written onto a board: opaque, skipping index 0, or blended.
// Internal to the graphics library.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

#include "player/graphics/NimbraSheet.h"

namespace qav::ink {

enum class Mode { Opaque, Transparent, Blend, BlendTransparent };

// A 5-6-5 colour with its channels spread into 16-bit lanes (red, green, blue from the
// low end), so one 64-bit multiply scales all three channels at once.
inline uint64_t Spread(uint16_t c) {
  return uint64_t{static_cast<uint32_t>(c >> 11)} | (uint64_t{(c >> 5) & 63u} << 16) | (uint64_t{c & 31u} << 32);
}
inline uint16_t Unspread(uint64_t v) {
  return static_cast<uint16_t>(((v & 31) << 11) | (((v >> 16) & 63) << 5) | ((v >> 32) & 31));
}

struct Ink {
  Mode mode = Mode::Opaque;
  const uint16_t* colors = nullptr;
  uint32_t keep = 0;                 // weight of the board's pixel when blending (257 - a)
  std::array<uint64_t, 256> premul;  // a x source colour, spread, when blending

  explicit Ink(const TNimbraSheet& sheet) : colors(sheet.Colors.data()) {
    if (sheet.Opacity >= 255) {
      mode = sheet.Transparent ? Mode::Transparent : Mode::Opaque;
      return;
    }
    // Opacity below 0 counts as 0, so the weights stay within 1..256.
    const uint32_t a = static_cast<uint32_t>(std::clamp(sheet.Opacity, 0, 254)) + 1;
    keep = 257 - a;
    mode = sheet.Transparent ? Mode::BlendTransparent : Mode::Blend;
    for (size_t i = 0; i < 256; ++i) premul[i] = a * Spread(sheet.Colors[i]);
  }
};

// new = (a source + (257 - a) destination) div 256 per channel.
inline uint16_t Blend(const Ink& ink, uint8_t p, uint16_t d) {
  return Unspread((ink.premul[p] + ink.keep * Spread(d)) >> 8);
}

template <Mode M>
inline void Put(const Ink& ink, uint16_t* d, uint8_t p) {
  if constexpr (M == Mode::Opaque) {
    *d = ink.colors[p];
  } else if constexpr (M == Mode::Transparent) {
    if (p != 0) *d = ink.colors[p];
  } else if constexpr (M == Mode::Blend) {
    *d = Blend(ink, p, *d);
  } else {
    if (p != 0) *d = Blend(ink, p, *d);
  }
}

// Writes n pixels of indices `src` to `dst`.
template <Mode M>
inline void PutSpan(const Ink& ink, uint16_t* __restrict dst, const uint8_t* __restrict src, int n) {
  if constexpr (M == Mode::Opaque) {
    const uint16_t* colors = ink.colors;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      const uint16_t c0 = colors[src[i]], c1 = colors[src[i + 1]], c2 = colors[src[i + 2]], c3 = colors[src[i + 3]];
      dst[i] = c0;
      dst[i + 1] = c1;
      dst[i + 2] = c2;
      dst[i + 3] = c3;
    }
    for (; i < n; ++i) dst[i] = colors[src[i]];
  } else {
    for (int i = 0; i < n; ++i) Put<M>(ink, dst + i, src[i]);
  }
}

// Calls f(std::integral_constant<Mode, M>) for the ink's mode.
template <class F>
inline void Dispatch(const Ink& ink, F&& f) {
  switch (ink.mode) {
    case Mode::Opaque: f(std::integral_constant<Mode, Mode::Opaque>{}); break;
    case Mode::Transparent: f(std::integral_constant<Mode, Mode::Transparent>{}); break;
    case Mode::Blend: f(std::integral_constant<Mode, Mode::Blend>{}); break;
    case Mode::BlendTransparent: f(std::integral_constant<Mode, Mode::BlendTransparent>{}); break;
  }
}

}  // namespace qav::ink
