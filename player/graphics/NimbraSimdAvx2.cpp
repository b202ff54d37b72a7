// AVX2 drawing kernels, chosen at run time: transparency, blending, fills, conversion and
// cross-fades sixteen pixels at a time.
#include "player/graphics/NimbraSimd.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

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

// Writes 16 (or, with Half, 8) looked-up pixels with transparency and blending.
template <bool Transparent, bool Blended, bool Half>
QAV_TARGET_AVX2 inline void Put(const uint16_t* colors, uint16_t* d, const uint8_t* s, __m256i a, __m256i k) {
  const __m128i idx = Half ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))
                           : _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  __m256i c = Half ? _mm256_castsi128_si256(Lookup8(colors, s))
                   : _mm256_set_m128i(Lookup8(colors, s + 8), Lookup8(colors, s));
  if constexpr (Transparent || Blended) {
    const __m256i old = Half ? _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)))
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    if constexpr (Blended) c = Blend(c, old, a, k);
    if constexpr (Transparent) {
      const __m256i skip = _mm256_cvtepi8_epi16(_mm_cmpeq_epi8(idx, _mm_setzero_si128()));
      c = _mm256_blendv_epi8(c, old, skip);
    }
  }
  if constexpr (Half)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(c));
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), c);
}

template <bool Transparent, bool Blended>
QAV_TARGET_AVX2 void Block(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w,
                           int h, const uint16_t* colors, int opacity) {
  const uint32_t ua = static_cast<uint32_t>(opacity + 1), uk = static_cast<uint32_t>(256 - opacity);
  const __m256i a = _mm256_set1_epi16(static_cast<short>(ua)), k = _mm256_set1_epi16(static_cast<short>(uk));
  for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride) {
    int x = 0;
    for (; x + 16 <= w; x += 16) Put<Transparent, Blended, false>(colors, dst + x, src + x, a, k);
    if (x + 8 <= w) {
      Put<Transparent, Blended, true>(colors, dst + x, src + x, a, k);
      x += 8;
    }
    PutPixels<Transparent, Blended>(dst + x, src + x, w - x, colors, ua, uk);
  }
}

}  // namespace

bool DrawBlockAvx2(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                   const uint16_t* colors, bool transparent, int opacity) {
  if (w < 8) return false;
  const bool blended = opacity < 255;
  if (transparent) {
    if (blended) Block<true, true>(dst, dstStride, src, srcStride, w, h, colors, opacity);
    else Block<true, false>(dst, dstStride, src, srcStride, w, h, colors, opacity);
  } else {
    if (blended) Block<false, true>(dst, dstStride, src, srcStride, w, h, colors, opacity);
    else Block<false, false>(dst, dstStride, src, srcStride, w, h, colors, opacity);
  }
  return true;
}

// Channels widened in 16-bit lanes (blue and green into the low half of each output pixel,
// red and alpha into the high half), then interleaved into 32-bit pixels.
QAV_TARGET_AVX2 void Convert565To8888Avx2(const uint16_t* src, uint32_t* dst, size_t n) {
  const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
  const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i r = _mm256_srli_epi16(v, 11);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi16(v, 5), m6);
    const __m256i b = _mm256_and_si256(v, m5);
    const __m256i r8 = _mm256_or_si256(_mm256_slli_epi16(r, 3), _mm256_srli_epi16(r, 2));
    const __m256i g8 = _mm256_or_si256(_mm256_slli_epi16(g, 2), _mm256_srli_epi16(g, 4));
    const __m256i b8 = _mm256_or_si256(_mm256_slli_epi16(b, 3), _mm256_srli_epi16(b, 2));
    const __m256i low = _mm256_or_si256(_mm256_slli_epi16(g8, 8), b8);
    const __m256i high = _mm256_or_si256(alpha, r8);
    const __m256i a = _mm256_unpacklo_epi16(low, high), c = _mm256_unpackhi_epi16(low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute2x128_si256(a, c, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_permute2x128_si256(a, c, 0x31));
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
