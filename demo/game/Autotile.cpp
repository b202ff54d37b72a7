// Chooses the edge variant of water and terrain autotiles from the neighbouring cells, as the editor does.
#include "demo/game/Autotile.h"

#include <array>
#include <stdexcept>

namespace qav::demo {
namespace {

using Quarter = std::array<int, 2>;
using Row = std::array<Quarter, 4>;  // top-left, top-right, bottom-left, bottom-right

// Source quarters (8-pixel units) of every edge variant of the chipset layout.
const Row kWater[50] = {
    {{{0, 8}, {1, 8}, {0, 9}, {1, 9}}},
    {{{0, 6}, {1, 8}, {0, 9}, {1, 9}}},
    {{{0, 8}, {1, 6}, {0, 9}, {1, 9}}},
    {{{0, 6}, {1, 6}, {0, 9}, {1, 9}}},
    {{{0, 8}, {1, 8}, {0, 9}, {1, 7}}},
    {{{0, 6}, {1, 8}, {0, 9}, {1, 7}}},
    {{{0, 8}, {1, 6}, {0, 9}, {1, 7}}},
    {{{0, 6}, {1, 6}, {0, 9}, {1, 7}}},
    {{{0, 8}, {1, 8}, {0, 7}, {1, 9}}},
    {{{0, 6}, {1, 8}, {0, 7}, {1, 9}}},
    {{{0, 8}, {1, 6}, {0, 7}, {1, 9}}},
    {{{0, 6}, {1, 6}, {0, 7}, {1, 9}}},
    {{{0, 8}, {1, 8}, {0, 7}, {1, 7}}},
    {{{0, 6}, {1, 8}, {0, 7}, {1, 7}}},
    {{{0, 8}, {1, 6}, {0, 7}, {1, 7}}},
    {{{0, 6}, {1, 6}, {0, 7}, {1, 7}}},
    {{{0, 2}, {1, 8}, {0, 3}, {1, 9}}},
    {{{0, 2}, {1, 6}, {0, 3}, {1, 9}}},
    {{{0, 2}, {1, 8}, {0, 3}, {1, 7}}},
    {{{0, 2}, {1, 6}, {0, 3}, {1, 7}}},
    {{{0, 4}, {1, 4}, {0, 9}, {1, 9}}},
    {{{0, 4}, {1, 4}, {0, 9}, {1, 7}}},
    {{{0, 4}, {1, 4}, {0, 7}, {1, 9}}},
    {{{0, 4}, {1, 4}, {0, 7}, {1, 7}}},
    {{{0, 8}, {1, 2}, {0, 9}, {1, 3}}},
    {{{0, 8}, {1, 2}, {0, 7}, {1, 3}}},
    {{{0, 6}, {1, 2}, {0, 9}, {1, 3}}},
    {{{0, 6}, {1, 2}, {0, 7}, {1, 3}}},
    {{{0, 8}, {1, 8}, {0, 5}, {1, 5}}},
    {{{0, 6}, {1, 8}, {0, 5}, {1, 5}}},
    {{{0, 8}, {1, 6}, {0, 5}, {1, 5}}},
    {{{0, 6}, {1, 6}, {0, 5}, {1, 5}}},
    {{{0, 2}, {1, 2}, {0, 3}, {1, 3}}},
    {{{0, 4}, {1, 4}, {0, 5}, {1, 5}}},
    {{{0, 0}, {1, 4}, {0, 3}, {1, 9}}},
    {{{0, 0}, {1, 4}, {0, 3}, {1, 7}}},
    {{{0, 4}, {1, 0}, {0, 9}, {1, 3}}},
    {{{0, 4}, {1, 0}, {0, 7}, {1, 3}}},
    {{{0, 8}, {1, 2}, {0, 5}, {1, 1}}},
    {{{0, 6}, {1, 2}, {0, 5}, {1, 1}}},
    {{{0, 2}, {1, 8}, {0, 1}, {1, 5}}},
    {{{0, 2}, {1, 6}, {0, 1}, {1, 5}}},
    {{{0, 0}, {1, 0}, {0, 3}, {1, 3}}},
    {{{0, 0}, {1, 4}, {0, 1}, {1, 5}}},
    {{{0, 2}, {1, 2}, {0, 1}, {1, 1}}},
    {{{0, 4}, {1, 0}, {0, 5}, {1, 1}}},
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {{{0, 8}, {1, 8}, {0, 9}, {1, 9}}},
    {{{0, 8}, {1, 8}, {0, 9}, {1, 9}}},
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}
};
// Row v holds the same combination of looks as row v of kWater, so one variant number fits both
// kinds of tile. In rows 0 to 15 the number is a set of bits for inner corners: 1 top left, 2 top
// right, 4 bottom right, 8 bottom left. Row 5 has them top left ({4, 0}) and bottom right ({5,
// 1}). Moving a row in one table alone breaks this pairing.
const Row kTerrain[50] = {
    {{{2, 4}, {3, 4}, {2, 5}, {3, 5}}},
    {{{4, 0}, {3, 4}, {2, 5}, {3, 5}}},
    {{{2, 4}, {5, 0}, {2, 5}, {3, 5}}},
    {{{4, 0}, {5, 0}, {2, 5}, {3, 5}}},
    {{{2, 4}, {3, 4}, {2, 5}, {5, 1}}},
    {{{4, 0}, {3, 4}, {2, 5}, {5, 1}}},
    {{{2, 4}, {5, 0}, {2, 5}, {5, 1}}},
    {{{4, 0}, {5, 0}, {2, 5}, {5, 1}}},
    {{{2, 4}, {3, 4}, {4, 1}, {3, 5}}},
    {{{4, 0}, {3, 4}, {4, 1}, {3, 5}}},
    {{{2, 4}, {5, 0}, {4, 1}, {3, 5}}},
    {{{4, 0}, {5, 0}, {4, 1}, {3, 5}}},
    {{{2, 4}, {3, 4}, {4, 1}, {5, 1}}},
    {{{4, 0}, {3, 4}, {4, 1}, {5, 1}}},
    {{{2, 4}, {5, 0}, {4, 1}, {5, 1}}},
    {{{4, 0}, {5, 0}, {4, 1}, {5, 1}}},
    {{{0, 4}, {1, 4}, {0, 5}, {1, 5}}},
    {{{0, 4}, {5, 0}, {0, 5}, {1, 5}}},
    {{{0, 4}, {1, 4}, {0, 5}, {5, 1}}},
    {{{0, 4}, {5, 0}, {0, 5}, {5, 1}}},
    {{{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
    {{{2, 2}, {3, 2}, {2, 3}, {5, 1}}},
    {{{2, 2}, {3, 2}, {4, 1}, {3, 3}}},
    {{{2, 2}, {3, 2}, {4, 1}, {5, 1}}},
    {{{4, 4}, {5, 4}, {4, 5}, {5, 5}}},
    {{{4, 4}, {5, 4}, {4, 1}, {5, 5}}},
    {{{4, 0}, {5, 4}, {4, 5}, {5, 5}}},
    {{{4, 0}, {5, 4}, {4, 1}, {5, 5}}},
    {{{2, 6}, {3, 6}, {2, 7}, {3, 7}}},
    {{{4, 0}, {3, 6}, {2, 7}, {3, 7}}},
    {{{2, 6}, {5, 0}, {2, 7}, {3, 7}}},
    {{{4, 0}, {5, 0}, {2, 7}, {3, 7}}},
    {{{0, 4}, {5, 4}, {0, 5}, {5, 5}}},
    {{{2, 2}, {3, 2}, {2, 7}, {3, 7}}},
    {{{0, 2}, {1, 2}, {0, 3}, {1, 3}}},
    {{{0, 2}, {1, 2}, {0, 3}, {5, 1}}},
    {{{4, 2}, {5, 2}, {4, 3}, {5, 3}}},
    {{{4, 2}, {5, 2}, {4, 1}, {5, 3}}},
    {{{4, 6}, {5, 6}, {4, 7}, {5, 7}}},
    {{{4, 0}, {5, 6}, {4, 7}, {5, 7}}},
    {{{0, 6}, {1, 6}, {0, 7}, {1, 7}}},
    {{{0, 6}, {5, 0}, {0, 7}, {1, 7}}},
    {{{0, 2}, {5, 2}, {0, 3}, {5, 3}}},
    {{{0, 2}, {1, 2}, {0, 7}, {1, 7}}},
    {{{0, 6}, {5, 6}, {0, 7}, {5, 7}}},
    {{{4, 2}, {5, 2}, {4, 7}, {5, 7}}},
    {{{0, 2}, {5, 2}, {0, 7}, {5, 7}}},
    {{{2, 4}, {3, 4}, {2, 5}, {3, 5}}},
    {{{2, 4}, {3, 4}, {2, 5}, {3, 5}}},
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}
};

// What a quarter shows at its corner of the cell.
enum Look { kInside, kSideEdge, kEndEdge, kOuterCorner, kInnerCorner };

// The look of quarter q (0..3) of a water variant: blocks of two rows, from the top:
// outer corners, side edges, top and bottom edges, inner corners, then the open water.
Look WaterLook(const Quarter& s) {
  // Only the vertical coordinate decides: in every row of kWater the horizontal one is just 0 for
  // a left quarter and 1 for a right one. {0, 6} gives 6 / 2 = 3, an inner corner; {1, 9} gives 4
  // and falls to the default.
  switch (s[1] / 2) {
    case 0: return kOuterCorner;
    case 1: return kSideEdge;
    case 2: return kEndEdge;
    case 3: return kInnerCorner;
    default: return kInside;
  }
}

// The look of quarter q of a terrain variant: the block at (4..5, 0..1) holds inner corners; rows 2..7
// hold a 3 x 3 patch whose border quarters carry the edges.
Look TerrainLook(const Quarter& s, int q) {
  // These two rows lie above the patch and must leave before 2 is subtracted below. Quarters with
  // a horizontal value under 4 occur here only in row 49, which therefore looks the same as row 0.
  if (s[1] < 2) return s[0] >= 4 ? kInnerCorner : kInside;
  // Splits the quarter into its 16-pixel block in the patch and its half within that block. {5, 3}
  // gives col 2, row 0, subX 1, subY 1.
  int col = s[0] / 2, row = (s[1] - 2) / 2, subX = s[0] % 2, subY = s[1] % 2;
  bool right = q % 2 == 1, bottom = q / 2 == 1;
  // An edge counts only when it lies on the outer side of this quarter. {5, 3} as quarter 3 is a
  // side edge, since its row is 0 and not 2; {1, 4} as quarter 1 is in the left block but faces
  // right, so it is inside.
  bool side = right ? (col == 2 && subX == 1) : (col == 0 && subX == 0);
  bool end = bottom ? (row == 2 && subY == 1) : (row == 0 && subY == 0);
  if (side && end) return kOuterCorner;
  if (side) return kSideEdge;
  if (end) return kEndEdge;
  return kInside;
}

}  // namespace

// Turns the eight neighbours into four wanted looks and searches the table for the row that shows
// them. No state is kept, so equal neighbourhoods give equal variants.
int AutotileVariant(bool water, const Neighbours& n) {
  // Wanted look of each quarter from its horizontal, vertical and diagonal neighbour.
  auto want = [](bool horizontal, bool vertical, bool diagonal) {
    // The diagonal matters only when both straight neighbours match; otherwise an edge covers that
    // corner. This reduces the 256 possible neighbourhoods to 47 different sets of looks.
    if (!horizontal && !vertical) return kOuterCorner;
    if (!horizontal) return kSideEdge;
    if (!vertical) return kEndEdge;
    return diagonal ? kInside : kInnerCorner;
  };
  // The order must be that of Row: top left, top right, bottom left, bottom right. If only Left is
  // false, the looks are side edge, inside, side edge, inside, which is variant 16, whatever
  // UpLeft and DownLeft say.
  Look wanted[4] = {want(n.Left, n.Up, n.UpLeft), want(n.Right, n.Up, n.UpRight), want(n.Left, n.Down, n.DownLeft),
                    want(n.Right, n.Down, n.DownRight)};
  // The lowest matching row wins. Rows 47 to 49 repeat the looks of earlier rows, so the search
  // ends at 46 at the latest.
  for (int v = 0; v < 50; ++v) {
    const Row& row = water ? kWater[v] : kTerrain[v];
    bool match = true;
    for (int q = 0; q < 4 && match; ++q)
      match = (water ? WaterLook(row[static_cast<size_t>(q)]) : TerrainLook(row[static_cast<size_t>(q)], q)) == wanted[q];
    if (match) return v;
  }
  // Rows 0 to 46 cover all 47 sets of looks, so this is reached only if a table or a look function
  // is changed so that they no longer agree.
  throw std::logic_error("no autotile variant for a neighbourhood");
}

}  // namespace qav::demo
