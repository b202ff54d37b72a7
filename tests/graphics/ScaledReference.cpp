// Plain per-pixel versions of the scaled drawings (see ScaledReference.h).
#include "tests/graphics/ScaledReference.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "player/graphics/NimbraInk.h"
#include "player/graphics/NimbraScale.h"
#include "player/graphics/NimbraSine.h"

namespace qav::reference {
namespace {

// The conversions of reals with the compiler's own casts and the library's rounding.
constexpr long double kIntLimit = 1 << 30;
// NaN is the one value unequal to itself and becomes 0. The clamp comes before the cast because
// casting a real outside the int range is undefined. The cast drops the fraction towards zero:
// -2.7 gives -2.
int TruncInt(long double v) { return v == v ? static_cast<int>(std::clamp(v, -kIntLimit, kIntLimit)) : 0; }
int RoundInt(long double v) {
  return v == v ? static_cast<int>(std::nearbyint(std::clamp(v, -kIntLimit, kIntLimit))) : 0;
}
int64_t Trunc64(long double v, long double limit) {
  return v == v ? static_cast<int64_t>(std::clamp(v, -limit, limit)) : 0;
}

// Must run before an Ink is built from the sheet, so that the ink starts from colours rebuilt for
// the board's brightness. The rebuild is skipped when the brightness already matches.
void Prepare(const TNimbraBoard& board, TNimbraSheet& sheet) {
  if (sheet.Brightness != board.Brightness) {
    sheet.Brightness = board.Brightness;
    sheet.RebuildColors();
  }
}

// Writes one source pixel to the board with the sheet's transparency and opacity.
void Put(const ink::Ink& ink, uint16_t* d, uint8_t p) {
  // Dispatch passes the mode as a type, so its value can serve as a template argument. Doing this
  // for each pixel is slow but keeps the drawings free of per-mode loops.
  ink::Dispatch(ink, [&](auto mode) { ink::Put<decltype(mode)::value>(ink, d, p); });
}

}  // namespace

void StretchDraw(TNimbraBoard& board, const TRect& dest, TNimbraSheet& sheet, const TRect& sourceRect) {
  // Equal sizes need no mapping, so the plain Draw handles them with its own clipping.
  if (dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height()) {
    board.Draw(dest.Left, dest.Top, sheet, sourceRect);
    return;
  }
  Prepare(board, sheet);
  // 64-bit sizes keep products such as (y - dest.Top) * sh from overflowing an int.
  const int64_t sw = sourceRect.Width(), sh = sourceRect.Height(), dw = dest.Width(), dh = dest.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // Each axis is cut twice: source span first against the sheet, then with the two spans swapped
  // against the board. A failed cut ends the drawing.
  scale::SpanPair sx{sourceRect.Left, sw, dest.Left, dw};
  if (!scale::CutSpan(sx, sheet.Width())) return;
  scale::SpanPair dx{sx.q, sx.m, sx.p, sx.n};
  if (!scale::CutSpan(dx, board.Width())) return;
  scale::SpanPair sy{sourceRect.Top, sh, dest.Top, dh};
  if (!scale::CutSpan(sy, sheet.Height())) return;
  scale::SpanPair dy{sy.q, sy.m, sy.p, sy.n};
  if (!scale::CutSpan(dy, board.Height())) return;
  if (dx.m <= 0 || dy.m <= 0 || dx.n <= 0 || dy.n <= 0) return;
  const ink::Ink ink(sheet);
  for (int64_t y = dy.p; y < dy.p + dy.n; ++y) {
    // The mapping uses the uncut rectangles, so clipping at a board edge does not shift the
    // picture. With source top 5, sh 3, dest top 10 and dh 6, board row 13 reads 5 + 3 * 3 / 6 =
    // 6.
    const int64_t row = sourceRect.Top + (y - dest.Top) * sh / dh;
    // The row is mapped separately from the cut spans, so it is checked again before the sheet is
    // read.
    if (row < 0 || row >= sheet.Height()) continue;
    for (int64_t x = dx.p; x < dx.p + dx.n; ++x) {
      const int64_t column = sourceRect.Left + (x - dest.Left) * sw / dw;
      if (column < 0 || column >= sheet.Width()) continue;
      Put(ink, board.Row(static_cast<int>(y)) + x, sheet.Row(static_cast<int>(row))[column]);
    }
  }
}

void ZoomDraw(TNimbraBoard& board, double centreX, double centreY, TNimbraSheet& sheet, const TRect& sourceRect,
              double halfWidth, double halfHeight, double zoom) {
  if (zoom == 1) {
    board.Draw(RoundInt(centreX - halfWidth), RoundInt(centreY - halfHeight), sheet, sourceRect);
    return;
  }
  // Both edges are rounded on their own, so the drawn size can change with the centre. With zw
  // 2.4, centre 10 gives 8 to 12 (4 wide) and centre 10.3 gives 8 to 13 (5 wide).
  const long double zw = static_cast<long double>(zoom) * halfWidth, zh = static_cast<long double>(zoom) * halfHeight;
  StretchDraw(board,
              TRect{RoundInt(centreX - zw), RoundInt(centreY - zh), RoundInt(centreX + zw), RoundInt(centreY + zh)},
              sheet, sourceRect);
}

// Works backwards: the corners of the turned source give a bounding box on the board, and each
// pixel in that box is mapped back into the source. The anchor is the source point that lands on
// (x, y).
void RotateDraw(TNimbraBoard& board, double x, double y, TNimbraSheet& sheet, const TRect& sourceRect, double anchorX,
                double anchorY, int angle, double zoom) {
  // Written as a negation so that a NaN zoom is refused along with zero and negative ones; the
  // mapping divides by zoom.
  if (!(zoom > 0)) return;
  Prepare(board, sheet);
  // The mask wraps angles into the 256-entry tables, negative ones too: 300 becomes 44 and -64
  // becomes 192.
  const size_t a = static_cast<size_t>(angle & 255);
  const long double s = Sine256[a], c = Cosine256[a], z = zoom;
  const long double w = sourceRect.Width(), h = sourceRect.Height();
  // The first corner is truncated, and the others are built from truncated corners. Working from
  // the exact reals instead could move the box by a pixel.
  const int x0 = TruncInt(x - z * (anchorX * c - anchorY * s)), y0 = TruncInt(y - z * (anchorX * s + anchorY * c));
  const int x1 = TruncInt(z * w * c + x0), y1 = TruncInt(z * w * s + y0);
  const int x2 = TruncInt(x0 - z * h * s), y2 = TruncInt(z * h * c + y0);
  const int x3 = TruncInt(z * w * c + x2), y3 = TruncInt(z * w * s + y2);
  const int colBegin = std::max(std::min({x0, x1, x2, x3}), 0);
  const int colEnd = std::min(std::max({x0, x1, x2, x3}), board.Width());
  const int rowBegin = std::max(std::min({y0, y1, y2, y3}), 0);
  const int rowEnd = std::min(std::max({y0, y1, y2, y3}), board.Height());
  if (colBegin >= colEnd || rowBegin >= rowEnd) return;
  // Pixels may be read only where the source rectangle and the sheet overlap; right and bottom are
  // exclusive.
  const int64_t left = std::max(sourceRect.Left, 0), right = std::min(sourceRect.Right, sheet.Width());
  const int64_t top = std::max(sourceRect.Top, 0), bottom = std::min(sourceRect.Bottom, sheet.Height());
  if (left >= right || top >= bottom) return;
  const int n = colEnd - colBegin;
  // Over n columns the steps add up to at most 2^61, and a row starts within 2^60, so u and v
  // cannot overflow 64 bits.
  const long double stepLimit = std::min<long double>(1LL << 40, static_cast<long double>(1LL << 61) / n);
  // Source positions are fixed point with 16 fraction bits. At angle 0 and zoom 2, du is 65536 / 2
  // = 32768, half a source pixel per board column.
  const int64_t du = Trunc64(c * 65536 / z, stepLimit);
  const int64_t dv = Trunc64(-s * 65536 / z, stepLimit);
  const long double fx = colBegin - static_cast<long double>(x);
  const ink::Ink ink(sheet);
  for (int row = rowBegin; row < rowEnd; ++row) {
    const long double fy = row - static_cast<long double>(y);
    // Each row starts from the exact real position, so the error of the truncated steps does not
    // build up from row to row.
    int64_t u = Trunc64(((fx * c + fy * s) / z + anchorX + sourceRect.Left) * 65536, 1LL << 60);
    int64_t v = Trunc64(((-fx * s + fy * c) / z + anchorY + sourceRect.Top) * 65536, 1LL << 60);
    for (int col = colBegin; col < colEnd; ++col, u += du, v += dv) {
      // The shift rounds down, so a u of -1 gives column -1 and is rejected; dividing by 65536
      // would give column 0.
      const int64_t su = u >> 16, sv = v >> 16;
      if (su >= left && su < right && sv >= top && sv < bottom)
        Put(ink, board.Row(row) + col, sheet.Row(static_cast<int>(sv))[su]);
    }
  }
}

void WaveDraw(TNimbraBoard& board, int centreX, int centreY, TNimbraSheet& sheet, const TRect& sourceRect,
              double halfWidth, double halfHeight, int amplitude, int period, int phase, double zoom) {
  // The period is a divisor below, so zero and negative values draw nothing.
  if (period <= 0) return;
  Prepare(board, sheet);
  const int64_t halfW = TruncInt(static_cast<long double>(halfWidth) * zoom);
  const int64_t halfH = TruncInt(static_cast<long double>(halfHeight) * zoom);
  const int64_t left = int64_t{centreX} - halfW, top = int64_t{centreY} - halfH;
  const int64_t right = int64_t{centreX} + halfW, bottom = int64_t{centreY} + halfH;
  // The drawn size comes from the source rectangle, but the edges come from the half sizes. The
  // two may differ, which is why row and column are capped below.
  const int64_t destWidth = TruncInt(static_cast<long double>(zoom) * sourceRect.Width());
  const int64_t destHeight = TruncInt(static_cast<long double>(zoom) * sourceRect.Height());
  const int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
  if (right <= left || bottom <= top || sw <= 0 || sh <= 0 || destWidth <= 0 || destHeight <= 0) return;
  scale::SpanPair sy{sourceRect.Top, sh, top, destHeight};
  if (!scale::CutSpan(sy, sheet.Height())) return;
  scale::SpanPair dy{sy.q, sy.m, sy.p, sy.n};
  if (!scale::CutSpan(dy, board.Height())) return;
  const int64_t srcTop = dy.q, srcHeight = dy.m, dstTop = dy.p, dstHeight = dy.n;
  if (srcHeight <= 0 || dstHeight <= 0) return;
  const ink::Ink ink(sheet);
  const int64_t lastSourceRow = srcTop + srcHeight - 1;
  for (int64_t j = 0; j < dstHeight; ++j) {
    const int64_t y = dstTop + j;
    // With 21 source rows and a half height of 10 at zoom 1, the last board row maps to 21 * 20 /
    // 20 = 21, one too far; the minimum brings it back to 20.
    const int64_t sourceRow = std::min(sourceRect.Top + sh * (y - top) / (bottom - top), lastSourceRow);
    if (sourceRow < 0 || sourceRow >= sheet.Height()) continue;
    // One full wave spans `period` source rows, whatever the zoom. With srcHeight 32, dstHeight 64
    // and period 16, j = 16 gives 2048 / 16 = 128, half a wave.
    const int64_t step = (srcHeight * j * 256 / dstHeight) / period;
    // % keeps the sign of a negative phase, so 256 is added before the second %: -10 becomes 246.
    const int angle = static_cast<int>(((int64_t{phase} + step) % 256 + 256) % 256);
    const int64_t shift = TruncInt(static_cast<long double>(zoom) * amplitude * Sine256[static_cast<size_t>(angle)]);
    for (int64_t i = 0; i < destWidth; ++i) {
      const int64_t x = left + shift + i;
      const int64_t column = sourceRect.Left + std::min(sw - 1, sw * i / (2 * halfW));
      // Every row has its own shift, so the columns are not cut in advance and each pixel is
      // checked here.
      if (x < 0 || x >= board.Width() || column < 0 || column >= sheet.Width()) continue;
      Put(ink, board.Row(static_cast<int>(y)) + x, sheet.Row(static_cast<int>(sourceRow))[column]);
    }
  }
}

}  // namespace qav::reference
