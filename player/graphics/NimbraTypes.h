// Small value types shared by the graphics library: rectangles, RGB entries, 5-6-5 packing.
#pragma once
#include <algorithm>
#include <cstdint>

namespace qav {

// A rectangle with exclusive right and bottom edges (width = Right - Left).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// TRect from position and size.
constexpr TRect RectXYWH(int x, int y, int w, int h) { return TRect{x, y, x + w, y + h}; }

// One palette entry, 8 bits per channel.
struct TNimbraRgb {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  friend constexpr bool operator==(const TNimbraRgb&, const TNimbraRgb&) = default;
};

// 5-6-5 packing: red and blue 0..31, green 0..63. Channels are clamped so that
// an out-of-range value can never spill into its neighbour.
constexpr uint16_t Pack565(int r, int g, int b) {
  r = std::clamp(r, 0, 31);
  g = std::clamp(g, 0, 63);
  b = std::clamp(b, 0, 31);
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// Reduction of an 8-bit-per-channel colour to 5-6-5.
constexpr uint16_t Rgb888To565(int r, int g, int b) {
  return Pack565(std::clamp(r, 0, 255) >> 3, std::clamp(g, 0, 255) >> 2, std::clamp(b, 0, 255) >> 3);
}

constexpr int Red565(uint16_t c) { return c >> 11; }
constexpr int Green565(uint16_t c) { return (c >> 5) & 63; }
constexpr int Blue565(uint16_t c) { return c & 31; }

}  // namespace qav
