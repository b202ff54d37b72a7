// TLcfSaveFileScene: the save and load screen (scene 5) with its fifteen slot windows.
#pragma once
#include <array>
#include <memory>

#include "player/engine/LS_Base.h"
#include "player/scenes/SaveFileWindow.h"
#include "player/ui/GameListWindows.h"

namespace qav {

inline constexpr int kSaveFileSlots = 15;

// The caller chooses the mode before switching to scene 5: Runtime().SaveSceneLoads
// (load from the title) and, in save mode, Runtime().SaveSceneFromMenu (cancel and
// saving return to the menu rather than the field). The scene reads both when it
// opens and sets SaveSceneLoads back to false once it has closed; a game reset
// clears both.
class TLcfSaveFileScene : public TLcfScene {
public:
  void Reset() override;
  void Update() override;
  void Draw() override;

  bool IsOpen() const { return open_; }
  bool Saving() const { return saving_; }
  bool FromMenu() const { return fromMenu_; }
  int TopSlot() const { return topSlot_; }
  int CursorSlot() const { return cursorSlot_; }
  int ScrollOffset() const { return offset_; }
  // Slot window 1..15; null while the scene is closed.
  const TLcfSaveFileWindow* SlotWindow(int slot) const;

private:
  // Sets up the windows and fades in; the cursor starts on `cursorSlot` when it is a
  // slot, else where the mode puts it.
  void Open(int cursorSlot = 0);
  void Close();
  void MoveCursor();
  void Decide();
  void SaveToCursorSlot();
  void LoadCursorSlot();
  void Leave();  // back to the menu or the field after a save or a cancelled save
  TLcfSaveFileWindow& Window(int slot) { return *slots_[static_cast<size_t>(slot - 1)]; }

  std::unique_ptr<TLcfHelpWindow> help_;
  std::array<std::unique_ptr<TLcfSaveFileWindow>, kSaveFileSlots> slots_;
  bool open_ = false;
  bool saving_ = false;
  bool fromMenu_ = false;
  int topSlot_ = 1;
  int cursorSlot_ = 1;
  int counter_ = 0;
  int offset_ = 0;
};

}  // namespace qav
