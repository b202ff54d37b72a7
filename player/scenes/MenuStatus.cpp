// The menu's status screen.
#include "player/input/MultiInput.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"

namespace qav {

// Shows one member's status with the party's gold and handles the input there. Cancel returns to
// the main menu, while right and left step through the members.
void TLcfMenuScene::SetupStatus() {
  StatusView.Setup(member_);
  GoldWindow.PlaceAndRefresh(0, 208, 124, 32, false);
}

void TLcfMenuScene::UpdateStatus() {
  StatusView.Update();
  GoldWindow.Update();
  const TMultiInput& input = *Runtime().Input;
  if (input.IsPressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ChangeScreen(TMenuScreen::Main);
  } else if (input.IsPressed(TInputButton::Right) || input.IsPressed(TInputButton::Left)) {
    // A lone member has no neighbour, so the keys do nothing, not even a sound. Right wins if both
    // are pressed.
    if (GameState().partyInfo.MemberCount() >= 2) {
      PlayCursorSound();
      SwitchMember(input.IsPressed(TInputButton::Right) ? 1 : -1);
    }
  }
}

}  // namespace qav
