// The menu's equip screen: choosing a slot, previewing a candidate's parameters, and
// equipping it.
#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }

bool TwoHanded(int item) {
  const TLcfItemItem* record = item > 0 ? DataBase().items.Find(item) : nullptr;
  return record && record->IsTwoHanded();
}

}  // namespace

void TLcfMenuScene::SetupEquip() {
  TLcfgPlayerItem* actor = MemberActor();
  equipListActive_ = false;
  equipSlot_ = 0;
  if (actor) EquipWindow.Setup(*actor);
}

// The preview changes only the actor's slots, never the inventory: the remembered
// five items come back, then the candidate goes in, and a two-handed weapon empties the
// other hand.
void TLcfMenuScene::RestoreEquipment() {
  if (TLcfgPlayerItem* actor = MemberActor()) actor->equipment = rememberedEquipment_;
}

void TLcfMenuScene::PreviewCandidate() {
  TLcfgPlayerItem* actor = MemberActor();
  if (!actor) return;
  RestoreEquipment();
  const TParameterSet current = ParametersOf(*actor);
  const int candidate = EquipWindow.ItemAt(EquipWindow.CursorIndex);
  actor->equipment[static_cast<size_t>(equipSlot_)] = static_cast<uint16_t>(candidate);
  if (equipSlot_ <= 1 && actor->equipment[0] && actor->equipment[1] &&
      (TwoHanded(actor->equipment[0]) || TwoHanded(actor->equipment[1])))
    actor->equipment[equipSlot_ == 0 ? 1 : 0] = 0;
  const TParameterSet withCandidate = ParametersOf(*actor);
  EquipWindow.Parameters.Show(actor->GetName(), current, &withCandidate);
  EquipWindow.ShowHelp(candidate);
}

void TLcfMenuScene::UpdateEquip() {
  TLcfgPlayerItem* actor = MemberActor();
  if (!actor) return;
  if (!equipListActive_) {
    const int slot = EquipWindow.Slots.CursorIndex;
    EquipWindow.Update();
    if (EquipWindow.Slots.CursorIndex != slot || equipSlot_ != EquipWindow.Slots.CursorIndex) {
      equipSlot_ = EquipWindow.Slots.CursorIndex;
      EquipWindow.BuildList(equipSlot_);
    }
    EquipWindow.ShowHelp(actor->Equipment(equipSlot_));
    if (Pressed(TInputButton::Decision)) {
      const TLcfItemItem* equipped = actor->EquippedItem(equipSlot_);
      if (actor->lockEquipment || (equipped && equipped->cursed) || actor->IsCursed()) {
        PlayBuzzer();
        return;
      }
      PlayDecisionSound();
      rememberedEquipment_ = actor->equipment;
      equipListActive_ = true;
      EquipWindow.Slots.SetCursorActive(false);
      EquipWindow.Slots.SetCursorVisible(true);
      EquipWindow.SetCursorActive(true);
      PreviewCandidate();
    } else if (Pressed(TInputButton::Cancel)) {
      PlayCancelSound();
      ChangeScreen(TMenuScreen::Main);
    } else if (Runtime().Input->IsPressed(TInputButton::Right) || Runtime().Input->IsPressed(TInputButton::Left)) {
      if (GameState().partyInfo.MemberCount() >= 2) {
        PlayCursorSound();
        SwitchMember(Runtime().Input->IsPressed(TInputButton::Right) ? 1 : -1);
      }
    }
    return;
  }
  const int before = EquipWindow.CursorIndex;
  EquipWindow.Update();
  if (EquipWindow.CursorIndex != before) PreviewCandidate();
  if (Pressed(TInputButton::Decision)) {
    PlayDecisionSound();
    const int candidate = EquipWindow.ItemAt(EquipWindow.CursorIndex);
    RestoreEquipment();
    actor->Equip(equipSlot_, candidate);
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    RestoreEquipment();
  } else {
    return;
  }
  equipListActive_ = false;
  EquipWindow.SetCursorVisible(false);
  EquipWindow.BuildList(equipSlot_);
  EquipWindow.Parameters.Show(actor->GetName(), ParametersOf(*actor), nullptr);
  EquipWindow.Slots.Refresh();
  EquipWindow.Slots.SetCursorActive(true);
}

// Left and right on the equip and status screens: the previous or next member in
// party order, wrapping.
void TLcfMenuScene::SwitchMember(int step) {
  const int count = GameState().partyInfo.MemberCount();
  if (count < 1) return;
  member_ = ((member_ + step) % count + count) % count;
  ChangeScreen(screen_);
}

}  // namespace qav
