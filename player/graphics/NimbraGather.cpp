// Index gathering for the scaled drawings: plain loops and their vector versions (a
// hardware gather along a rotated line with AVX2 or AVX-512, byte shuffles through a
// column map with AVX2).
#include "player/graphics/NimbraGather.h"

#include <algorithm>
#include <cstring>

#include "player/graphics/NimbraSimd.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QAV_X86_GATHER 1
#if !defined(__clang__)
// GCC 12's AVX-512 intrinsics start from "undefined" vectors, which its own
// uninitialised-use warnings then report inside the headers.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define QAV_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define QAV_X86_GATHER 0
#endif

namespace qav::gather {
namespace {

// True when the eight bytes at p are all zero.
bool ZeroWord(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w == 0;
}

bool VectorLevel() {
#if QAV_X86_GATHER
  return simd::ActiveLevel() >= simd::Level::Avx2;
#else
  return false;
#endif
}

#if QAV_X86_GATHER
// Eight positions per step in 32-bit lanes (the caller has checked that every position
// and index fits). Stops before the first step that would read one of the sheet's last
// three bytes, since a gather loads four bytes per index. Returns the outputs written.
QAV_TARGET_AVX2 int SteppedAvx2(const uint8_t* pixels, size_t size, int64_t pitch, int64_t u, int64_t v, int64_t du,
                                int64_t dv, int n, uint8_t* out) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // Lane values wrap in 32 bits exactly as the 64-bit ones would be cut, and every lane of
  // a full step is a position inside the sheet.
  __m256i pu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(u)),
                                _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int32_t>(du))));
  __m256i pv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(v)),
                                _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int32_t>(dv))));
  const __m256i stepU = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint64_t>(du) * 8));
  const __m256i stepV = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint64_t>(dv) * 8));
  const __m256i pitches = _mm256_set1_epi32(static_cast<int32_t>(pitch));
  const __m256i limit = _mm256_set1_epi32(static_cast<int32_t>(size - 4));
  const __m256i lowBytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                            0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(pv, 16), pitches), _mm256_srli_epi32(pu, 16));
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(index, limit)) != 0) break;
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels), index, 1);
    const __m256i bytes = _mm256_shuffle_epi8(words, lowBytes);
    const __m128i eight = _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), eight);
    pu = _mm256_add_epi32(pu, stepU);
    pv = _mm256_add_epi32(pv, stepV);
  }
  return i;
}

// The same sixteen positions per step, the last step masked to the outputs left.
__attribute__((target("avx512f,avx512bw"))) int Stepped512(const uint8_t* pixels, size_t size, int64_t pitch,
                                                            int64_t u, int64_t v, int64_t du, int64_t dv, int n,
                                                            uint8_t* out) {
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m512i pu = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(u)),
                                _mm512_mullo_epi32(lanes, _mm512_set1_epi32(static_cast<int32_t>(du))));
  __m512i pv = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int32_t>(v)),
                                _mm512_mullo_epi32(lanes, _mm512_set1_epi32(static_cast<int32_t>(dv))));
  const __m512i stepU = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint64_t>(du) * 16));
  const __m512i stepV = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint64_t>(dv) * 16));
  const __m512i pitches = _mm512_set1_epi32(static_cast<int32_t>(pitch));
  const __m512i limit = _mm512_set1_epi32(static_cast<int32_t>(size - 4));
  int i = 0;
  for (; i < n; i += 16) {
    const __mmask16 live = n - i >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (n - i)) - 1);
    const __m512i index =
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(pv, 16), pitches), _mm512_srli_epi32(pu, 16));
    if (_mm512_mask_cmpgt_epi32_mask(live, index, limit) != 0) break;
    const __m512i words = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, index, pixels, 1);
    _mm512_mask_cvtepi32_storeu_epi8(out + i, live, words);
    pu = _mm512_add_epi32(pu, stepU);
    pv = _mm512_add_epi32(pv, stepV);
  }
  return std::min(i, n);
}

// Sixteen outputs per shuffled chunk; the others one by one.
QAV_TARGET_AVX2 void ShuffleAvx2(const uint8_t* row, uint8_t* out, const int* columns, const ShuffleChunk* chunks,
                                 size_t chunkCount) {
  for (size_t k = 0; k < chunkCount; ++k, out += 16, columns += 16) {
    const ShuffleChunk& c = chunks[k];
    if (c.shuffled) {
      const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c.base));
      const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(c.shuffle));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(source, order));
    } else {
      for (int j = 0; j < 16; ++j) out[j] = row[columns[j]];
    }
  }
}
#endif

}  // namespace

// 32-bit lanes hold every position of a sheet under 32768 pixels a side whose bytes are
// counted in 31 bits.
SteppedSource::SteppedSource(const TNimbraSheet& sheet)
    : pixels(sheet.Pixels().data()),
      size(sheet.Pixels().size()),
      pitch(sheet.Width()),
      narrow(sheet.Width() < 32768 && sheet.Height() < 32768 && size >= 4 && size < (size_t{1} << 31)) {}

void Stepped(const SteppedSource& source, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint8_t* out) {
  int i = 0;
#if QAV_X86_GATHER
  if (n >= 8 && source.narrow && VectorLevel()) {
    i = simd::ActiveLevel() == simd::Level::Avx512
            ? Stepped512(source.pixels, source.size, source.pitch, u, v, du, dv, n, out)
            : SteppedAvx2(source.pixels, source.size, source.pitch, u, v, du, dv, n, out);
    u += i * du;
    v += i * dv;
  }
#endif
  const uint8_t* pixels = source.pixels;
  const int64_t pitch = source.pitch;
  for (; i < n; ++i, u += du, v += dv) out[i] = pixels[(v >> 16) * pitch + (u >> 16)];
}

void ColumnMap::Prepare(int rowWidth) {
  identity_ = true;
  for (size_t i = 1; i < columns_.size() && identity_; ++i) identity_ = columns_[i] == columns_[i - 1] + 1;
  chunks_.resize(columns_.size() / 16);
  for (size_t k = 0; k < chunks_.size(); ++k) {
    ShuffleChunk& chunk = chunks_[k];
    const int* c = columns_.data() + 16 * k;
    // Sixteen bytes read from `base` must stay inside the row and hold all sixteen columns.
    chunk.base = std::min(c[0], rowWidth - 16);
    chunk.shuffled = rowWidth >= 16 && c[15] - chunk.base < 16;
    for (int j = 0; j < 16; ++j) chunk.shuffle[j] = static_cast<uint8_t>(chunk.shuffled ? c[j] - chunk.base : 0);
  }
}

void ColumnMap::Gather(const uint8_t* row, uint8_t* out) const {
  size_t i = 0;
#if QAV_X86_GATHER
  if (!identity_ && VectorLevel() && !chunks_.empty()) {
    ShuffleAvx2(row, out, columns_.data(), chunks_.data(), chunks_.size());
    i = 16 * chunks_.size();
  }
#endif
  if (identity_ && !columns_.empty()) {
    std::memcpy(out, row + columns_.front(), columns_.size());
    return;
  }
  for (; i < columns_.size(); ++i) out[i] = row[columns_[i]];
}

void RowWriter::Write(uint16_t* dst, const uint8_t* indices, int n) {
  if (sheet_.Transparent) {
    // Index 0 is never drawn: the zeros at either end of the run are left out (whole rows
    // of them where a picture is drawn in two halves).
    for (; n >= 8 && ZeroWord(indices); n -= 8) indices += 8, dst += 8;
    for (; n > 0 && *indices == 0; --n) ++indices, ++dst;
    while (n >= 8 && ZeroWord(indices + n - 8)) n -= 8;
    while (n > 0 && indices[n - 1] == 0) --n;
  }
  if (n <= 0) return;
  if (simd::DrawBlock(dst, 0, indices, 0, n, 1, sheet_.Colors.data(), sheet_.Transparent,
                      std::clamp(sheet_.Opacity, 0, 255)))
    return;
  if (!ink_) ink_.emplace(sheet_);
  ink::Dispatch(*ink_, [&](auto mode) { ink::PutSpan<decltype(mode)::value>(*ink_, dst, indices, n); });
}

uint8_t* Scratch(size_t n) {
  thread_local std::vector<uint8_t> buffer;
  if (buffer.size() < n) buffer.resize(n);
  return buffer.data();
}

}  // namespace qav::gather
