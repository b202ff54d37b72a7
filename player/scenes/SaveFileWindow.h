// TLcfSaveFileWindow: one save slot of the save and load screen (label, leader, faces).
#pragma once
#include <array>

#include "player/graphics/NimbraSheet.h"
#include "player/ui/GameWindows.h"

namespace qav {

class TLcfSaveFileWindow : public TLcfWindow {
public:
  explicit TLcfSaveFileWindow(const TWindowEnvironment& environment);

  // Sets the window up for `slot` (1..15) from the slot's header: the label, and for a
  // slot that holds a save the leader's name, level and HP and up to four faces. The
  // label is grey for an empty slot unless `saving`.
  void Fill(int slot, bool saving);
  // The base painting, then the faces once the window is ready.
  void Paint(TNimbraBoard& board) override;

  bool HoldsSave() const { return SaveTime > 0; }

  int Slot = 0;
  double SaveTime = 0.0;  // the header's time of saving; 0 for an empty slot
  std::array<TNimbraSheet, 4> Faces;  // 48 x 48, Transparent
};

}  // namespace qav
