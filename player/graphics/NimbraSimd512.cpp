// AVX-512 VBMI drawing kernels: a 256-entry 16-bit colour lookup done as byte permutes
// over four 64-byte tables of low bytes and four of high bytes.
#include "player/graphics/NimbraSimd.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#if !defined(__clang__)
// GCC 12's AVX-512 intrinsics start from "undefined" vectors, which its own
// uninitialised-use warnings then report inside the headers.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "player/graphics/NimbraSimdPixel.h"
#define QAV_HAVE_SIMD512 1
#else
#define QAV_HAVE_SIMD512 0
#endif

namespace qav::simd::detail {

#if QAV_HAVE_SIMD512

#define QAV_TARGET_512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {

// Byte order that makes the in-lane unpack of (low bytes, high bytes) come out as
// pixels 0..31 then 32..63: lane L's first half takes pixels 8L.., its second half 32 + 8L...
struct UnpackOrder {
  alignas(64) uint8_t bytes[64];
  constexpr UnpackOrder() : bytes() {
    for (int lane = 0; lane < 4; ++lane)
      for (int j = 0; j < 8; ++j) {
        bytes[lane * 16 + j] = static_cast<uint8_t>(8 * lane + j);
        bytes[lane * 16 + 8 + j] = static_cast<uint8_t>(32 + 8 * lane + j);
      }
  }
};
constexpr UnpackOrder kUnpackOrder;

struct Tables {
  __m512i lo[4];
  __m512i hi[4];
};

// Byte i of the even table is 2i, of the odd table 2i + 1: picked from two vectors of
// 32 colours, they give the 64 low or the 64 high bytes.
struct ByteSplit {
  alignas(64) uint8_t even[64];
  alignas(64) uint8_t odd[64];
  constexpr ByteSplit() : even(), odd() {
    for (int i = 0; i < 64; ++i) {
      even[i] = static_cast<uint8_t>(2 * i);
      odd[i] = static_cast<uint8_t>(2 * i + 1);
    }
  }
};
constexpr ByteSplit kByteSplit;

QAV_TARGET_512 inline void MakeTables(Tables& t, const uint16_t* colors) {
  const __m512i even = _mm512_load_si512(kByteSplit.even), odd = _mm512_load_si512(kByteSplit.odd);
  for (int i = 0; i < 4; ++i) {
    const __m512i a = _mm512_loadu_si512(colors + 64 * i), b = _mm512_loadu_si512(colors + 64 * i + 32);
    t.lo[i] = _mm512_permutex2var_epi8(a, even, b);
    t.hi[i] = _mm512_permutex2var_epi8(a, odd, b);
  }
}

// Colours of 64 indices: pixels 0..31 in out0, 32..63 in out1.
QAV_TARGET_512 inline void Lookup(const Tables& t, __m512i order, __m512i idx, __m512i& out0, __m512i& out1) {
  const __m512i p = _mm512_permutexvar_epi8(order, idx);
  const __mmask64 upper = _mm512_movepi8_mask(p);  // index >= 128
  const __m512i lo = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.lo[0], p, t.lo[1]),
                                            _mm512_permutex2var_epi8(t.lo[2], p, t.lo[3]));
  const __m512i hi = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(t.hi[0], p, t.hi[1]),
                                            _mm512_permutex2var_epi8(t.hi[2], p, t.hi[3]));
  out0 = _mm512_unpacklo_epi8(lo, hi);
  out1 = _mm512_unpackhi_epi8(lo, hi);
}

QAV_TARGET_512 inline __m512i Mix(__m512i x, __m512i y, __m512i a, __m512i k) {
  return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(x, a), _mm512_mullo_epi16(y, k)), 8);
}

// (a s + k d) div 256 per 5-6-5 channel of 32 pixels.
QAV_TARGET_512 inline __m512i Blend(__m512i s, __m512i d, __m512i a, __m512i k) {
  const __m512i m5 = _mm512_set1_epi16(31), m6 = _mm512_set1_epi16(63);
  const __m512i r = Mix(_mm512_srli_epi16(s, 11), _mm512_srli_epi16(d, 11), a, k);
  const __m512i g =
      Mix(_mm512_and_si512(_mm512_srli_epi16(s, 5), m6), _mm512_and_si512(_mm512_srli_epi16(d, 5), m6), a, k);
  const __m512i b = Mix(_mm512_and_si512(s, m5), _mm512_and_si512(d, m5), a, k);
  return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(r, 11), _mm512_slli_epi16(g, 5)), b);
}

template <bool Transparent, bool Blended>
QAV_TARGET_512 void Block(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                          const uint16_t* colors, int opacity) {
  Tables t;
  MakeTables(t, colors);
  const __m512i order = _mm512_load_si512(kUnpackOrder.bytes);
  const __m512i a = _mm512_set1_epi16(static_cast<short>(opacity + 1));
  const __m512i k = _mm512_set1_epi16(static_cast<short>(256 - opacity));
  for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride) {
    for (int x = 0; x < w; x += 64) {
      const int n = std::min(64, w - x);
      const bool full = n == 64;
      const __mmask64 live = full ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
      const __m512i idx = full ? _mm512_loadu_si512(src + x) : _mm512_maskz_loadu_epi8(live, src + x);
      __m512i c0, c1;
      Lookup(t, order, idx, c0, c1);
      __mmask64 write = live;
      if constexpr (Transparent) write &= _mm512_test_epi8_mask(idx, idx);
      const __mmask32 w0 = static_cast<__mmask32>(write), w1 = static_cast<__mmask32>(write >> 32);
      uint16_t* d = dst + x;
      if constexpr (Blended) {
        c0 = Blend(c0, _mm512_maskz_loadu_epi16(w0, d), a, k);
        c1 = Blend(c1, _mm512_maskz_loadu_epi16(w1, d + 32), a, k);
      }
      if (full && !Transparent) {
        _mm512_storeu_si512(d, c0);
        _mm512_storeu_si512(d + 32, c1);
      } else if (full) {  // read, merge, write whole vectors: cheaper than masked stores
        _mm512_storeu_si512(d, _mm512_mask_blend_epi16(w0, _mm512_loadu_si512(d), c0));
        _mm512_storeu_si512(d + 32, _mm512_mask_blend_epi16(w1, _mm512_loadu_si512(d + 32), c1));
      } else {
        _mm512_mask_storeu_epi16(d, w0, c0);
        if (n > 32) _mm512_mask_storeu_epi16(d + 32, w1, c1);
      }
    }
  }
}

}  // namespace

void DrawBlock512(uint16_t* dst, ptrdiff_t dstStride, const uint8_t* src, ptrdiff_t srcStride, int w, int h,
                  const uint16_t* colors, bool transparent, int opacity) {
  WithMode(transparent, opacity < 255, [&](auto t, auto b) {
    Block<decltype(t)::value, decltype(b)::value>(dst, dstStride, src, srcStride, w, h, colors, opacity);
  });
}

// As the AVX2 kernel: channels widened by one high multiply each in 16-bit lanes, then
// interleaved into 32-bit pixels; the quadwords are put in the order 0, 4, 1, 5, 2, 6, 3, 7
// first, so the in-lane interleaves give pixels 0..15 and 16..31.
QAV_TARGET_512 void Convert565To8888_512(const uint16_t* src, uint32_t* dst, size_t n) {
  const __m512i order = _mm512_setr_epi64(0, 4, 1, 5, 2, 6, 3, 7);
  const __m512i redMask = _mm512_set1_epi16(static_cast<short>(0xF800)), greenMask = _mm512_set1_epi16(0x07E0);
  const __m512i times33 = _mm512_set1_epi16(264), times65 = _mm512_set1_epi16(8320);
  const __m512i alpha = _mm512_set1_epi16(static_cast<short>(0xFF00));
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m512i v = _mm512_permutexvar_epi64(order, _mm512_loadu_si512(src + i));
    const __m512i r8 = _mm512_mulhi_epu16(_mm512_and_si512(v, redMask), times33);
    const __m512i g8 = _mm512_mulhi_epu16(_mm512_and_si512(v, greenMask), times65);
    const __m512i b8 = _mm512_mulhi_epu16(_mm512_slli_epi16(v, 11), times33);
    const __m512i low = _mm512_or_si512(_mm512_slli_epi16(g8, 8), b8);
    const __m512i high = _mm512_or_si512(alpha, r8);
    _mm512_storeu_si512(dst + i, _mm512_unpacklo_epi16(low, high));
    _mm512_storeu_si512(dst + i + 16, _mm512_unpackhi_epi16(low, high));
  }
  Convert565To8888Plain(src + i, dst + i, n - i);
}

#else

void DrawBlock512(uint16_t*, ptrdiff_t, const uint8_t*, ptrdiff_t, int, int, const uint16_t*, bool, int) {}
void Convert565To8888_512(const uint16_t*, uint32_t*, size_t) {}

#endif

}  // namespace qav::simd::detail
