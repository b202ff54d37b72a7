// The field's map drawing: two tile passes around the characters.
#include "player/world/MapView.h"

#include <algorithm>

#include "player/data/LD_ChipSet.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Panorama.h"

namespace qav {

void SortForDrawing(std::vector<TLcfgCharacter*>& list, const TLcfgCharacter* party) {
  std::stable_sort(list.begin(), list.end(), [party](const TLcfgCharacter* a, const TLcfgCharacter* b) {
    if (a->layer != b->layer) return a->layer < b->layer;
    const int32_t ay = a->ScreenY(), by = b->ScreenY();
    if (ay != by) return ay < by;
    if ((a == party) != (b == party)) return b == party;
    return a->ScreenX() < b->ScreenX();
  });
}

TMapGrid MapGridAt(int32_t cameraX, int32_t cameraY, int shakeX, int shakeY) {
  const int32_t cx = cameraX - shakeX * 16, cy = cameraY - shakeY * 16;
  return {cx / 256, cy / 256, static_cast<int>((cx / 16) % 16), static_cast<int>((cy / 16) % 16)};
}

void DrawMapView(TNimbraBoard& board, TLcfgMap& map, TLcfgPanorama* panorama, TMapDrawLists& lists,
                 const TLcfgCharacter* party, int shakeX, int shakeY, int64_t frame) {
  for (auto* list : {&lists.below, &lists.same, &lists.above}) SortForDrawing(*list, party);

  const TMapGrid grid = MapGridAt(map.ScrollX(), map.ScrollY(), shakeX, shakeY);
  const int fx = grid.fx, fy = grid.fy;
  TLcfChipSetGraphic& tiles = map.ChipSetGraphic();
  const TLcfChipSetItem* chips = map.ChipSet();
  auto lowerStar = [&](int32_t t) { return chips && (chips->LowerFlagsOfTile(t) & kPassAbove) != 0; };
  auto upperStar = [&](int32_t t) { return chips && (chips->UpperFlagsOfTile(t) & kPassAbove) != 0; };
  auto eachCell = [&](auto&& draw) {
    for (int r = -1; r <= 15; ++r)
      for (int c = -1; c <= 20; ++c) {
        const int32_t mx = map.WrapX(grid.tileX + c), my = map.WrapY(grid.tileY + r);
        draw(c * 16 - fx, r * 16 - fy, map.LowerTile(mx, my), map.UpperTile(mx, my));
      }
  };
  eachCell([&](int x, int y, int32_t lower, int32_t upper) {
    if (panorama && !tiles.IsOpaque(lower)) panorama->DrawCell(board, x, y, shakeX, shakeY);
    if (!lowerStar(lower)) tiles.DrawTile(board, x, y, lower, frame);
    if (!upperStar(upper)) tiles.DrawTile(board, x, y, upper, frame);
  });
  for (TLcfgCharacter* c : lists.below) c->Draw(board, shakeX, shakeY);
  for (int r = -1; r <= 16; ++r)
    for (TLcfgCharacter* c : lists.same) {
      const int32_t sy = c->ScreenY();
      if (sy > r * 16 - fy && sy <= r * 16 - fy + 16) c->Draw(board, shakeX, shakeY);
    }
  eachCell([&](int x, int y, int32_t lower, int32_t upper) {
    if (lowerStar(lower)) tiles.DrawTile(board, x, y, lower, frame);
    if (upperStar(upper)) tiles.DrawTile(board, x, y, upper, frame);
  });
  for (TLcfgCharacter* c : lists.above) c->Draw(board, shakeX, shakeY);
  for (TLcfgCharacter* c : lists.last) c->Draw(board, shakeX, shakeY);
}

}  // namespace qav
