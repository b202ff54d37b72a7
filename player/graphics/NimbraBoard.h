// TNimbraBoard: a 16-bit 5-6-5 drawing surface with a brightness, onto which sheets are drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "player/graphics/NimbraSheet.h"
#include "player/graphics/NimbraTypes.h"

namespace qav {

// A 32-bit XRGB8888 pixel buffer owned by someone else (a display texture, a screenshot).
struct PixelTarget32 {
  uint32_t* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int PitchPixels = 0;  // distance from one row to the next, in pixels
};

// 5-6-5 to XRGB8888, each channel widened by repeating its top bits (31 -> 255, 63 -> 255).
constexpr uint32_t Color565To8888(uint16_t c) {
  const uint32_t r = c >> 11, g = (c >> 5) & 63, b = c & 31;
  return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}
void Convert565To8888(std::span<const uint16_t> source, uint32_t* dest);

// Allocates on 64-byte boundaries: the rows of a board whose rows are whole cache lines (320
// pixels wide) each start one, so vector stores from column 0 do not straddle two lines.
template <class T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
  friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

class TNimbraBoard {
public:
  TNimbraBoard() = default;
  TNimbraBoard(int width, int height) { SetSize(width, height); }

  // 0 black .. 100 normal .. 200 white; applied to sheets drawn onto this board and to FillColor.
  int Brightness = 100;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return width_ * 2; }  // bytes from one row to the next
  TRect BoundsRect() const { return TRect{0, 0, width_, height_}; }
  uint16_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const uint16_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  std::span<uint16_t> Pixels() { return pixels_; }
  std::span<const uint16_t> Pixels() const { return pixels_; }

  // Unchanged size: only clears. Otherwise reallocates (negative sizes count as 0) and clears.
  void SetSize(int width, int height);
  // Every pixel 0 (black).
  void ClearBoard();
  // Fills the rectangle (clipped) with an 8-bit-per-channel colour after brightness.
  void FillColor(const TRect& rect, TNimbraRgb colour);
  void FillColor(const TRect& rect, int red, int green, int blue);
  // Scales the whole board (nearest neighbour) into `dest` of a 32-bit target, clipped to it.
  void StretchTo(const PixelTarget32& target, const TRect& dest) const;

  // Opaque copy of a rectangle of another board (or this one) to (x, y), clipped; no
  // brightness, no transparency.
  void CopyBoard(int x, int y, const TNimbraBoard& source, const TRect& sourceRect);

  // The sheet drawings below honour the sheet's Transparent and Opacity, and first hand
  // this board's Brightness to the sheet (rebuilding its colours when it differs).
  // Draws a sheet rectangle with its top-left at (x, y).
  void Draw(int x, int y, TNimbraSheet& sheet, const TRect& sourceRect);
  // Draws indices of `pixels` as Draw does, but through the colour table, transparency and
  // opacity of `colours` (a layer composed from that sheet's tiles).
  void DrawThrough(int x, int y, const TNimbraSheet& pixels, const TRect& sourceRect, TNimbraSheet& colours);
  // Draws a sheet rectangle scaled into a destination rectangle.
  void StretchDraw(const TRect& dest, TNimbraSheet& sheet, const TRect& sourceRect);
  // Draws scaled by `zoom` about a centre; callers pass half the source size as halfWidth, halfHeight.
  void ZoomDraw(double centreX, double centreY, TNimbraSheet& sheet, const TRect& sourceRect, double halfWidth,
                double halfHeight, double zoom);
  // Draws rotated by a byte angle (256 steps per turn, clockwise on screen) and scaled;
  // the anchor (measured from the source rectangle's top-left) lands on (x, y).
  void RotateDraw(double x, double y, TNimbraSheet& sheet, const TRect& sourceRect, double anchorX, double anchorY,
                  int angle, double zoom);
  // Draws scaled about a centre with every row shifted sideways by a sine wave.
  void WaveDraw(int centreX, int centreY, TNimbraSheet& sheet, const TRect& sourceRect, double halfWidth,
                double halfHeight, int amplitude, int period, int phase, double zoom);

private:
  void PrepareSheet(TNimbraSheet& sheet) const;
  // Writes n gathered palette indices of `sheet` to dst with its transparency and opacity.
  static void DrawIndexRow(uint16_t* dst, const uint8_t* indices, int n, const TNimbraSheet& sheet);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint16_t, CacheLineAllocator<uint16_t>> pixels_;
};

// dest = (weightA a + weightB b) div 256 per 5-6-5 channel over the area the three boards
// share; weights 0..257 with weightA + weightB <= 257 (a cross-fade).
void MixBoards(TNimbraBoard& dest, const TNimbraBoard& a, const TNimbraBoard& b, int weightA, int weightB);

// The board as a 24-bit picture (screenshots, reference pictures).
NimbraBitmap BoardToBitmap(const TNimbraBoard& board);

}  // namespace qav
