// TTileLayerCache: one tile layer of the visible cells composed into a sheet of palette
// indices, each cell recomposed only when its tile or animation frame changes, so the
// layer is drawn with one call per row instead of one per tile or quarter.
#pragma once
#include <array>
#include <cstdint>

#include "player/graphics/NimbraSheet.h"

namespace qav {

class TTileLayerCache {
public:
  static constexpr int kColumns = 22;  // grid columns -1..20
  static constexpr int kRows = 17;     // grid rows -1..15

  TTileLayerCache() : sheet_(kColumns * 16, kRows * 16) {}

  // Forgets every cell when the tile sheet or its tables changed (another generation).
  void Begin(uint64_t generation) {
    if (valid_ && generation == generation_) return;
    generation_ = generation;
    valid_ = true;
    for (Cell& cell : cells_) cell = Cell{};
  }

  // Makes cell (c, r) (0-based) hold `tile` at animation frame `phase`; when it does not,
  // the cell is cleared to index 0 and compose(sheet, x, y) paints it, returning whether
  // anything was drawn.
  template <class Compose>
  void Set(int c, int r, int32_t tile, int32_t phase, Compose&& compose) {
    Cell& cell = cells_[static_cast<size_t>(r * kColumns + c)];
    if (cell.known && cell.tile == tile && cell.phase == phase) return;
    const int x = c * 16, y = r * 16;
    sheet_.FillIndex(TRect{x, y, x + 16, y + 16}, 0);
    cell.drawn = compose(sheet_, x, y);
    cell.known = true;
    cell.tile = tile;
    cell.phase = phase;
  }

  bool Drawn(int c, int r) const { return cells_[static_cast<size_t>(r * kColumns + c)].drawn; }
  const TNimbraSheet& Sheet() const { return sheet_; }

private:
  struct Cell {
    bool known = false;
    bool drawn = false;
    int32_t tile = 0;
    int32_t phase = 0;
  };

  TNimbraSheet sheet_;
  std::array<Cell, kColumns * kRows> cells_{};
  uint64_t generation_ = 0;
  bool valid_ = false;
};

}  // namespace qav
