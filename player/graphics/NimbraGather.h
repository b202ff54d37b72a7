// Gathering sheet indices into a row for the scaled drawings: along a straight line
// through the sheet (rotation), through a column map (stretch, zoom, ripple), and the
// writer that draws a gathered row. Vector versions run where the active kernel level
// has them; every level gives the same indices.
// Internal to the graphics library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "player/graphics/NimbraInk.h"
#include "player/graphics/NimbraSheet.h"

namespace qav::gather {

// A sheet's pixels as the stepped gather reads them.
struct SteppedSource {
  explicit SteppedSource(const TNimbraSheet& sheet);
  const uint8_t* pixels;
  size_t size;
  int64_t pitch;
  bool narrow;  // every position and index fits 32-bit lanes (and a 4-byte load fits the sheet)
};

// out[i] = pixels[((v + i dv) >> 16) * pitch + ((u + i du) >> 16)] for i < n. Every one
// of the n positions must lie inside the sheet.
void Stepped(const SteppedSource& source, int64_t u, int64_t v, int64_t du, int64_t dv, int n, uint8_t* out);

// Sixteen outputs taken from sixteen source bytes at `base` by a byte shuffle (when
// `shuffled`; otherwise they are copied one by one).
struct alignas(16) ShuffleChunk {
  uint8_t shuffle[16];
  int base;
  bool shuffled;
};

// Source columns of a row of outputs, never decreasing, prepared once per drawing and
// applied to every source row.
class ColumnMap {
public:
  // count columns columnOf(0..count-1), which must lie in 0..rowWidth-1 and never decrease.
  template <class F>
  void Build(int count, int rowWidth, F columnOf) {
    columns_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) columns_[static_cast<size_t>(i)] = columnOf(i);
    Prepare(rowWidth);
  }
  // True when the outputs are consecutive source pixels (no gathering needed).
  bool Identity() const { return identity_; }
  int First() const { return columns_.empty() ? 0 : columns_.front(); }
  // out[i] = row[columns[i]] for every column.
  void Gather(const uint8_t* row, uint8_t* out) const;

private:
  void Prepare(int rowWidth);

  std::vector<int> columns_;
  std::vector<ShuffleChunk> chunks_;  // one per sixteen whole outputs
  bool identity_ = false;
};

// Draws gathered rows of indices with the sheet's colours, transparency and opacity.
class RowWriter {
public:
  explicit RowWriter(const TNimbraSheet& sheet) : sheet_(sheet) {}
  void Write(uint16_t* dst, const uint8_t* indices, int n);

private:
  const TNimbraSheet& sheet_;
  std::optional<ink::Ink> ink_;  // for the rows the vector kernels leave, built on first use
};

// A scratch row of at least n bytes, kept per thread between drawings.
uint8_t* Scratch(size_t n);

}  // namespace qav::gather
