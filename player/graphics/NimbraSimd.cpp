// The choice of vector kernels at run time and the plain loops they are checked against.
#include "player/graphics/NimbraSimd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "player/graphics/NimbraSimdPixel.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The SSE2 and AVX2 kernel files define their functions under this same condition, so the two must
// change together or the calls below would not link.
#define QAV_X86_KERNELS 1
#else
#define QAV_X86_KERNELS 0
#endif

namespace qav::simd {

namespace {

Level DetectLevel() {
#if QAV_X86_KERNELS
  __builtin_cpu_init();
  // All three features are required because the 512-bit kernels are compiled for all three; a
  // processor with only some of them drops to the next check.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    return Level::Avx512;
  if (__builtin_cpu_supports("avx2")) return Level::Avx2;
  return Level::Sse2;  // every x86-64 processor has it
#else
  return Level::Plain;
#endif
}

// The supported level capped by QAV_SIMD; an unknown value leaves it uncapped.
Level StartLevel() {
  const Level best = SupportedLevel();
  const char* cap = std::getenv("QAV_SIMD");
  if (cap == nullptr) return best;
  // The match is exact and case-sensitive. The cap only lowers: "avx512" on a processor whose best
  // is AVX2 still gives Avx2.
  for (Level l : {Level::Plain, Level::Sse2, Level::Avx2, Level::Avx512})
    if (std::strcmp(cap, LevelName(l)) == 0) return std::min(l, best);
  return best;
}

// Set up on first use and handed out by reference, so ForceLevel and ResetLevel change the level
// that every later dispatch reads.
Level& Active() {
  static Level level = StartLevel();
  return level;
}

}  // namespace

Level SupportedLevel() {
  static const Level level = DetectLevel();
  return level;
}

Level ActiveLevel() { return Active(); }
// The cap keeps a kernel from running on a processor that lacks its instructions; it relies on
// Level being ordered weakest first.
void ForceLevel(Level level) { Active() = std::min(level, SupportedLevel()); }
// Detection is cached but QAV_SIMD is read again here, so a value changed since the start takes
// effect.
void ResetLevel() { Active() = StartLevel(); }

// StartLevel compares QAV_SIMD with these strings, so renaming one changes the accepted settings.
const char* LevelName(Level level) {
  switch (level) {
    case Level::Plain: return "plain";
    case Level::Sse2: return "sse2";
    case Level::Avx2: return "avx2";
    case Level::Avx512: return "avx512";
  }
  return "plain";
}

void SetVectorKernelsEnabled(bool enabled) {
  if (enabled)
    ResetLevel();
  else
    ForceLevel(Level::Plain);
}

// Follows the level in use, not the processor: false after ForceLevel(Level::Avx2) even where
// AVX-512 is supported.
bool HasLookup512() { return ActiveLevel() == Level::Avx512; }

// The result must be checked: besides the plain level, the SSE2 and AVX2 kernels refuse blocks
// narrower than 8 pixels. The 512-bit kernel masks its partial vectors and so takes any width.
bool DrawBlock(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
               const uint16_t* colors, bool transparent, int opacity) {
#if QAV_X86_KERNELS
  switch (ActiveLevel()) {
    case Level::Plain: return false;
    case Level::Sse2:
      return detail::DrawBlockSse2(dst, dstStride, src, srcStride, w, h, colors, transparent, opacity);
    case Level::Avx2:
      return detail::DrawBlockAvx2(dst, dstStride, src, srcStride, w, h, colors, transparent, opacity);
    case Level::Avx512:
      detail::DrawBlock512(dst, dstStride, src, srcStride, w, h, colors, transparent, opacity);
      return true;
  }
#else
  (void)dst, (void)dstStride, (void)src, (void)srcStride, (void)w, (void)h, (void)colors, (void)transparent,
      (void)opacity;
#endif
  return false;
}

void DrawColors(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                ptrdiff_t srcStride, int w, int h, bool transparent, int opacity) {
#if QAV_X86_KERNELS
  switch (ActiveLevel()) {
    case Level::Plain: break;
    case Level::Sse2:
      detail::DrawColorsSse2(dst, dstStride, colors, indices, srcStride, w, h, transparent, opacity);
      return;
    // With the colours already looked up there is no table lookup left for the byte permutes, so
    // both levels share this kernel.
    case Level::Avx2:
    case Level::Avx512:
      detail::DrawColorsAvx2(dst, dstStride, colors, indices, srcStride, w, h, transparent, opacity);
      return;
  }
#endif
  detail::DrawColorsPlain(dst, dstStride, colors, indices, srcStride, w, h, transparent, opacity);
}

void Convert565To8888(const uint16_t* src, uint32_t* dst, size_t n) {
#if QAV_X86_KERNELS
  switch (ActiveLevel()) {
    case Level::Plain: break;
    case Level::Sse2: detail::Convert565To8888Sse2(src, dst, n); return;
    case Level::Avx2: detail::Convert565To8888Avx2(src, dst, n); return;
    case Level::Avx512: detail::Convert565To8888_512(src, dst, n); return;
  }
#endif
  detail::Convert565To8888Plain(src, dst, n);
}

void Fill16(uint16_t* dst, size_t n, uint16_t colour) {
#if QAV_X86_KERNELS
  switch (ActiveLevel()) {
    case Level::Plain: break;
    case Level::Sse2: detail::Fill16Sse2(dst, n, colour); return;
    case Level::Avx2:
    case Level::Avx512: detail::Fill16Avx2(dst, n, colour); return;
  }
#endif
  for (size_t i = 0; i < n; ++i) dst[i] = colour;
}

void Mix565(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb) {
#if QAV_X86_KERNELS
  switch (ActiveLevel()) {
    case Level::Plain: break;
    case Level::Sse2: detail::Mix565Sse2(dst, a, b, n, wa, wb); return;
    case Level::Avx2:
    case Level::Avx512: detail::Mix565Avx2(dst, a, b, n, wa, wb); return;
  }
#endif
  detail::Mix565Plain(dst, a, b, n, wa, wb);
}

namespace detail {

void DrawColorsPlain(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                     ptrdiff_t srcStride, int w, int h, bool transparent, int opacity) {
  // The weights sum to 257, so blending a colour with itself leaves it unchanged: 31 * 257 = 7967,
  // and 7967 >> 8 = 31. At opacity 127 they are 128 and 129, and 31 over 0 gives 3968 >> 8 = 15.
  const uint32_t a = static_cast<uint32_t>(opacity + 1), k = static_cast<uint32_t>(256 - opacity);
  WithMode(transparent, opacity < 255, [&](auto t, auto b) {
    for (int y = 0; y < h; ++y, dst += dstStride, colors += srcStride, indices += srcStride)
      PutColors<decltype(t)::value, decltype(b)::value>(dst, colors, indices, w, a, k);
  });
}

void Convert565To8888Plain(const uint16_t* src, uint32_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = src[i], r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    // Repeating the top bits maps full scale to full scale: red 31 becomes 248 | 7 = 255, and 16
    // becomes 128 | 4 = 132. Alpha is always opaque.
    dst[i] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  }
}

void Mix565Plain(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb) {
  const uint32_t ua = static_cast<uint32_t>(wa), ub = static_cast<uint32_t>(wb);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t x = a[i], y = b[i];
    // Weights summing to at most 257 keep each result inside its field; a sum of 265 would turn 31
    // into 32 and spill into the neighbouring bits.
    const uint32_t r = (ua * (x >> 11) + ub * (y >> 11)) >> 8;
    const uint32_t g = (ua * ((x >> 5) & 63) + ub * ((y >> 5) & 63)) >> 8;
    const uint32_t bl = (ua * (x & 31) + ub * (y & 31)) >> 8;
    dst[i] = static_cast<uint16_t>((r << 11) | (g << 5) | bl);
  }
}

}  // namespace detail

}  // namespace qav::simd
