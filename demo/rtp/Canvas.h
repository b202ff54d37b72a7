// An indexed picture being painted by the asset generators, with its palette and drawing helpers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qav::demo {

struct Rgb {
  uint8_t R = 0, G = 0, B = 0;
};

// A palette that hands out indices for colours; index 0 is the transparent colour.
class Palette {
public:
  explicit Palette(Rgb transparent = {255, 0, 255});
  // Index of the colour, added at the next free slot when new (throws when full).
  uint8_t operator()(uint8_t r, uint8_t g, uint8_t b);
  uint8_t operator()(Rgb c) { return (*this)(c.R, c.G, c.B); }
  // A ramp of `steps` colours from dark to light around a base colour.
  std::vector<uint8_t> Ramp(Rgb base, int steps, int spread = 40);
  const std::array<Rgb, 256>& Colours() const { return colours_; }
  int Count() const { return count_; }

private:
  std::array<Rgb, 256> colours_{};
  int count_ = 1;
};

// An 8-bit picture. Drawing outside the picture is clipped; index 0 is transparent.
class Canvas {
public:
  Canvas(int width, int height, Palette& palette);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Palette& Pal() { return *palette_; }
  const Palette& Pal() const { return *palette_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  uint8_t Get(int x, int y) const;
  void Set(int x, int y, uint8_t c);
  // Sets a pixel only where nothing is painted yet.
  void Under(int x, int y, uint8_t c);
  void Fill(int x, int y, int w, int h, uint8_t c);
  void Frame(int x, int y, int w, int h, uint8_t c);
  void Line(int x0, int y0, int x1, int y1, uint8_t c);
  void Ellipse(int cx, int cy, int rx, int ry, uint8_t c);  // filled
  void Disc(int cx, int cy, int r, uint8_t c) { Ellipse(cx, cy, r, r, c); }
  // Replaces colour `from` by `to` inside a rectangle.
  void Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to);
  // Paints a text-art grid: each character of a row picks a colour from `keys`
  // (keys[i] -> colours[i]); '.' and ' ' are left alone.
  void Art(int x, int y, const std::vector<std::string>& rows, const std::string& keys,
           const std::vector<uint8_t>& colours, bool mirror = false);
  // Copies a rectangle of another canvas (same palette) here; index 0 is skipped when `masked`.
  void Blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, bool masked = false,
            bool mirror = false);
  // Draws a dark outline (colour c) around every painted pixel inside the rectangle.
  void Outline(int x, int y, int w, int h, uint8_t c);

private:
  int width_, height_;
  Palette* palette_;
  std::vector<uint8_t> pixels_;
};

// Writes the picture as PNG or XYZ, chosen by the extension of `path`.
void SaveCanvas(const Canvas& canvas, const std::string& path);

// A small hash for placing texture details at fixed, regular-looking spots.
inline uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed = 0) {
  uint32_t h = a * 374761393u + b * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

}  // namespace qav::demo
