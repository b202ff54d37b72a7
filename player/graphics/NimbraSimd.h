// Vector kernels for the hottest drawing loops (SSE2, AVX2, AVX-512 VBMI on x86-64), the
// choice among them at run time, and the plain loops they must match.
// Internal to the graphics library.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qav::simd {

// Kernel families, weakest first. Plain is the portable reference every other level
// must match pixel for pixel.
enum class Level { Plain, Sse2, Avx2, Avx512 };

// The best level this processor runs.
Level SupportedLevel();
// The level in use: the supported one, capped by the environment variable QAV_SIMD
// (plain, sse2, avx2 or avx512) when it is set, or by ForceLevel.
Level ActiveLevel();
// Uses `level` (capped at SupportedLevel) from now on; tests and benchmarks compare levels.
void ForceLevel(Level level);
// Back to the level chosen at start (processor and QAV_SIMD).
void ResetLevel();
const char* LevelName(Level level);

// Older switches: true means ResetLevel, false the plain loops.
void SetVectorKernelsEnabled(bool enabled);
bool HasLookup512();

// Draws a w x h block of palette indices through `colors` (256 entries). transparent:
// index 0 is skipped. opacity < 255: blended as new = (a s + (257 - a) d) div 256 per
// 5-6-5 channel with a = opacity + 1 (opacity already limited to 0..254). Strides are in
// elements. Returns false (drawing nothing) when the active level has no kernel for it;
// the caller then runs its plain loop.
bool DrawBlock(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
               const uint16_t* colors, bool transparent, int opacity);

// Draws a w x h block of colours already looked up (`colors`, one 5-6-5 colour per pixel)
// by the rules of DrawBlock; `indices` are the same pixels' palette indices (read for
// transparency), both with the stride srcStride.
void DrawColors(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                ptrdiff_t srcStride, int w, int h, bool transparent, int opacity);

// 5-6-5 to XRGB8888 for n pixels, each channel widened by repeating its top bits.
void Convert565To8888(const uint16_t* src, uint32_t* dst, size_t n);
// n pixels of one colour.
void Fill16(uint16_t* dst, size_t n, uint16_t colour);
// dst = (wa a + wb b) div 256 per 5-6-5 channel for n pixels; wa + wb <= 257, both >= 0.
void Mix565(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb);

// The per-level kernels behind the functions above (x86-64 only; never called on a
// processor without the level).
namespace detail {
bool DrawBlockSse2(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                   const uint16_t* colors, bool transparent, int opacity);
bool DrawBlockAvx2(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                   const uint16_t* colors, bool transparent, int opacity);
void DrawBlock512(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                  const uint16_t* colors, bool transparent, int opacity);
void DrawColorsSse2(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                    ptrdiff_t srcStride, int w, int h, bool transparent, int opacity);
void DrawColorsAvx2(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                    ptrdiff_t srcStride, int w, int h, bool transparent, int opacity);
void Convert565To8888Sse2(const uint16_t* src, uint32_t* dst, size_t n);
void Convert565To8888Avx2(const uint16_t* src, uint32_t* dst, size_t n);
void Convert565To8888_512(const uint16_t* src, uint32_t* dst, size_t n);
void Fill16Sse2(uint16_t* dst, size_t n, uint16_t colour);
void Fill16Avx2(uint16_t* dst, size_t n, uint16_t colour);
void Mix565Sse2(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb);
void Mix565Avx2(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb);

// The plain loops (the reference), also used for the tails of the vector kernels.
void DrawColorsPlain(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                     ptrdiff_t srcStride, int w, int h, bool transparent, int opacity);
void Convert565To8888Plain(const uint16_t* src, uint32_t* dst, size_t n);
void Mix565Plain(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb);
}  // namespace detail

}  // namespace qav::simd
