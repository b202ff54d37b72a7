// The battlers' popup numbers and words.
#include "player/battle/BattlePopup.h"

#include <string>

#include "player/party/LGD_Unit.h"
#include "player/ui/GR_System.h"

namespace qav {

// Prepares a popup's sheet and copies it to the board in separate steps. DrawPopup renders nothing
// itself, so RenderPopup has to run first and again whenever the number, word or colour changes.
void RenderPopup(const TLcfgUnitItem& battler, TLcfSystemGraphic& graphic, TNimbraSheet& sheet) {
  if (sheet.Width() != kPopupWidth || sheet.Height() != kPopupHeight) sheet.SetSize(kPopupWidth, kPopupHeight);
  // Wipes the previous popup, which a shorter number would not cover.
  sheet.FillIndex(sheet.BoundsRect(), 0);
  sheet.Palette = graphic.SystemSheet().Palette;
  sheet.Transparent = true;
  sheet.RebuildColors();
  if (battler.popupIsText) graphic.DrawText(sheet, 0, 0, battler.popupText, 0);
  else graphic.DrawText(sheet, 0, 0, std::to_string(battler.popupValue), battler.popupColour);
}

void DrawPopup(TNimbraBoard& board, int x, int y, const TLcfgUnitItem& battler, TNimbraSheet& sheet) {
  if (!battler.PopupVisible()) return;
  // A larger rise means a smaller y, which is higher on the board.
  board.Draw(x + battler.currentX - 18, y + battler.currentY - battler.PopupRise(), sheet,
             RectXYWH(0, 0, kPopupDrawnWidth, kPopupHeight));
}

}  // namespace qav
