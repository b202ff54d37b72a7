// Rotated and scaled sheet drawing, stepping through the source in 16.16 fixed point.
#include <algorithm>
#include <cmath>
#include <utility>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraGather.h"
#include "player/graphics/NimbraScale.h"
#include "player/graphics/NimbraSine.h"

namespace qav {
namespace {

// The first i in 0..n with p + i d >= lo, for d > 0 (n when there is none). A division
// in doubles finds it to within a step or two; exact integer tests settle it. Callers
// keep |p| + n |d| far below 2^63.
int64_t FirstReaching(int64_t p, int64_t d, int64_t lo, int64_t n, double inverse) {
  if (p >= lo) return 0;
  const double estimate = static_cast<double>(lo - p) * inverse;
  int64_t i = estimate >= static_cast<double>(n) ? n : static_cast<int64_t>(estimate);
  while (i > 0 && p + (i - 1) * d >= lo) --i;
  while (i < n && p + i * d < lo) ++i;
  return i;
}

// The steps i in 0..n-1 with lo <= p + i d < hi, as [first, end); inverse = 1 / |d|.
std::pair<int64_t, int64_t> StepRange(int64_t p, int64_t d, int64_t lo, int64_t hi, int64_t n, double inverse) {
  int64_t first = 0, end = n;
  if (d == 0) {
    if (p < lo || p >= hi) end = 0;
  } else if (d > 0) {
    first = FirstReaching(p, d, lo, n, inverse);
    end = FirstReaching(p, d, hi, n, inverse);
  } else {
    // Mirrored: -p - i d >= 1 - hi and -p - i d < 1 - lo.
    first = FirstReaching(-p, -d, 1 - hi, n, inverse);
    end = FirstReaching(-p, -d, 1 - lo, n, inverse);
  }
  return {first, std::max(first, end)};
}

// One coordinate of the start of a row in the source, in 16.16 fixed point:
// trunc(((a + fy m) / z + anchor + origin) x 65536) evaluated in extended reals, fy being
// the row's distance from the anchor's row. Doubles land within a bound far under 2^-30 of
// the exact value, as do the extended reals, so when the double value lies farther than
// that from every whole number both truncate alike; only the other rows (next to none)
// are computed in extended reals.
class RowStart {
public:
  RowStart(long double a, long double m, long double z, double anchor, int origin)
      : a_(a),
        m_(m),
        z_(z),
        anchor_(anchor),
        origin_(origin),
        ad_(static_cast<double>(a)),
        md_(static_cast<double>(m)),
        inverseZ_(1 / static_cast<double>(z)),
        fixed_(anchor + origin),
        fixedSize_(std::abs(anchor) + std::abs(origin)) {}

  int64_t At(long double fy, double fyDouble) const {
    const double p = fyDouble * md_;
    const double e = ((ad_ + p) * inverseZ_ + fixed_) * 65536;
    const double bound = ((std::abs(ad_) + std::abs(p)) * inverseZ_ + fixedSize_) * 0x1p-30;
    if (std::abs(e) < 0x1p59) {
      const int64_t t = static_cast<int64_t>(e);
      const double fraction = std::abs(e - static_cast<double>(t));
      if (fraction > bound && fraction < 1 - bound) return t;
    }
    return scale::Trunc64(((a_ + fy * m_) / z_ + anchor_ + origin_) * 65536, 1LL << 60);
  }

private:
  long double a_, m_, z_, anchor_, origin_;
  double ad_, md_, inverseZ_, fixed_, fixedSize_;
};

}  // namespace

void TNimbraBoard::RotateDraw(double x, double y, TNimbraSheet& sheet, const TRect& sourceRect, double anchorX,
                              double anchorY, int angle, double zoom) {
  using scale::TruncInt;
  if (!(zoom > 0)) return;
  PrepareSheet(sheet);
  const size_t a = static_cast<size_t>(angle & 255);
  const long double s = Sine256[a], c = Cosine256[a], z = zoom;
  const long double w = sourceRect.Width(), h = sourceRect.Height();
  const int x0 = TruncInt(x - z * (anchorX * c - anchorY * s)), y0 = TruncInt(y - z * (anchorX * s + anchorY * c));
  const int x1 = TruncInt(z * w * c + x0), y1 = TruncInt(z * w * s + y0);
  const int x2 = TruncInt(x0 - z * h * s), y2 = TruncInt(z * h * c + y0);
  const int x3 = TruncInt(z * w * c + x2), y3 = TruncInt(z * w * s + y2);
  const int colBegin = std::max(std::min({x0, x1, x2, x3}), 0);
  const int colEnd = std::min(std::max({x0, x1, x2, x3}), width_);
  const int rowBegin = std::max(std::min({y0, y1, y2, y3}), 0);
  const int rowEnd = std::min(std::max({y0, y1, y2, y3}), height_);
  if (colBegin >= colEnd || rowBegin >= rowEnd) return;

  // Pixels are taken only inside the source rectangle and inside the sheet.
  const int64_t left = std::max(sourceRect.Left, 0), right = std::min(sourceRect.Right, sheet.Width());
  const int64_t top = std::max(sourceRect.Top, 0), bottom = std::min(sourceRect.Bottom, sheet.Height());
  if (left >= right || top >= bottom) return;

  // 64-bit steps: limits keep u + n du far from overflow for any board width.
  const int n = colEnd - colBegin;
  const long double stepLimit = std::min<long double>(1LL << 40, static_cast<long double>(1LL << 61) / n);
  const int64_t du = scale::Trunc64(c * 65536 / z, stepLimit);
  const int64_t dv = scale::Trunc64(-s * 65536 / z, stepLimit);
  const double inverseU = du == 0 ? 0 : 1.0 / static_cast<double>(du < 0 ? -du : du);
  const double inverseV = dv == 0 ? 0 : 1.0 / static_cast<double>(dv < 0 ? -dv : dv);
  const long double fx = colBegin - static_cast<long double>(x);
  const gather::SteppedSource source(sheet);
  uint8_t* indices = gather::Scratch(static_cast<size_t>(n));
  gather::RowWriter writer(sheet);
  // The rows go in blocks: first where each row starts in the source, then the runs.
  constexpr int kBlock = 64;
  int64_t us[kBlock], vs[kBlock];
  const RowStart startU(fx * c, s, z, anchorX, sourceRect.Left), startV(-fx * s, c, z, anchorY, sourceRect.Top);
  for (int blockRow = rowBegin; blockRow < rowEnd; blockRow += kBlock) {
    const int rows = std::min(kBlock, rowEnd - blockRow);
    for (int k = 0; k < rows; ++k) {
      const long double fy = blockRow + k - static_cast<long double>(y);
      const double fyDouble = blockRow + k - y;
      us[k] = startU.At(fy, fyDouble);
      vs[k] = startV.At(fy, fyDouble);
    }
    for (int k = 0; k < rows; ++k) {
      const int64_t u = us[k], v = vs[k];
      // The columns whose source pixel lies inside the source rectangle and the sheet: one
      // run per row, gathered along the rotated line and drawn like a plain row.
      const auto [ub, ue] = StepRange(u, du, left << 16, right << 16, n, inverseU);
      const auto [vb, ve] = StepRange(v, dv, top << 16, bottom << 16, n, inverseV);
      const int64_t from = std::max(ub, vb), to = std::min(ue, ve);
      if (from >= to) continue;
      const int count = static_cast<int>(to - from);
      gather::Stepped(source, u + from * du, v + from * dv, du, dv, count, indices);
      writer.Write(Row(blockRow + k) + colBegin + from, indices, count);
    }
  }
}

}  // namespace qav
