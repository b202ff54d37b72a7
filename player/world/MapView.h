// Drawing of the map as the field shows it: panorama and tiles, characters by layer
// and screen row, then the star tiles (drawn above characters) and the upper layer.
#pragma once
#include <cstdint>
#include <vector>

#include "player/graphics/NimbraBoard.h"

namespace qav {

class TLcfgCharacter;
class TLcfgMap;
class TLcfgPanorama;

// Orders characters for drawing: by layer, then ScreenY, then the party after the
// others of the same ScreenY, then ScreenX.
void SortForDrawing(std::vector<TLcfgCharacter*>& list, const TLcfgCharacter* party);

// The characters of one picture, by the layer they are drawn in (the caller decides
// who is on screen); `last` is drawn after the above layer (the airship aloft).
struct TMapDrawLists {
  std::vector<TLcfgCharacter*> below;
  std::vector<TLcfgCharacter*> same;
  std::vector<TLcfgCharacter*> above;
  std::vector<TLcfgCharacter*> last;
};

// The top-left tile and the pixel offsets of the grid for a camera (1/16 pixel) moved
// back by a shake (pixels). Division and remainder truncate toward zero, so a slightly
// negative camera gives tile 0 and a negative offset (the drawing shifts right).
struct TMapGrid {
  int32_t tileX = 0;
  int32_t tileY = 0;
  int fx = 0;
  int fy = 0;
};
TMapGrid MapGridAt(int32_t cameraX, int32_t cameraY, int shakeX, int shakeY);

// Draws the visible part of `map` with the characters of `lists` (each list is sorted
// here). Shake offsets in pixels; `frame` animates tiles.
void DrawMapView(TNimbraBoard& board, TLcfgMap& map, TLcfgPanorama* panorama, TMapDrawLists& lists,
                 const TLcfgCharacter* party, int shakeX, int shakeY, int64_t frame);
// Off: DrawMapView draws cell by cell (one call per panorama cell and tile), the reference
// its composed drawing is checked against. On by default.
void SetComposedMapDrawing(bool on);

}  // namespace qav
