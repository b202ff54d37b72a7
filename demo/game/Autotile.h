// Edge variants of autotiles: which of the 50 patterns a cell takes from its eight neighbours.
#pragma once

namespace qav::demo {

// True where the neighbour is of the same kind (or lies outside the map).
struct Neighbours {
  bool Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight;
};

// The variant (0..49) of a water (`water`) or terrain autotile cell.
int AutotileVariant(bool water, const Neighbours& n);

}  // namespace qav::demo
