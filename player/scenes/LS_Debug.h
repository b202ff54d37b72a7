// TLcfDebugScene (scene 8): test plays look at the switches and variables a range of
// ten at a time, flip switches and type new values for variables.
#pragma once
#include "player/engine/LS_Base.h"
#include "player/scenes/DebugWindows.h"

namespace qav {

class TLcfDebugScene : public TLcfScene {
public:
  TLcfDebugScene();
  void Reset() override;
  void Update() override;
  void Draw() override;

  // Where the tester was: kept for the next visit, untouched by Reset (and by a game reset).
  struct TMemory {
    int Mode = kDebugSwitches;
    int SwitchGroup = 0;    // g: switches g x 10 + 1 .. g x 10 + 10 show
    int VariableGroup = 0;  // the same for variables
    int RightCursor = 0;    // the entry list's row
  };
  TMemory Memory;

  bool Opened() const { return open_; }

  TLcfDebugLeftWindow LeftWindow;
  TLcfDebugRightWindow RightWindow;
  TLcfDebugValueWindow ValueWindow;

private:
  enum class TFocus { Ranges, Entries, Value };

  int& Group() { return Memory.Mode == kDebugSwitches ? Memory.SwitchGroup : Memory.VariableGroup; }
  void Open();
  void Leave();
  // Shows `mode` with range `group` selected in both lists.
  void Show(int mode, int group);
  void UpdateRanges();
  void UpdateEntries();
  void UpdateValue();

  bool open_ = false;
  TFocus focus_ = TFocus::Ranges;
};

}  // namespace qav
