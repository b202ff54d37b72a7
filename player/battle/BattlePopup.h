// The bouncing number or word over a battler: its 64 x 16 sheet, rendered with the system
// graphic's palette and text, and drawn rising and settling while its timer runs.
#pragma once

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

class TLcfgUnitItem;
class TLcfSystemGraphic;

inline constexpr int kPopupWidth = 64, kPopupHeight = 16, kPopupDrawnWidth = 48;

// Renders the battler's popup (its number in its colour, or its word in colour 0) into
// `sheet`, which becomes 64 x 16 with the system graphic's palette and colour 0 transparent.
void RenderPopup(const TLcfgUnitItem& battler, TLcfSystemGraphic& graphic, TNimbraSheet& sheet);

// Draws the left 48 x 16 of the sheet while 0 < timer < 128, at the battler's position
// offset by (x, y), raised by the sine of its timer.
void DrawPopup(TNimbraBoard& board, int x, int y, const TLcfgUnitItem& battler, TNimbraSheet& sheet);

}  // namespace qav
