// Chipset layout: where each water piece, animated frame, autotile block and single tile is painted.
#include "demo/rtp/ChipSetPainter.h"

#include <cmath>

namespace qav::demo {
namespace {

// Turns piece numbers into pixel blocks of the chipset and paints them from textures and palette
// indices. Water and Terrain work alike: a test marks the pixels outside a shape, which take the
// surrounding texture, and inside pixels with an outside neighbour get foam or a rim. For kinds in
// range the fixed blocks do not overlap, so the methods can run in any order.
constexpr int kEdge = 3;  // width of the border strip of water and terrain pieces

// Outside test of the 48 x 48 patch of a terrain autotile (rounded outer corners).
bool PatchOutside(int px, int py, int size) {
  if (px < kEdge || py < kEdge || px >= size - kEdge || py >= size - kEdge) return true;
  const int r = 3;
  // Corners are rounded about a centre at 6 or 41 (for size 48); -1 means the pixel is not near
  // that side. Pixel (3, 3) has squared distance 18, above 3.3 squared = 10.89, so it is outside;
  // (4, 4) with 8 is inside.
  int cx = px < kEdge + r ? kEdge + r : (px >= size - kEdge - r ? size - kEdge - r - 1 : -1);
  int cy = py < kEdge + r ? kEdge + r : (py >= size - kEdge - r ? size - kEdge - r - 1 : -1);
  if (cx < 0 || cy < 0) return false;
  double dx = px - cx, dy = py - cy;
  return dx * dx + dy * dy > (r + 0.3) * (r + 0.3);
}

// Outside test of a 16 x 16 inner-corner block: small notches at the four corners.
bool NotchOutside(int px, int py) {
  // Folding lets one test serve all four corners: 15 becomes 0. Each notch is a 4 x 4 square
  // without its innermost pixel (3, 3).
  int x = px < 8 ? px : 15 - px, y = py < 8 ? py : 15 - py;
  return (x < kEdge && y < kEdge + 1) || (x < kEdge + 1 && y < kEdge);
}

}  // namespace

void ChipSetPainter::Tile(int x, int y, const Texture& t) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) c_.Set(x + i, y + j, t(i, j));
}

void ChipSetPainter::Water(int kind, const WaterLook& w) {
  for (int frame = 0; frame < 3; ++frame) {
    int ox = kind * 48 + frame * 16;
    // Waves: short light dashes that drift one step per frame.
    auto wave = [&](int x, int y) -> uint8_t {
      // The dash at lx 2 to 5 covers x 2 to 5 in frame 0 and x 0 to 3 in frame 1, so it moves
      // left; the mask wraps it round the tile.
      int lx = (x + frame * 2) & 15, ly = y & 15;
      if ((ly == 3 && lx >= 2 && lx <= 5) || (ly == 11 && lx >= 9 && lx <= 12)) return w.Light;
      if ((ly == 4 && lx >= 3 && lx <= 4) || (ly == 12 && lx >= 10 && lx <= 11)) return w.Dark;
      return w.Body;
    };
    auto piece = [&](int by, const std::function<bool(int, int)>& outside) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          uint8_t col;
          if (outside(i, j)) {
            col = w.Shore(i, j);
          } else {
            bool nearEdge = outside(i - 1, j) || outside(i + 1, j) || outside(i, j - 1) || outside(i, j + 1);
            bool foam = (i + j + frame) % 3 != 0;
            col = nearEdge ? (foam ? w.Foam : w.Rim) : wave(i, j);
          }
          c_.Set(ox + i, by + j, col);
        }
    };
    auto inBox = [](int i, int j) { return i >= 0 && j >= 0 && i < 16 && j < 16; };
    // Packs the four 8 x 8 corners of the 48 x 48 patch into one block: i = 7 stays 7, i = 8
    // becomes 40.
    piece(0, [&](int i, int j) { return inBox(i, j) && PatchOutside(i + (i >= 8 ? 32 : 0), j + (j >= 8 ? 32 : 0), 48); });
    piece(16, [&](int i, int j) { return inBox(i, j) && (i < kEdge || i >= 16 - kEdge); });
    piece(32, [&](int i, int j) { return inBox(i, j) && (j < kEdge || j >= 16 - kEdge); });
    piece(48, [&](int i, int j) { return inBox(i, j) && NotchOutside(i, j); });
    if (kind == 0) {
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
          c_.Set(frame * 16 + i, 64 + j, wave(i, j));
          // Deep corners: a darker pool toward each corner.
          int x = i < 8 ? i : 15 - i, y = j < 8 ? j : 15 - j;
          c_.Set(frame * 16 + i, 80 + j, x + y < 6 ? w.Dark : wave(i, j));
        }
    }
  }
}

void ChipSetPainter::DeepWater(const WaterLook& w) {
  for (int frame = 0; frame < 3; ++frame)
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        // Subtracting the frame makes these dashes drift right, against those in Water: x 3 to 7,
        // then 5 to 9.
        int lx = (i + 16 - frame * 2) & 15;
        uint8_t body = ((j == 5 && lx >= 3 && lx <= 7) || (j == 13 && lx >= 10 && lx <= 13)) ? w.Light : w.Dark;
        c_.Set(frame * 16 + i, 112 + j, body);
        int x = i < 8 ? i : 15 - i, y = j < 8 ? j : 15 - j;
        c_.Set(frame * 16 + i, 96 + j, x + y < 6 ? w.Body : body);
      }
}

void ChipSetPainter::Animated(int kind, const std::function<void(Canvas&, int, int, int)>& paint) {
  for (int frame = 0; frame < 4; ++frame) paint(c_, 48 + kind * 16, 64 + frame * 16, frame);
}

void ChipSetPainter::Terrain(int kind, const Texture& inner, const Texture& outer, uint8_t rim) {
  static const int kOrigins[12][2] = {{0, 16}, {6, 16}, {0, 24}, {6, 24}, {12, 0}, {18, 0},
                                      {12, 8}, {18, 8}, {12, 16}, {18, 16}, {12, 24}, {18, 24}};
  // The table counts in 8-pixel units and is indexed directly, so kind must be 0 to 11. Each entry
  // starts an area 48 wide and 64 high; kind 5 starts at (144, 0).
  int ox = kOrigins[kind][0] * 8, oy = kOrigins[kind][1] * 8;
  auto paint = [&](int bx, int by, int w, int h, const std::function<bool(int, int)>& outside) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        uint8_t col;
        if (outside(i, j)) {
          col = outer(i, j);
        } else {
          bool edge = rim != 0 && (outside(i - 1, j) || outside(i + 1, j) || outside(i, j - 1) || outside(i, j + 1));
          col = edge ? rim : inner(i, j);
        }
        c_.Set(bx + i, by + j, col);
      }
  };
  paint(ox, oy, 16, 16, [](int, int) { return false; });          // the tile as a whole
  paint(ox + 16, oy, 16, 16, [](int, int) { return true; });       // what it lies on
  paint(ox + 32, oy, 16, 16, [](int i, int j) { return i >= 0 && j >= 0 && i < 16 && j < 16 && NotchOutside(i, j); });
  paint(ox, oy + 16, 48, 48, [](int i, int j) { return i < 0 || j < 0 || i >= 48 || j >= 48 || PatchOutside(i, j, 48); });
}

void ChipSetPainter::LowerOrigin(int n, int& x, int& y) {
  // Six tiles per row and 16 rows per column block: tile 100 lands at (352, 0). Numbers from 144
  // on would run into the upper tiles.
  x = (24 + (n / 96) * 12 + (n % 6) * 2) * 8;
  y = ((n % 96) / 6) * 2 * 8;
}

void ChipSetPainter::UpperOrigin(int n, int& x, int& y) {
  // Adding 48 skips eight rows, since upper tiles start halfway down: tile 0 is at (288, 128),
  // tile 48 at (384, 0). As 48 is a multiple of 6, n % 6 still gives the column.
  int m = n + 48;
  x = (36 + (m / 96) * 12 + (n % 6) * 2) * 8;
  y = ((m % 96) / 6) * 2 * 8;
}

}  // namespace qav::demo
