// The debug scene: range list, entry list, digit editor, and the way back to the field
// or to the running battle.
#include "player/scenes/LS_Debug.h"

#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/input/MultiInput.h"
#include "player/party/BattleState.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"
#include "player/ui/UiRuntime.h"

namespace qav {
namespace {

TLcfgSystem& SystemState() { return GameState().system; }

bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }
bool Repeated(TInputButton b) { return Runtime().Input && Runtime().Input->IsRepeated(b); }

// The last page (a hundred entries) of a mode; 0 for an empty list.
int LastPage(int mode) {
  // Entry counts map to pages by whole hundreds: 100 entries give (100 - 1) / 100 = page 0, while
  // 101 entries give page 1. The test for 0 comes first because count is unsigned and count - 1
  // would wrap around.
  const size_t count = mode == kDebugSwitches ? DataBase().switches.Count() : DataBase().variables.Count();
  return count == 0 ? 0 : static_cast<int>((count - 1) / 100);
}

int OtherMode(int mode) { return mode == kDebugSwitches ? kDebugVariables : kDebugSwitches; }

}  // namespace

TLcfDebugScene::TLcfDebugScene() : LeftWindow(Ui().Windows), RightWindow(Ui().Windows), ValueWindow(Ui().Windows) {}

// Memory is left alone here, so the next Open can restore the mode, group and row. Clearing open_
// is what makes the next Update rebuild the windows.
void TLcfDebugScene::Reset() {
  TLcfScene::Reset();
  open_ = false;
  focus_ = TFocus::Ranges;
  LeftWindow.Discard();
  RightWindow.Discard();
  ValueWindow.Discard();
}

void TLcfDebugScene::Open() {
  // A group number holds the page in its tens and the row in its units: group 23 opens page 2 with
  // the cursor on row 3.
  LeftWindow.Setup(Memory.Mode, Group() / 10, Group() % 10);
  RightWindow.Setup(Memory.Mode, Group(), Memory.RightCursor);
  focus_ = TFocus::Ranges;
  open_ = true;
}

void TLcfDebugScene::Leave() {
  // The row has to be read before Reset discards the right window. Open passes it back to Setup on
  // the next visit.
  Memory.RightCursor = RightWindow.CursorIndex;
  Reset();
  SystemState().SceneIndex = static_cast<uint8_t>(BattleState().InBattle() ? TSceneIndex::Battle : TSceneIndex::Field);
  // Switches and variables may have changed under the map's events.
  GameState().events.RefreshAll();
}

void TLcfDebugScene::Show(int mode, int group) {
  // Mode must be set before Group() is used, because Group() picks the switch or the variable
  // group by the mode. In the other order the new group would overwrite the position in the list
  // being left.
  Memory.Mode = mode;
  Group() = group;
  LeftWindow.Setup(mode, group / 10, group % 10);
  RightWindow.Redraw(mode, group);
}

void TLcfDebugScene::Update() {
  if (!open_) Open();
  LeftWindow.Update();
  RightWindow.Update();
  ValueWindow.Update();
  switch (focus_) {
    case TFocus::Ranges: UpdateRanges(); break;
    case TFocus::Entries: UpdateEntries(); break;
    case TFocus::Value: UpdateValue(); break;
  }
}

void TLcfDebugScene::UpdateRanges() {
  const int row = LeftWindow.CursorIndex;
  const int page = Group() / 10;
  // The left window moves its own cursor in its Update, and this step turns the new row into a
  // group. With group 23 shown and the cursor now on row 5, the group becomes 25 and the entry
  // list is redrawn. The page stays the same, so the value read above remains right below.
  if (page * 10 + row != Group()) {
    Group() = page * 10 + row;
    RightWindow.Redraw(Memory.Mode, Group());
  }
  if (Repeated(TInputButton::Right)) {
    PlayCursorSound();
    // Paging past the last page goes on to page 0 of the other mode and keeps the row, so the two
    // lists form one ring.
    if (page < LastPage(Memory.Mode))
      Show(Memory.Mode, Group() + 10);
    else
      Show(OtherMode(Memory.Mode), row);
  } else if (Repeated(TInputButton::Left)) {
    PlayCursorSound();
    // Going left from page 0 enters the other mode at its last page. With 250 variables LastPage
    // is 2, so from switch row 4 the variable group becomes 24.
    if (page > 0)
      Show(Memory.Mode, Group() - 10);
    else
      Show(OtherMode(Memory.Mode), LastPage(OtherMode(Memory.Mode)) * 10 + row);
  } else if (Pressed(TInputButton::Decision)) {
    PlayDecisionSound();
    LeftWindow.SetCursorActive(false);
    RightWindow.SetCursorActive(true);
    focus_ = TFocus::Entries;
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    Leave();
  }
}

void TLcfDebugScene::UpdateEntries() {
  if (Pressed(TInputButton::Decision)) {
    const int32_t n = RightWindow.EntryAt(RightWindow.CursorIndex);
    // A row whose entry number is 0 is ignored without a sound, so neither a switch nor a variable
    // is touched.
    if (n == 0) return;
    PlayDecisionSound();
    if (Memory.Mode == kDebugSwitches) {
      SystemState().SetSwitch(n, !SystemState().GetSwitch(n));
      RightWindow.Redraw(Memory.Mode, Group());
    } else {
      // The entry list's cursor stays inactive while the digit editor has the focus. Both ways out
      // of UpdateValue switch it on again.
      RightWindow.SetCursorActive(false);
      ValueWindow.Setup(SystemState().GetVariable(n));
      focus_ = TFocus::Value;
    }
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    RightWindow.SetCursorVisible(false);
    LeftWindow.SetCursorActive(true);
    focus_ = TFocus::Ranges;
  }
}

void TLcfDebugScene::UpdateValue() {
  if (!ValueWindow.IsReady()) return;
  if (Repeated(TInputButton::Down) || Repeated(TInputButton::Up)) {
    PlayCursorSound();
    // Step receives true for up and false for down; if both keys repeat in the same frame, up
    // wins.
    ValueWindow.Step(Repeated(TInputButton::Up));
  }
  if (Pressed(TInputButton::Decision)) {
    PlayDecisionSound();
    ValueWindow.Discard();
    // The variable is written only on this path. Cancel closes the editor and leaves the old value
    // in place.
    SystemState().SetVariable(RightWindow.EntryAt(RightWindow.CursorIndex), ValueWindow.Value);
    RightWindow.Redraw(Memory.Mode, Group());
    RightWindow.SetCursorActive(true);
    focus_ = TFocus::Entries;
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ValueWindow.Discard();
    RightWindow.SetCursorActive(true);
    focus_ = TFocus::Entries;
  }
}

void TLcfDebugScene::Draw() {
  // Until the first Update has run Open, the windows are not set up, so nothing is drawn.
  if (!open_) return;
  TNimbraBoard& board = Runtime().Draw->Board;
  if (const TLcfSystemGraphic* skin = Ui().Windows.Graphic)
    board.FillColor(board.BoundsRect(), skin->BackgroundColor());
  else
    board.ClearBoard();
  LeftWindow.Paint(board);
  RightWindow.Paint(board);
  ValueWindow.Paint(board);
}

}  // namespace qav
