// AVX2 drawing kernels, chosen at run time: transparency, blending, fills, conversion and
// cross-fades sixteen pixels at a time.
#include "player/graphics/NimbraSimd.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <algorithm>

#include "player/graphics/NimbraSimdPixel.h"

#define QAV_TARGET_AVX2 __attribute__((target("avx2")))

namespace qav::simd::detail {
namespace {

// Colours of 8 indices. Loads one by one: on processors without a byte permute across
// 64 bytes, scalar loads beat both gathers and nibble-table shuffles for a 256-entry table.
QAV_TARGET_AVX2 inline __m128i Lookup8(const uint16_t* colors, const uint8_t* s) {
  return _mm_setr_epi16(static_cast<short>(colors[s[0]]), static_cast<short>(colors[s[1]]),
                        static_cast<short>(colors[s[2]]), static_cast<short>(colors[s[3]]),
                        static_cast<short>(colors[s[4]]), static_cast<short>(colors[s[5]]),
                        static_cast<short>(colors[s[6]]), static_cast<short>(colors[s[7]]));
}

QAV_TARGET_AVX2 inline __m256i Mix(__m256i x, __m256i y, __m256i a, __m256i k) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_mullo_epi16(y, k)), 8);
}

// (a s + k d) div 256 per 5-6-5 channel of 16 pixels.
QAV_TARGET_AVX2 inline __m256i Blend(__m256i s, __m256i d, __m256i a, __m256i k) {
  const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
  const __m256i r = Mix(_mm256_srli_epi16(s, 11), _mm256_srli_epi16(d, 11), a, k);
  const __m256i g =
      Mix(_mm256_and_si256(_mm256_srli_epi16(s, 5), m6), _mm256_and_si256(_mm256_srli_epi16(d, 5), m6), a, k);
  const __m256i b = Mix(_mm256_and_si256(s, m5), _mm256_and_si256(d, m5), a, k);
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

// Colours of the 16 (or, with Half, 8) pixels from x on: when Looked, loaded from `colors`,
// the pixels' colours already looked up; otherwise looked up in the table `colors` by the
// indices `s`.
template <bool Looked, bool Half>
QAV_TARGET_AVX2 inline __m256i Fetch(const uint16_t* colors, const uint8_t* s, int x) {
  if constexpr (Looked)
    return Half ? _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + x)))
                : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colors + x));
  else
    return Half ? _mm256_castsi128_si256(Lookup8(colors, s + x))
                : _mm256_set_m128i(Lookup8(colors, s + x + 8), Lookup8(colors, s + x));
}

// Writes 16 (or, with Half, 8) pixels of colours c and indices s with transparency and blending.
template <bool Transparent, bool Blended, bool Half>
QAV_TARGET_AVX2 inline void Put(uint16_t* d, __m256i c, const uint8_t* s, __m256i a, __m256i k) {
  if constexpr (Transparent || Blended) {
    const __m256i old = Half ? _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)))
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    if constexpr (Blended) c = Blend(c, old, a, k);
    if constexpr (Transparent) {
      const __m128i idx = Half ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))
                               : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m256i skip = _mm256_cvtepi8_epi16(_mm_cmpeq_epi8(idx, _mm_setzero_si128()));
      c = _mm256_blendv_epi8(c, old, skip);
    }
  }
  if constexpr (Half)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(c));
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), c);
}

// A block of indices `src`, through the table `colors` or (Looked) from the colours
// `colors` already looked up, which then share the indices' stride.
template <bool Transparent, bool Blended, bool Looked>
QAV_TARGET_AVX2 void Block(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w,
                           int h, const uint16_t* colors, int opacity) {
  const uint32_t ua = static_cast<uint32_t>(opacity + 1), uk = static_cast<uint32_t>(256 - opacity);
  const __m256i a = _mm256_set1_epi16(static_cast<short>(ua)), k = _mm256_set1_epi16(static_cast<short>(uk));
  for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride, colors += Looked ? srcStride : 0) {
    int x = 0;
    for (; x + 16 <= w; x += 16)
      Put<Transparent, Blended, false>(dst + x, Fetch<Looked, false>(colors, src, x), src + x, a, k);
    if (x + 8 <= w) {
      Put<Transparent, Blended, true>(dst + x, Fetch<Looked, true>(colors, src, x), src + x, a, k);
      x += 8;
    }
    if constexpr (Looked)
      PutColors<Transparent, Blended>(dst + x, colors + x, src + x, w - x, ua, uk);
    else
      PutPixels<Transparent, Blended>(dst + x, src + x, w - x, colors, ua, uk);
  }
}

}  // namespace

void DrawColorsAvx2(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                    ptrdiff_t srcStride, int w, int h, bool transparent, int opacity) {
  WithMode(transparent, opacity < 255, [&](auto t, auto b) {
    Block<decltype(t)::value, decltype(b)::value, true>(dst, dstStride, indices, srcStride, w, h, colors, opacity);
  });
}

bool DrawBlockAvx2(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                   const uint16_t* colors, bool transparent, int opacity) {
  if (w < 8) return false;
  WithMode(transparent, opacity < 255, [&](auto t, auto b) {
    Block<decltype(t)::value, decltype(b)::value, false>(dst, dstStride, src, srcStride, w, h, colors, opacity);
  });
  return true;
}

// Channels widened in 16-bit lanes by one high multiply each (as in the SSE2 kernel), then
// interleaved into 32-bit pixels. The quadwords are put in the order 0, 2, 1, 3 first, so
// the in-lane interleaves give pixels 0..7 and 8..15.
QAV_TARGET_AVX2 void Convert565To8888Avx2(const uint16_t* src, uint32_t* dst, size_t n) {
  const __m256i redMask = _mm256_set1_epi16(static_cast<short>(0xF800)), greenMask = _mm256_set1_epi16(0x07E0);
  const __m256i times33 = _mm256_set1_epi16(264), times65 = _mm256_set1_epi16(8320);
  const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
  // Whole cache lines per pair of stores: the first pixels one by one up to a 32-byte boundary.
  size_t i = std::min(n, ((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / sizeof(uint32_t));
  Convert565To8888Plain(src, dst, i);
  for (; i + 16 <= n; i += 16) {
    const __m256i v =
        _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), 0xD8);
    const __m256i r8 = _mm256_mulhi_epu16(_mm256_and_si256(v, redMask), times33);
    const __m256i g8 = _mm256_mulhi_epu16(_mm256_and_si256(v, greenMask), times65);
    const __m256i b8 = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 11), times33);
    const __m256i low = _mm256_or_si256(_mm256_slli_epi16(g8, 8), b8);
    const __m256i high = _mm256_or_si256(alpha, r8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_unpacklo_epi16(low, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_unpackhi_epi16(low, high));
  }
  Convert565To8888Plain(src + i, dst + i, n - i);
}

QAV_TARGET_AVX2 void Fill16Avx2(uint16_t* dst, size_t n, uint16_t colour) {
  const __m256i c = _mm256_set1_epi16(static_cast<short>(colour));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), c);
  for (; i < n; ++i) dst[i] = colour;
}

QAV_TARGET_AVX2 void Mix565Avx2(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb) {
  const __m256i va = _mm256_set1_epi16(static_cast<short>(wa)), vb = _mm256_set1_epi16(static_cast<short>(wb));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend(x, y, va, vb));
  }
  Mix565Plain(dst + i, a + i, b + i, n - i, wa, wb);
}

}  // namespace qav::simd::detail

#endif
