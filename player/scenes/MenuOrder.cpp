// The menu's order screen: the members are taken one by one into a new order, which is
// confirmed or done again.
#include "player/input/MultiInput.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/MenuText.h"
#include "player/world/WorldLinks.h"
#include "player/state/SaveData.h"

namespace qav {

// Runs the order screen in two phases, told apart by SortWindow.AllTaken. While members remain,
// decision takes one and cancel puts the last one back, or leaves if nobody is taken. Once all are
// taken, the confirm and redo choice has the input, and the party stays unchanged until confirm.
void TLcfMenuScene::SetupOrder() { SortWindow.Setup(); }

void TLcfMenuScene::UpdateOrder() {
  SortWindow.Update();
  const TMultiInput& input = *Runtime().Input;
  const bool decision = input.IsPressed(TInputButton::Decision);
  const bool cancel = input.IsPressed(TInputButton::Cancel);
  if (SortWindow.AllTaken()) {
    if (decision && SortWindow.Choice.CursorIndex == 0) {
      PlayDecisionSound();
      TLcfgPartyInfo& party = GameState().partyInfo;
      const std::vector<int> order = SortWindow.NewOrder();
      // Everyone is removed before anyone is added, so the party is rebuilt in the chosen
      // sequence: members 1, 2, 3 with the order 3, 1, 2 are added back as 3, 1, 2.
      for (int id : order) party.RemoveMember(id);
      for (int id : order) party.AddMember(id);
      if (WorldLinks().refreshPartySprite) WorldLinks().refreshPartySprite();
      ChangeScreen(TMenuScreen::Main);
    } else if (decision || cancel) {
      PlayCancelSound();
      SortWindow.Setup();
    }
    return;
  }
  if (decision) {
    if (SortWindow.Take())
      PlayDecisionSound();
    else
      PlayBuzzer();
  } else if (cancel) {
    if (SortWindow.NewOrder().empty()) {
      ChangeScreen(TMenuScreen::Main);
    } else {
      PlayCancelSound();
      SortWindow.PutBack();
    }
  }
}

}  // namespace qav
