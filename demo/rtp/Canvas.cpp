// Palette, drawing helpers and the picture writer of the asset generators.
#include "demo/rtp/Canvas.h"

#include <algorithm>
#include <stdexcept>

#include "demo/rtp/ImageFile.h"

namespace qav::demo {

// Pictures are painted as one-byte palette indices: a Palette turns a colour into a number, the
// Canvas helpers store that number per pixel, and SaveCanvas hands both to the image writer.
// Shapes reach the pixels through Set, which drops points outside the picture, while Get answers 0
// there, so callers may draw past the edges. A Canvas keeps only a pointer to its Palette, which
// must outlive it; colours may still be added until the picture is saved.
Palette::Palette(Rgb transparent) { colours_[0] = transparent; }

uint8_t Palette::operator()(uint8_t r, uint8_t g, uint8_t b) {
  // The search starts at 1, so asking for the transparent colour itself yields an opaque index,
  // not 0.
  for (int i = 1; i < count_; ++i) {
    if (colours_[i].R == r && colours_[i].G == g && colours_[i].B == b) return static_cast<uint8_t>(i);
  }
  // Tested only after the search, so a full palette still resolves colours it already holds.
  if (count_ >= 256) throw std::runtime_error("palette full");
  colours_[count_] = {r, g, b};
  return static_cast<uint8_t>(count_++);
}

std::vector<uint8_t> Palette::Ramp(Rgb base, int steps, int spread) {
  std::vector<uint8_t> out;
  for (int i = 0; i < steps; ++i) {
    // Offsets run from -spread to +spread: 5 steps with spread 40 give -40, -20, 0, 20, 40. A
    // single step would divide by zero, so it takes the plain base colour.
    int d = steps == 1 ? 0 : (i * 2 - (steps - 1)) * spread / (steps - 1);
    auto ch = [d](int v) { return static_cast<uint8_t>(std::clamp(v + d, 0, 255)); };
    out.push_back((*this)(ch(base.R), ch(base.G), ch(base.B)));
  }
  return out;
}

Canvas::Canvas(int width, int height, Palette& palette)
    : width_(width), height_(height), palette_(&palette),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

uint8_t Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::Set(int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void Canvas::Under(int x, int y, uint8_t c) {
  if (Get(x, y) == 0) Set(x, y, c);
}

void Canvas::Fill(int x, int y, int w, int h, uint8_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::Frame(int x, int y, int w, int h, uint8_t c) {
  Fill(x, y, w, 1, c);
  Fill(x, y + h - 1, w, 1, c);
  Fill(x, y, 1, h, c);
  Fill(x + w - 1, y, 1, h, c);
}

// Bresenham's algorithm with both end points painted: (0,0) to (3,1) sets (0,0), (1,0), (2,1),
// (3,1).
void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Canvas::Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i) {
      // Inside test with a half-pixel allowance so small discs look round.
      double u = (i) / (rx + 0.5), v = (j) / (ry + 0.5);
      // For radius 2, offset (2,1) sums to 0.8 and is painted, while (2,2) sums to 1.28, so the
      // corners stay empty.
      if (u * u + v * v <= 1.0) Set(cx + i, cy + j, c);
    }
}

void Canvas::Recolour(int x, int y, int w, int h, uint8_t from, uint8_t to) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (Get(i, j) == from && i >= 0 && j >= 0 && i < width_ && j < height_) Set(i, j, to);
}

void Canvas::Art(int x, int y, const std::vector<std::string>& rows, const std::string& keys,
                 const std::vector<uint8_t>& colours, bool mirror) {
  for (size_t j = 0; j < rows.size(); ++j) {
    const std::string& row = rows[j];
    for (size_t i = 0; i < row.size(); ++i) {
      size_t k = keys.find(row[i]);
      if (row[i] == '.' || row[i] == ' ' || k == std::string::npos || k >= colours.size()) continue;
      // Mirroring uses the row's own length, so rows of unequal length flip about different
      // centres.
      int px = mirror ? x + static_cast<int>(row.size() - 1 - i) : x + static_cast<int>(i);
      Set(px, y + static_cast<int>(j), colours[k]);
    }
  }
}

void Canvas::Blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, bool masked, bool mirror) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      uint8_t c = src.Get(sx + (mirror ? w - 1 - i : i), sy + j);
      if (masked && c == 0) continue;
      Set(dx + i, dy + j, c);
    }
}

// Marks empty pixels that touch a painted one above, below, left or right; diagonals and pixels
// outside the rectangle do not count. Pixels of colour c are not treated as painted, so a second
// pass with the same arguments adds nothing.
void Canvas::Outline(int x, int y, int w, int h, uint8_t c) {
  std::vector<std::pair<int, int>> marks;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      if (Get(i, j) != 0) continue;
      auto in = [&](int a, int b) { return a >= x && b >= y && a < x + w && b < y + h && Get(a, b) != 0 && Get(a, b) != c; };
      if (in(i - 1, j) || in(i + 1, j) || in(i, j - 1) || in(i, j + 1)) marks.emplace_back(i, j);
    }
  for (auto [i, j] : marks) Set(i, j, c);
}

void SaveCanvas(const Canvas& canvas, const std::string& path) {
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 256; ++i) {
    const Rgb& c = canvas.Pal().Colours()[static_cast<size_t>(i)];
    palette[static_cast<size_t>(i) * 3] = c.R;
    palette[static_cast<size_t>(i) * 3 + 1] = c.G;
    palette[static_cast<size_t>(i) * 3 + 2] = c.B;
  }
  WriteIndexedImage(canvas.Width(), canvas.Height(), palette, canvas.Pixels(), path);
}

}  // namespace qav::demo
