// SSE2 drawing kernels (every x86-64 processor has them): colours looked up one by one
// and assembled into vectors; transparency, blending, fills and conversion eight pixels
// at a time.
#include "player/graphics/NimbraSimd.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <emmintrin.h>

#include "player/graphics/NimbraSimdPixel.h"

namespace qav::simd::detail {
namespace {

inline __m128i Lookup8(const uint16_t* colors, const uint8_t* s) {
  return _mm_setr_epi16(static_cast<short>(colors[s[0]]), static_cast<short>(colors[s[1]]),
                        static_cast<short>(colors[s[2]]), static_cast<short>(colors[s[3]]),
                        static_cast<short>(colors[s[4]]), static_cast<short>(colors[s[5]]),
                        static_cast<short>(colors[s[6]]), static_cast<short>(colors[s[7]]));
}

inline __m128i Mix(__m128i x, __m128i y, __m128i a, __m128i k) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(y, k)), 8);
}

// (a s + k d) div 256 per 5-6-5 channel of 8 pixels.
inline __m128i Blend(__m128i s, __m128i d, __m128i a, __m128i k) {
  const __m128i m5 = _mm_set1_epi16(31), m6 = _mm_set1_epi16(63);
  const __m128i r = Mix(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11), a, k);
  const __m128i g = Mix(_mm_and_si128(_mm_srli_epi16(s, 5), m6), _mm_and_si128(_mm_srli_epi16(d, 5), m6), a, k);
  const __m128i b = Mix(_mm_and_si128(s, m5), _mm_and_si128(d, m5), a, k);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// A block of indices `src`, through the table `colors` or (Looked) from the colours
// `colors` already looked up, which then share the indices' stride.
template <bool Transparent, bool Blended, bool Looked>
void Block(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
           const uint16_t* colors, int opacity) {
  const uint32_t ua = static_cast<uint32_t>(opacity + 1), uk = static_cast<uint32_t>(256 - opacity);
  const __m128i a = _mm_set1_epi16(static_cast<short>(ua)), k = _mm_set1_epi16(static_cast<short>(uk));
  const __m128i zero = _mm_setzero_si128();
  for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride, colors += Looked ? srcStride : 0) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      __m128i c = Looked ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + x)) : Lookup8(colors, src + x);
      __m128i* d = reinterpret_cast<__m128i*>(dst + x);
      if constexpr (Transparent || Blended) {
        const __m128i old = _mm_loadu_si128(d);
        if constexpr (Blended) c = Blend(c, old, a, k);
        if constexpr (Transparent) {
          const __m128i idx = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + x));
          const __m128i z8 = _mm_cmpeq_epi8(idx, zero);
          const __m128i skip = _mm_unpacklo_epi8(z8, z8);
          c = _mm_or_si128(_mm_and_si128(skip, old), _mm_andnot_si128(skip, c));
        }
      }
      _mm_storeu_si128(d, c);
    }
    if constexpr (Looked)
      PutColors<Transparent, Blended>(dst + x, colors + x, src + x, w - x, ua, uk);
    else
      PutPixels<Transparent, Blended>(dst + x, src + x, w - x, colors, ua, uk);
  }
}

}  // namespace

void DrawColorsSse2(uint16_t* dst, ptrdiff_t dstStride, const uint16_t* colors, const uint8_t* indices,
                    ptrdiff_t srcStride, int w, int h, bool transparent, int opacity) {
  WithMode(transparent, opacity < 255, [&](auto t, auto b) {
    Block<decltype(t)::value, decltype(b)::value, true>(dst, dstStride, indices, srcStride, w, h, colors, opacity);
  });
}

bool DrawBlockSse2(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                   const uint16_t* colors, bool transparent, int opacity) {
  if (w < 8) return false;
  WithMode(transparent, opacity < 255, [&](auto t, auto b) {
    Block<decltype(t)::value, decltype(b)::value, false>(dst, dstStride, src, srcStride, w, h, colors, opacity);
  });
  return true;
}

// Each channel widened by repeating its top bits with one high multiply: a channel c of
// 5 bits standing at the top of a 16-bit lane times 264 gives (33 c) div 4 = c << 3 | c >> 2
// in the high half; green (6 bits at bit 5) times 8320 gives (65 c) div 16 = c << 2 | c >> 4.
// Blue and green go into the low half of each output pixel, red and alpha into the high half.
void Convert565To8888Sse2(const uint16_t* src, uint32_t* dst, size_t n) {
  const __m128i redMask = _mm_set1_epi16(static_cast<short>(0xF800)), greenMask = _mm_set1_epi16(0x07E0);
  const __m128i times33 = _mm_set1_epi16(264), times65 = _mm_set1_epi16(8320);
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i r8 = _mm_mulhi_epu16(_mm_and_si128(v, redMask), times33);
    const __m128i g8 = _mm_mulhi_epu16(_mm_and_si128(v, greenMask), times65);
    const __m128i b8 = _mm_mulhi_epu16(_mm_slli_epi16(v, 11), times33);
    const __m128i low = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
    const __m128i high = _mm_or_si128(alpha, r8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_unpackhi_epi16(low, high));
  }
  Convert565To8888Plain(src + i, dst + i, n - i);
}

void Fill16Sse2(uint16_t* dst, size_t n, uint16_t colour) {
  const __m128i c = _mm_set1_epi16(static_cast<short>(colour));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), c);
  for (; i < n; ++i) dst[i] = colour;
}

void Mix565Sse2(uint16_t* dst, const uint16_t* a, const uint16_t* b, size_t n, int wa, int wb) {
  const __m128i va = _mm_set1_epi16(static_cast<short>(wa)), vb = _mm_set1_epi16(static_cast<short>(wb));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Blend(x, y, va, vb));
  }
  Mix565Plain(dst + i, a + i, b + i, n - i, wa, wb);
}

}  // namespace qav::simd::detail

#endif
