// Vector kernels for the hottest drawing loops, chosen at run time when the processor
// has them (x86-64 with AVX-512 VBMI); every caller keeps a portable fallback.
// Internal to the graphics library.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qav::simd {

// True when the 512-bit byte-lookup kernels below may be called (the processor has them
// and they are enabled).
bool HasLookup512();
// Turns the vector kernels off or back on (tests compare both paths).
void SetVectorKernelsEnabled(bool enabled);

// Draws a w x h block of palette indices through `colors` (256 entries). transparent:
// index 0 is skipped. opacity < 255: blended as new = (a s + (257 - a) d) div 256 per
// 5-6-5 channel with a = opacity + 1 (opacity already limited to 0..254).
// Strides are in elements.
void DrawBlock512(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                  const uint16_t* colors, bool transparent, int opacity);

// 5-6-5 to XRGB8888 for n pixels.
void Convert565To8888_512(const uint16_t* src, uint32_t* dst, size_t n);

}  // namespace qav::simd
