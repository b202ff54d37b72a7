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

// Draws the visible part of `map` with the on-screen characters of `characters` (any
// order; inactive ones are skipped). Shake offsets in pixels; `frame` animates tiles.
void DrawMapView(TNimbraBoard& board, TLcfgMap& map, TLcfgPanorama* panorama,
                 const std::vector<TLcfgCharacter*>& characters, const TLcfgCharacter* party, int shakeX, int shakeY,
                 int64_t frame);

}  // namespace qav
