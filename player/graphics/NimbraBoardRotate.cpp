// Rotated and scaled sheet drawing, stepping through the source in 16.16 fixed point.
#include <algorithm>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraInk.h"
#include "player/graphics/NimbraScale.h"
#include "player/graphics/NimbraSine.h"

namespace qav {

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
  const ink::Ink ink(sheet);
  ink::Dispatch(ink, [&](auto mode) {
    for (int row = rowBegin; row < rowEnd; ++row) {
      const long double fy = row - static_cast<long double>(y);
      int64_t u = scale::Trunc64(((fx * c + fy * s) / z + anchorX + sourceRect.Left) * 65536, 1LL << 60);
      int64_t v = scale::Trunc64(((-fx * s + fy * c) / z + anchorY + sourceRect.Top) * 65536, 1LL << 60);
      uint16_t* dst = Row(row) + colBegin;
      for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int64_t sx = u >> 16, sy = v >> 16;
        if (sx < left || sx >= right || sy < top || sy >= bottom) continue;
        ink::Put<decltype(mode)::value>(ink, dst + i, sheet.Row(static_cast<int>(sy))[sx]);
      }
    }
  });
}

}  // namespace qav
