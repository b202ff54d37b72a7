// The plain field frame the frame benchmarks are measured against, drawn the way the field
// draws a map: the panorama in four wrapped copies, the lower tile layer from its composed
// sheet of indices one row of cells at a time, the upper layer (with index 0) tile by
// tile, then 30 transparent 24 x 32 characters, on a 320 x 240 board.
#pragma once
#include <array>

#include "player/graphics/NimbraBoard.h"

namespace qav::bench {

// A sheet with a full palette and varied indices; `zeroShare` (0..100) of every 16 x 16
// tile is index 0, as a block at the tile's edge, the way characters and upper tiles look.
TNimbraSheet PatternSheet(int width, int height, int zeroShare);

struct FieldScene {
  FieldScene();
  // Draws frame number `frame` (the panorama scrolls by a pixel a frame).
  void Draw(TNimbraBoard& board, int frame);
  // Every sheet the frame draws from, for the screen colours a tint or flash gives them.
  std::array<TNimbraSheet*, 4> Sheets() { return {&panorama, &chips, &upper, &characters}; }

  TNimbraSheet panorama, chips, lower, upper, characters;
};

}  // namespace qav::bench
