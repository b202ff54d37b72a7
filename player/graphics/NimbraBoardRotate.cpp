// Rotated and scaled sheet drawing, stepping through the source in 16.16 fixed point.
#include <algorithm>
#include <utility>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraGather.h"
#include "player/graphics/NimbraScale.h"
#include "player/graphics/NimbraSine.h"

namespace qav {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The steps i in 0..n-1 with lo <= p + i d < hi, as [first, end).
std::pair<int64_t, int64_t> StepRange(int64_t p, int64_t d, int64_t lo, int64_t hi, int64_t n) {
  int64_t first = 0, end = n;
  if (d == 0) {
    if (p < lo || p >= hi) end = 0;
  } else if (d > 0) {
    first = std::max<int64_t>(first, FloorDiv(lo - p + d - 1, d));  // ceil((lo - p) / d)
    end = std::min<int64_t>(end, FloorDiv(hi - 1 - p, d) + 1);
  } else {
    first = std::max<int64_t>(first, FloorDiv(p - hi, -d) + 1);
    end = std::min<int64_t>(end, FloorDiv(p - lo, -d) + 1);
  }
  return {first, std::max(first, end)};
}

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
  const long double fx = colBegin - static_cast<long double>(x);
  const uint8_t* pixels = sheet.Pixels().data();
  const size_t size = sheet.Pixels().size();
  const int64_t pitch = sheet.Width();
  uint8_t* indices = gather::Scratch(static_cast<size_t>(n));
  gather::RowWriter writer(sheet);
  for (int row = rowBegin; row < rowEnd; ++row) {
    const long double fy = row - static_cast<long double>(y);
    const int64_t u = scale::Trunc64(((fx * c + fy * s) / z + anchorX + sourceRect.Left) * 65536, 1LL << 60);
    const int64_t v = scale::Trunc64(((-fx * s + fy * c) / z + anchorY + sourceRect.Top) * 65536, 1LL << 60);
    // The columns whose source pixel lies inside the source rectangle and the sheet: one
    // run per row, gathered along the rotated line and drawn like a plain row.
    const auto [ub, ue] = StepRange(u, du, left << 16, right << 16, n);
    const auto [vb, ve] = StepRange(v, dv, top << 16, bottom << 16, n);
    const int64_t from = std::max(ub, vb), to = std::min(ue, ve);
    if (from >= to) continue;
    const int count = static_cast<int>(to - from);
    gather::Stepped(pixels, size, pitch, u + from * du, v + from * dv, du, dv, count, indices);
    writer.Write(Row(row) + colBegin + from, indices, count);
  }
}

}  // namespace qav
