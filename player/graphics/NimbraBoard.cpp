// Boards: size, clear, fill, copies, plain sheet drawing and presenting.
#include "player/graphics/NimbraBoard.h"

#include <algorithm>
#include <cstring>

#include "player/graphics/NimbraClip.h"
#include "player/graphics/NimbraInk.h"
#include "player/graphics/NimbraSimd.h"

namespace qav {

// Keeps a 16-bit drawing surface and moves pixels into, between and out of such surfaces. Drawing
// clips the rectangle first, then brings the sheet's colour table to the board's brightness, or
// the reverse, and writes rows through the fast block routines, with a per-pixel path for what
// those decline. Finished boards are scaled to a 32-bit target, mixed, or turned into a 24-bit
// bitmap. The row and block routines get bare pointers, so clipping has to come before them.
void Convert565To8888(std::span<const uint16_t> source, uint32_t* dest) {
  simd::Convert565To8888(source.data(), dest, source.size());
}

// The board is all zero afterwards, whether or not the size changed. A new size may move the
// storage, so row pointers taken earlier must not be kept. Negative sizes count as 0.
void TNimbraBoard::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != width_ || height != height_) {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    width_ = width;
    height_ = height;
    return;
  }
  ClearBoard();
}

void TNimbraBoard::ClearBoard() {
  if (!pixels_.empty()) std::memset(pixels_.data(), 0, pixels_.size() * sizeof(uint16_t));
}

void TNimbraBoard::FillColor(const TRect& rect, int red, int green, int blue) {
  const int b = std::clamp(Brightness, 0, 200);
  // Brightness 100 leaves a channel alone, lower values scale it towards 0 and higher ones towards
  // 255. A channel of 100 becomes 50 at brightness 50 and 177 at 150.
  auto bright = [b](int v) {
    v = std::clamp(v, 0, 255);
    if (b < 100) return v * b / 100;
    if (b > 100) return v + (b - 100) * (255 - v) / 100;
    return v;
  };
  const uint16_t c = Rgb888To565(bright(red), bright(green), bright(blue));
  const int left = std::max(rect.Left, 0), right = std::min(rect.Right, width_);
  if (left >= right) return;
  for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y)
    simd::Fill16(Row(y) + left, static_cast<size_t>(right - left), c);
}

void TNimbraBoard::FillColor(const TRect& rect, TNimbraRgb colour) {
  FillColor(rect, colour.Red, colour.Green, colour.Blue);
}

void TNimbraBoard::StretchTo(const PixelTarget32& target, const TRect& dest) const {
  const int dw = dest.Width(), dh = dest.Height();
  // Also keeps the divisions by the target width and height below from dividing by zero.
  if (dw <= 0 || dh <= 0 || width_ == 0 || height_ == 0 || target.Pixels == nullptr) return;
  const int x0 = std::max(dest.Left, 0), x1 = std::min(dest.Right, target.Width);
  const int y0 = std::max(dest.Top, 0), y1 = std::min(dest.Bottom, target.Height);
  if (x0 >= x1 || y0 >= y1) return;
  const bool sameWidth = dw == width_;
  std::vector<int> columns;
  // The column mapping is the same for each row, so it is worked out once. Offsets count from the
  // unclipped left edge, so cutting off part of the target does not shift the picture. Stretching
  // 320 pixels to 640 takes offset 5 from column 2.
  if (!sameWidth) {
    columns.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
      columns[static_cast<size_t>(x - x0)] = static_cast<int>(int64_t{x - dest.Left} * width_ / dw);
  }
  for (int y = y0; y < y1; ++y) {
    // Rows are picked in the same way even when the widths match, so the height can still be
    // scaled.
    const uint16_t* src = Row(static_cast<int>(int64_t{y - dest.Top} * height_ / dh));
    uint32_t* dst = target.Pixels + static_cast<ptrdiff_t>(y) * target.PitchPixels;
    if (sameWidth) {
      Convert565To8888(std::span<const uint16_t>(src + (x0 - dest.Left), static_cast<size_t>(x1 - x0)), dst + x0);
    } else {
      for (int x = x0; x < x1; ++x) dst[x] = Color565To8888(src[columns[static_cast<size_t>(x - x0)]]);
    }
  }
}

void TNimbraBoard::CopyBoard(int x, int y, const TNimbraBoard& source, const TRect& sourceRect) {
  const ClippedCopy c = ClipCopy(sourceRect.Left, sourceRect.Top, x, y, sourceRect.Width(), sourceRect.Height(),
                                 source.width_, source.height_, width_, height_);
  if (c.Empty()) return;
  const size_t bytes = static_cast<size_t>(c.w) * sizeof(uint16_t);
  // Copying within one board downwards must run bottom-up so rows are read before they are overwritten.
  if (&source == this && c.dy > c.sy) {
    // memmove is needed as well as the row order, because a sideways copy within one row overlaps
    // itself.
    for (int r = c.h - 1; r >= 0; --r) std::memmove(Row(c.dy + r) + c.dx, source.Row(c.sy + r) + c.sx, bytes);
  } else {
    for (int r = 0; r < c.h; ++r) std::memmove(Row(c.dy + r) + c.dx, source.Row(c.sy + r) + c.sx, bytes);
  }
}

// Has to run before the sheet's colours are used. The sheet remembers the brightness its table was
// built for, so drawing it in turn on boards of different brightness rebuilds the table each time.
void TNimbraBoard::PrepareSheet(TNimbraSheet& sheet) const {
  if (sheet.Brightness != Brightness) {
    sheet.Brightness = Brightness;
    sheet.RebuildColors();
  }
}

// Draws a single row without clipping or preparing the sheet: the caller must make sure that n
// pixels fit and that the colours are already up to date.
void TNimbraBoard::DrawIndexRow(uint16_t* dst, const uint8_t* indices, int n, const TNimbraSheet& sheet) {
  if (simd::DrawBlock(dst, 0, indices, 0, n, 1, sheet.Colors.data(), sheet.Transparent,
                      std::clamp(sheet.Opacity, 0, 255)))
    return;
  const ink::Ink ink(sheet);
  ink::Dispatch(ink, [&](auto mode) { ink::PutSpan<decltype(mode)::value>(ink, dst, indices, n); });
}

void TNimbraBoard::Draw(int x, int y, TNimbraSheet& sheet, const TRect& sourceRect) {
  DrawThrough(x, y, sheet, sourceRect, sheet);
}

// Takes the indices from one sheet and the colours, transparent index and opacity from another;
// Draw passes the same sheet for both. Only the colour sheet is prepared, as the other's table is
// not used.
void TNimbraBoard::DrawThrough(int x, int y, const TNimbraSheet& pixels, const TRect& sourceRect, TNimbraSheet& colours) {
  PrepareSheet(colours);
  const ClippedCopy c = ClipCopy(sourceRect.Left, sourceRect.Top, x, y, sourceRect.Width(), sourceRect.Height(),
                                 pixels.Width(), pixels.Height(), width_, height_);
  if (c.Empty()) return;
  const int opacity = std::clamp(colours.Opacity, 0, 255);
  const uint8_t* indices = pixels.Row(c.sy) + c.sx;
  // The plain level stays the reference: it always looks every pixel up.
  if (simd::ActiveLevel() != simd::Level::Plain) {
    // Gets the sheet's pixels already turned into colours, if available; a null result falls
    // through to the lookup per pixel. The indices are still passed along beside them, together
    // with the transparent index.
    if (const uint16_t* translated = pixels.Translated(colours.Colors, static_cast<size_t>(c.w) * c.h)) {
      const uint16_t* src = translated + static_cast<size_t>(c.sy) * static_cast<size_t>(pixels.Width()) + c.sx;
      simd::DrawColors(Row(c.dy) + c.dx, width_, src, indices, pixels.Width(), c.w, c.h, colours.Transparent,
                       opacity);
      return;
    }
  }
  if (simd::DrawBlock(Row(c.dy) + c.dx, width_, indices, pixels.Width(), c.w, c.h, colours.Colors.data(),
                      colours.Transparent, opacity))
    return;
  const ink::Ink ink(colours);
  // The mode is chosen once for the whole block and reaches PutSpan as a compile-time constant, so
  // the choice is not repeated per row.
  ink::Dispatch(ink, [&](auto mode) {
    for (int r = 0; r < c.h; ++r)
      ink::PutSpan<decltype(mode)::value>(ink, Row(c.dy + r) + c.dx, pixels.Row(c.sy + r) + c.sx, c.w);
  });
}

// Works on the top left area that all three boards share; the rest of the destination keeps its
// pixels.
void MixBoards(TNimbraBoard& dest, const TNimbraBoard& a, const TNimbraBoard& b, int weightA, int weightB) {
  const int w = std::min({dest.Width(), a.Width(), b.Width()});
  const int h = std::min({dest.Height(), a.Height(), b.Height()});
  for (int y = 0; y < h; ++y) simd::Mix565(dest.Row(y), a.Row(y), b.Row(y), static_cast<size_t>(std::max(w, 0)), weightA, weightB);
}

NimbraBitmap BoardToBitmap(const TNimbraBoard& board) {
  NimbraBitmap bitmap;
  // Throws if the board has more pixels than the image limit in force.
  bitmap.Resize(board.Width(), board.Height(), 24, "Invalid screenshot size");
  for (int y = 0; y < board.Height(); ++y) {
    const uint16_t* src = board.Row(y);
    uint8_t* dst = bitmap.Row(y);
    for (int x = 0; x < board.Width(); ++x) {
      const uint32_t c = Color565To8888(src[x]);
      // The lowest byte goes first because 24-bit bitmaps keep blue, green, red.
      dst[3 * x] = static_cast<uint8_t>(c);
      dst[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      dst[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return bitmap;
}

}  // namespace qav
