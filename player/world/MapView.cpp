// The field's map drawing: two tile passes around the characters.
#include "player/world/MapView.h"

#include <algorithm>

#include "player/data/LD_ChipSet.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Panorama.h"

namespace qav {

// Sorts the characters and draws the map in layers: panorama and ordinary tiles first, then
// characters, then star tiles over them, then the characters that belong above. DrawMapView sorts
// three of the lists and hands them to one of two drawing routines, which keep the same order of
// layers. Both take the first visible cell and its pixel offset from MapGridAt, so tiles, panorama
// and characters agree on the scroll and shake. The sort goes by layer, then screen row, with the
// party last in its row.
void SortForDrawing(std::vector<TLcfgCharacter*>& list, const TLcfgCharacter* party) {
  // The sort is stable, so characters equal in every test keep their list order and do not swap
  // places from frame to frame.
  std::stable_sort(list.begin(), list.end(), [party](const TLcfgCharacter* a, const TLcfgCharacter* b) {
    if (a->layer != b->layer) return a->layer < b->layer;
    const int32_t ay = a->ScreenY(), by = b->ScreenY();
    if (ay != by) return ay < by;
    // True when b is the party: the other character comes first, and the party is drawn over it.
    if ((a == party) != (b == party)) return b == party;
    return a->ScreenX() < b->ScreenX();
  });
}

TMapGrid MapGridAt(int32_t cameraX, int32_t cameraY, int shakeX, int shakeY) {
  // Shake is in pixels and the camera in 1/16 pixel, hence the factor 16; a cell is 256 units.
  // Camera 1000 with shake 2 gives 968: cell 3 and offset 12. A small negative value such as -32
  // gives cell 0 and offset -2, because division rounds toward zero.
  const int32_t cx = cameraX - shakeX * 16, cy = cameraY - shakeY * 16;
  return {cx / 256, cy / 256, static_cast<int>((cx / 16) % 16), static_cast<int>((cy / 16) % 16)};
}

namespace {

bool composedLayers = true;

// Cell by cell: one panorama copy and one or more tile copies per cell. The reference the
// composed drawing below must match.
void DrawCellByCell(TNimbraBoard& board, TLcfgMap& map, TLcfgPanorama* panorama, TMapDrawLists& lists, int shakeX,
                    int shakeY, int64_t frame) {
  const TMapGrid grid = MapGridAt(map.ScrollX(), map.ScrollY(), shakeX, shakeY);
  const int fx = grid.fx, fy = grid.fy;
  TLcfChipSetGraphic& tiles = map.ChipSetGraphic();
  const TLcfChipSetItem* chips = map.ChipSet();
  // Without a chip set no tile counts as a star tile, so all of them are drawn beneath the
  // characters.
  auto lowerStar = [&](int32_t t) { return chips && (chips->LowerFlagsOfTile(t) & kPassAbove) != 0; };
  auto upperStar = [&](int32_t t) { return chips && (chips->UpperFlagsOfTile(t) & kPassAbove) != 0; };
  auto eachCell = [&](auto&& draw) {
    // The offset lies between -15 and 15, so one extra cell on each side is needed to keep the
    // edges of the view filled.
    for (int r = -1; r <= 15; ++r)
      for (int c = -1; c <= 20; ++c) {
        const int32_t mx = map.WrapX(grid.tileX + c), my = map.WrapY(grid.tileY + r);
        draw(c * 16 - fx, r * 16 - fy, map.LowerTile(mx, my), map.UpperTile(mx, my));
      }
  };
  eachCell([&](int x, int y, int32_t lower, int32_t upper) {
    // An opaque lower tile would hide the panorama completely, so the copy is saved there.
    if (panorama && !tiles.IsOpaque(lower)) panorama->DrawCell(board, x, y, shakeX, shakeY);
    if (!lowerStar(lower)) tiles.DrawTile(board, x, y, lower, frame);
    if (!upperStar(upper)) tiles.DrawTile(board, x, y, upper, frame);
  });
  for (TLcfgCharacter* c : lists.below) c->Draw(board, shakeX, shakeY);
  for (int r = -1; r <= 16; ++r)
    for (TLcfgCharacter* c : lists.same) {
      const int32_t sy = c->ScreenY();
      // Each band excludes its upper edge and includes its lower one, so a character falls into
      // one band at most. With fy = 4, screen row 100 belongs to r = 6, which covers 93 to 108.
      if (sy > r * 16 - fy && sy <= r * 16 - fy + 16) c->Draw(board, shakeX, shakeY);
    }
  eachCell([&](int x, int y, int32_t lower, int32_t upper) {
    if (lowerStar(lower)) tiles.DrawTile(board, x, y, lower, frame);
    if (upperStar(upper)) tiles.DrawTile(board, x, y, upper, frame);
  });
  for (TLcfgCharacter* c : lists.above) c->Draw(board, shakeX, shakeY);
  // This list is drawn over everything else in the order the caller gave it; DrawMapView does not
  // sort it.
  for (TLcfgCharacter* c : lists.last) c->Draw(board, shakeX, shakeY);
}

constexpr int kColumns = TTileLayerCache::kColumns;
constexpr int kRows = TTileLayerCache::kRows;

// Calls draw(r, c0, c1) for every run of neighbouring cells [c0, c1) of row r where
// wanted(c, r) holds.
template <class Wanted, class Draw>
void EachRun(Wanted&& wanted, Draw&& draw) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns;) {
      if (!wanted(c, r)) {
        ++c;
        continue;
      }
      // For the pattern yes, yes, no, yes the calls are [0, 2) and [3, 4). A run ends at the row's
      // end and never continues in the next row.
      const int c0 = c;
      while (c < kColumns && wanted(c, r)) ++c;
      draw(r, c0, c);
    }
}

// The same picture with fewer, larger copies: the panorama in runs of cells (the whole
// screen at once when every cell shows it), each tile layer from its composed cache in
// runs of cells; cells never overlap, so drawing layer after layer equals drawing cell
// after cell.
void DrawComposed(TNimbraBoard& board, TLcfgMap& map, TLcfgPanorama* panorama, TMapDrawLists& lists,
                  int shakeX, int shakeY, int64_t frame) {
  const TMapGrid grid = MapGridAt(map.ScrollX(), map.ScrollY(), shakeX, shakeY);
  const int fx = grid.fx, fy = grid.fy;
  TLcfChipSetGraphic& tiles = map.ChipSetGraphic();
  const TLcfChipSetItem* chips = map.ChipSet();
  // Tiles and star flags are read once here and then used by the panorama test, the caches and
  // both drawing passes.
  int32_t lower[kRows][kColumns], upper[kRows][kColumns];
  bool lowerStar[kRows][kColumns], upperStar[kRows][kColumns];
  for (int r = 0; r < kRows; ++r) {
    // Array index 0 stands for cell -1, the one before the view's first cell; cellX and cellY take
    // off the same 1.
    const int32_t my = map.WrapY(grid.tileY + r - 1);
    for (int c = 0; c < kColumns; ++c) {
      const int32_t mx = map.WrapX(grid.tileX + c - 1);
      lower[r][c] = map.LowerTile(mx, my);
      upper[r][c] = map.UpperTile(mx, my);
      lowerStar[r][c] = chips && (chips->LowerFlagsOfTile(lower[r][c]) & kPassAbove) != 0;
      upperStar[r][c] = chips && (chips->UpperFlagsOfTile(upper[r][c]) & kPassAbove) != 0;
    }
  }
  auto cellX = [&](int c) { return (c - 1) * 16 - fx; };
  auto cellY = [&](int r) { return (r - 1) * 16 - fy; };

  if (panorama) {
    // One lower tile that is opaque is enough to switch from the single large copy to runs of
    // cells.
    bool everywhere = true;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) everywhere = everywhere && !tiles.IsOpaque(lower[r][c]);
    if (everywhere)
      panorama->DrawArea(board, cellX(0), cellY(0), kColumns * 16, kRows * 16, shakeX, shakeY);
    else
      EachRun([&](int c, int r) { return !tiles.IsOpaque(lower[r][c]); },
              [&](int r, int c0, int c1) {
                panorama->DrawArea(board, cellX(c0), cellY(r), (c1 - c0) * 16, 16, shakeX, shakeY);
              });
  }

  // Both layers from their composed caches; within a layer cells never overlap, and the
  // upper layer of a cell always comes after its lower layer, as cell by cell.
  auto compose = [&](TTileLayerCache& cache, const int32_t (&ids)[kRows][kColumns]) {
    cache.Begin(tiles.Generation());
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const int32_t tile = ids[r][c];
        // The lambda refers to the loop's own `tile`, so it is valid only during this call to Set.
        cache.Set(c, r, tile, tiles.TileFrame(tile, frame),
                  [&](TNimbraSheet& sheet, int x, int y) { return tiles.ComposeTile(sheet, x, y, tile, frame); });
      }
  };
  auto drawLayer = [&](const TTileLayerCache& cache, const bool (&stars)[kRows][kColumns], bool star) {
    // A run joins neighbours that have something drawn in the cache and belong to the wanted pass.
    // The run [3, 6) copies cache columns 48 to 96 to screen x = 32 - fx.
    EachRun([&](int c, int r) { return cache.Drawn(c, r) && stars[r][c] == star; },
            [&](int r, int c0, int c1) {
              board.DrawThrough(cellX(c0), cellY(r), cache.Sheet(), TRect{c0 * 16, r * 16, c1 * 16, r * 16 + 16},
                                tiles.Sheet());
            });
  };
  TTileLayerCache& lowerCache = tiles.LowerLayer();
  TTileLayerCache& upperCache = tiles.UpperLayer();
  // Both caches are filled before the first drawLayer call, since each is used twice: once for
  // ordinary tiles and once for star tiles.
  compose(lowerCache, lower);
  compose(upperCache, upper);
  auto drawLower = [&](bool star) { drawLayer(lowerCache, lowerStar, star); };
  auto drawUpper = [&](bool star) { drawLayer(upperCache, upperStar, star); };

  drawLower(false);
  drawUpper(false);
  for (TLcfgCharacter* c : lists.below) c->Draw(board, shakeX, shakeY);
  // The same bands as in the cell-by-cell drawing; a change to one loop must be made in the other
  // as well.
  for (int r = -1; r <= 16; ++r)
    for (TLcfgCharacter* c : lists.same) {
      const int32_t sy = c->ScreenY();
      if (sy > r * 16 - fy && sy <= r * 16 - fy + 16) c->Draw(board, shakeX, shakeY);
    }
  drawLower(true);
  drawUpper(true);
  for (TLcfgCharacter* c : lists.above) c->Draw(board, shakeX, shakeY);
  for (TLcfgCharacter* c : lists.last) c->Draw(board, shakeX, shakeY);
}

}  // namespace

// The choice holds for the whole program and takes effect at the next DrawMapView.
void SetComposedMapDrawing(bool on) { composedLayers = on; }

void DrawMapView(TNimbraBoard& board, TLcfgMap& map, TLcfgPanorama* panorama, TMapDrawLists& lists,
                 const TLcfgCharacter* party, int shakeX, int shakeY, int64_t frame) {
  // The caller's lists are sorted in place, before either routine walks through them.
  for (auto* list : {&lists.below, &lists.same, &lists.above}) SortForDrawing(*list, party);
  if (composedLayers)
    DrawComposed(board, map, panorama, lists, shakeX, shakeY, frame);
  else
    DrawCellByCell(board, map, panorama, lists, shakeX, shakeY, frame);
}

}  // namespace qav
