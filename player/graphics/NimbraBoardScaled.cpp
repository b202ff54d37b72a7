// Scaled sheet drawing: stretch, zoom about a centre, and the sine wave.
#include <algorithm>
#include <cmath>
#include <utility>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraGather.h"
#include "player/graphics/NimbraScale.h"
#include "player/graphics/NimbraSine.h"

namespace qav {

namespace {

// The sideways shift of a rippled row: trunc(zoom amplitude x sine), the product taken in
// extended reals. The double product lies within a bound far under 2^-50 of it relatively,
// so when it is farther than that from every whole number both truncate alike; only the
// other rows are computed in extended reals.
class RippleShift {
public:
  RippleShift(double zoom, int amplitude)
      : zoomAmplitude_(static_cast<long double>(zoom) * amplitude), zoomAmplitudeDouble_(zoom * amplitude) {}

  int64_t At(size_t angle) const {
    if (zoomAmplitudeDouble_ == 0) return 0;  // zero amplitude (zero zoom draws nothing)
    const double e = zoomAmplitudeDouble_ * static_cast<double>(Sine256[angle]);
    const double bound = std::abs(e) * 0x1p-50;
    if (std::abs(e) < 0x1p29) {
      const int64_t t = static_cast<int64_t>(e);
      const double fraction = std::abs(e - static_cast<double>(t));
      if (fraction > bound && fraction < 1 - bound) return t;
    }
    return scale::TruncInt(zoomAmplitude_ * Sine256[angle]);
  }

private:
  long double zoomAmplitude_;
  double zoomAmplitudeDouble_;
};

// floor((start + k a) / b) for k = 0, 1, 2, ..., stepped without dividing (start >= 0,
// a >= 0, b > 0).
class Quotients {
public:
  Quotients(int64_t start, int64_t a, int64_t b) : q_(start / b), r_(start % b), aq_(a / b), ar_(a % b), b_(b) {}
  int64_t Value() const { return q_; }
  void Next() {
    q_ += aq_;
    r_ += ar_;
    if (r_ >= b_) {
      r_ -= b_;
      ++q_;
    }
  }

private:
  int64_t q_, r_, aq_, ar_, b_;
};

}  // namespace

void TNimbraBoard::StretchDraw(const TRect& dest, TNimbraSheet& sheet, const TRect& sourceRect) {
  if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height()) {
    Draw(dest.Left, dest.Top, sheet, sourceRect);
    return;
  }
  PrepareSheet(sheet);
  const int64_t sw = sourceRect.Width(), sh = sourceRect.Height(), dw = dest.Width(), dh = dest.Height();
  // Negative or zero sizes on either side draw nothing (and leave nothing to divide by).
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;

  scale::SpanPair sx{sourceRect.Left, sw, dest.Left, dw};
  if (!scale::CutSpan(sx, sheet.Width())) return;
  scale::SpanPair dx{sx.q, sx.m, sx.p, sx.n};
  if (!scale::CutSpan(dx, width_)) return;
  scale::SpanPair sy{sourceRect.Top, sh, dest.Top, dh};
  if (!scale::CutSpan(sy, sheet.Height())) return;
  scale::SpanPair dy{sy.q, sy.m, sy.p, sy.n};
  if (!scale::CutSpan(dy, height_)) return;
  // A source clipped to nothing draws nothing.
  if (dx.m <= 0 || dy.m <= 0 || dx.n <= 0 || dy.n <= 0) return;

  // Each destination pixel maps through the unclipped rectangles; the ends whose source
  // falls outside the sheet are trimmed (the mapping only grows, so they are ends).
  auto sourceAt = [](int64_t d, int64_t dStart, int64_t sStart, int64_t sLen, int64_t dLen) {
    return sStart + (d - dStart) * sLen / dLen;
  };
  int64_t x0 = dx.p, x1 = dx.p + dx.n, y0 = dy.p, y1 = dy.p + dy.n;
  while (x0 < x1 && sourceAt(x0, dest.Left, sourceRect.Left, sw, dw) < 0) ++x0;
  while (x0 < x1 && sourceAt(x1 - 1, dest.Left, sourceRect.Left, sw, dw) >= sheet.Width()) --x1;
  while (y0 < y1 && sourceAt(y0, dest.Top, sourceRect.Top, sh, dh) < 0) ++y0;
  while (y0 < y1 && sourceAt(y1 - 1, dest.Top, sourceRect.Top, sh, dh) >= sheet.Height()) --y1;
  if (x0 >= x1 || y0 >= y1) return;

  // Each source row is gathered once into a row of indices, which is then drawn like a
  // plain row; destination rows that repeat a source row reuse it. A map that keeps every
  // column draws straight from the sheet.
  const int n = static_cast<int>(x1 - x0);
  thread_local gather::ColumnMap map;
  map.Build(n, sheet.Width(), [&](int i) {
    return static_cast<int>(sourceAt(x0 + i, dest.Left, sourceRect.Left, sw, dw));
  });
  uint8_t* indices = gather::Scratch(static_cast<size_t>(n));
  gather::RowWriter writer(sheet);
  int64_t gatheredRow = -1;
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t sourceRow = sourceAt(y, dest.Top, sourceRect.Top, sh, dh);
    const uint8_t* src = std::as_const(sheet).Row(static_cast<int>(sourceRow));
    if (map.Identity()) {
      writer.Write(Row(static_cast<int>(y)) + x0, src + map.First(), n);
      continue;
    }
    if (sourceRow != gatheredRow) {
      map.Gather(src, indices);
      gatheredRow = sourceRow;
    }
    writer.Write(Row(static_cast<int>(y)) + x0, indices, n);
  }
}

void TNimbraBoard::ZoomDraw(double centreX, double centreY, TNimbraSheet& sheet, const TRect& sourceRect,
                            double halfWidth, double halfHeight, double zoom) {
  using scale::RoundInt;
  if (zoom == 1) {
    Draw(RoundInt(centreX - halfWidth), RoundInt(centreY - halfHeight), sheet, sourceRect);
    return;
  }
  const long double zw = static_cast<long double>(zoom) * halfWidth, zh = static_cast<long double>(zoom) * halfHeight;
  StretchDraw(TRect{RoundInt(centreX - zw), RoundInt(centreY - zh), RoundInt(centreX + zw), RoundInt(centreY + zh)},
              sheet, sourceRect);
}

void TNimbraBoard::WaveDraw(int centreX, int centreY, TNimbraSheet& sheet, const TRect& sourceRect,
                            double halfWidth, double halfHeight, int amplitude, int period, int phase, double zoom) {
  using scale::TruncInt;
  if (period <= 0) return;
  PrepareSheet(sheet);
  const int64_t halfW = TruncInt(static_cast<long double>(halfWidth) * zoom);
  const int64_t halfH = TruncInt(static_cast<long double>(halfHeight) * zoom);
  const int64_t left = int64_t{centreX} - halfW, top = int64_t{centreY} - halfH;
  const int64_t right = int64_t{centreX} + halfW, bottom = int64_t{centreY} + halfH;
  const int64_t destWidth = TruncInt(static_cast<long double>(zoom) * sourceRect.Width());
  const int64_t destHeight = TruncInt(static_cast<long double>(zoom) * sourceRect.Height());
  const int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
  if (right <= left || bottom <= top || sw <= 0 || sh <= 0 || destWidth <= 0 || destHeight <= 0) return;

  scale::SpanPair sy{sourceRect.Top, sh, top, destHeight};
  if (!scale::CutSpan(sy, sheet.Height())) return;
  scale::SpanPair dy{sy.q, sy.m, sy.p, sy.n};
  if (!scale::CutSpan(dy, height_)) return;
  const int64_t srcTop = dy.q, srcHeight = dy.m, dstTop = dy.p, dstHeight = dy.n;
  if (srcHeight <= 0 || dstHeight <= 0) return;

  // Source column of destination column i; it only grows with i.
  auto columnOf = [&](int64_t i) { return sourceRect.Left + std::min(sw - 1, sw * i / (2 * halfW)); };
  auto firstAtLeast = [&](int64_t lo, int64_t hi, int64_t value) {  // first i in lo..hi with columnOf(i) >= value
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (columnOf(mid) >= value) hi = mid; else lo = mid + 1;
    }
    return lo;
  };
  // Columns reaching the board (shifts never exceed |zoom x amplitude|) whose source lies in the sheet.
  const int64_t maxShift = TruncInt(std::abs(static_cast<long double>(zoom) * amplitude)) + 1;
  int64_t iBegin = std::max<int64_t>(0, -(left + maxShift));
  int64_t iEnd = std::min<int64_t>(destWidth, int64_t{width_} - left + maxShift);
  iBegin = firstAtLeast(iBegin, iEnd, 0);
  iEnd = firstAtLeast(iBegin, iEnd, sheet.Width());
  if (iBegin >= iEnd) return;
  // A column map when it stays small; absurd zooms compute each column instead. Each
  // source row is gathered over the whole map once; every destination row draws its part.
  const bool useTable = iEnd - iBegin <= 4 * int64_t{width_} + 65536;
  thread_local gather::ColumnMap map;
  if (useTable)
    map.Build(static_cast<int>(iEnd - iBegin), sheet.Width(),
              [&](int k) { return static_cast<int>(columnOf(iBegin + k)); });
  uint8_t* indices = gather::Scratch(static_cast<size_t>(useTable ? iEnd - iBegin : width_));
  gather::RowWriter writer(sheet);
  int64_t gatheredRow = -1;

  const RippleShift ripple(zoom, amplitude);
  const int64_t lastSourceRow = srcTop + srcHeight - 1;
  // Row j shows source row Top + sh (y - top) / (bottom - top) and turns the wave by
  // (srcHeight j 256 / dstHeight) / period = srcHeight 256 j / (dstHeight period) steps.
  Quotients rowOf(sh * (dstTop - top), sh, bottom - top), stepOf(0, srcHeight * 256, dstHeight * period);
  for (int64_t j = 0; j < dstHeight; ++j, rowOf.Next(), stepOf.Next()) {
    const int64_t y = dstTop + j;
    const int64_t sourceRow = std::min(sourceRect.Top + rowOf.Value(), lastSourceRow);
    if (sourceRow < 0 || sourceRow >= sheet.Height()) continue;
    const int angle = static_cast<int>((int64_t{phase} + stepOf.Value()) & 255);
    const int64_t shift = ripple.At(static_cast<size_t>(angle));
    const int64_t from = std::max({iBegin, -(left + shift)});
    const int64_t to = std::min({iEnd, int64_t{width_} - left - shift});
    if (from >= to) continue;
    const uint8_t* src = std::as_const(sheet).Row(static_cast<int>(sourceRow));
    const int n = static_cast<int>(to - from);
    const uint8_t* run = indices;
    if (!useTable) {
      for (int k = 0; k < n; ++k) indices[static_cast<size_t>(k)] = src[columnOf(from + k)];
    } else if (map.Identity()) {
      run = src + map.First() + (from - iBegin);
    } else {
      if (sourceRow != gatheredRow) {
        map.Gather(src, indices);
        gatheredRow = sourceRow;
      }
      run = indices + (from - iBegin);
    }
    writer.Write(Row(static_cast<int>(y)) + (left + shift + from), run, n);
  }
}

}  // namespace qav
