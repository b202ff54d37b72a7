// The menu's item screen and the choice of the member an item is used on.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/MenuEffects.h"
#include "player/scenes/MenuText.h"
#include "player/world/WorldLinks.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Runs the item list and the target choice that follows it. A decision in the list turns the
// cursor's row back into an item ID and stores it with the scroll position in the scene, where the
// later screens read it. The item then goes to the skill code, opens the target screen or sets its
// switch at once. The target screen stays open after a use, so an item can be applied repeatedly
// until the player cancels.
bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }

// For equipment the usableAsSkill flag decides; on an item that is neither equipment nor of the
// Special type the flag has no effect.
bool InvokesSkill(const TLcfItemItem& item) {
  return item.type == static_cast<uint8_t>(TItemType::Special) || (item.EquipmentSlot() >= 0 && item.usableAsSkill);
}

std::vector<TListEntry> InventoryRows() {
  std::vector<TListEntry> rows;
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  if (!party) return rows;
  for (int i = 0; i < party->ItemEntryCount(); ++i) {
    const TLcfItemItem* item = DataBase().items.Find(party->ItemAt(i));
    // Entries without a database record get no row, so a row number isn't an index into the
    // party's entries. UpdateItems has to skip the same entries when it maps back.
    if (!item) continue;
    rows.push_back({item->name, party->ItemCountAt(i), party->ItemUsableNow(item->ID), item->description});
  }
  return rows;
}

}  // namespace

void TLcfMenuScene::SetupItems() {
  ItemWindow.SetupInMenu(InventoryRows);
  // The list may have become shorter since the rows were remembered (an item ran out).
  const int lastRow = std::max(0, (ItemWindow.ItemCount - 1) / ItemWindow.Columns);
  // With 5 items in 2 columns the last row is (5 - 1) / 2 = 2, so a remembered top row of 4
  // becomes 2. The max with 0 covers the empty list.
  ItemWindow.SetTopRow(std::min(itemTop_, lastRow));
  ItemWindow.SetCursor(itemCursor_);
  ItemWindow.SetCursorActive(true);
}

void TLcfMenuScene::UpdateItems() {
  ItemWindow.Update();
  if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ChangeScreen(TMenuScreen::Main);
    return;
  }
  if (!Pressed(TInputButton::Decision)) return;
  TLcfgPartyInfo& party = GameState().partyInfo;
  // The rows skip entries whose item is missing from the database; find the entry shown.
  const int row = ItemWindow.CursorIndex;
  int id = 0;
  for (int i = 0, shown = 0; i < party.ItemEntryCount(); ++i) {
    if (!DataBase().items.Find(party.ItemAt(i))) continue;
    // With entries A, missing, C and the cursor on row 1, A counts as row 0, the missing one isn't
    // counted, and C matches.
    if (shown++ == row) {
      id = party.ItemAt(i);
      break;
    }
  }
  // The ID is still 0 when no entry matched the row, as with an empty list.
  if (id == 0 || !party.ItemUsableNow(id)) {
    PlayBuzzer();
    return;
  }
  PlayDecisionSound();
  // A nonzero value also tells the skill code that an item invoked the skill, which decides the
  // payment, the header and the screen that cancel returns to.
  chosenItem_ = id;
  itemTop_ = ItemWindow.TopRow;
  itemCursor_ = ItemWindow.CursorIndex;
  const TLcfItemItem& item = DataBase().items.ById(id);
  if (InvokesSkill(item)) {
    chosenSkill_ = item.skillId;
    const TLcfSkillItem& skill = DataBase().skills.ById(chosenSkill_);
    // The skill needs a party member as its user even though the item pays, so one is picked
    // before dispatching.
    skillUser_ = ItemSkillUser(party, item);
    DispatchSkill(skill);
    return;
  }
  switch (static_cast<TItemType>(item.type)) {
    case TItemType::Medicine:
    case TItemType::Book:
    case TItemType::Seed: ChangeScreen(TMenuScreen::ItemTarget); break;
    case TItemType::Switch:
      // A switch item needs no target: the charge is taken, the switch is set, and only then are
      // the pages refreshed, so that they see the new value. The menu closes afterwards.
      party.UseItemCharge(id);
      GameState().system.SetSwitch(item.switchId, true);
      if (WorldLinks().refreshPages) WorldLinks().refreshPages();
      Close(20);
      break;
    default: break;
  }
}

void TLcfMenuScene::SetupItemTarget() {
  const TLcfItemItem& item = DataBase().items.ById(chosenItem_);
  TargetWindow.Setup();
  TargetWindow.ShowHeader(item.name, DataBase().vocabulary.Text(vocab::kPossession),
                          FormatNumber("%2d", GameState().partyInfo.ItemCount(chosenItem_)), 116);
  // The scope field counts for medicine only; a book or seed goes to one member whatever it holds.
  const bool all = item.type == static_cast<uint8_t>(TItemType::Medicine) && item.medicineScope == 1;
  TargetWindow.SetMode(all ? TLcfMenuStatusWindow2::TTargetMode::All : TLcfMenuStatusWindow2::TTargetMode::One, 0);
}

void TLcfMenuScene::UpdateItemTarget() {
  TargetWindow.Update();
  if (Pressed(TInputButton::Decision)) {
    ApplyItem();
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ChangeScreen(TMenuScreen::Items);
  }
}

void TLcfMenuScene::ApplyItem() {
  TLcfgPartyInfo& party = GameState().partyInfo;
  if (!party.Owns(chosenItem_)) {
    PlayBuzzer();
    return;
  }
  const TLcfItemItem& item = DataBase().items.ById(chosenItem_);
  if (InvokesSkill(item)) {
    ApplySkill();
    return;
  }
  TLcfgPlayerItem* selected = party.Member(TargetWindow.CursorIndex);
  bool effect = false;
  switch (static_cast<TItemType>(item.type)) {
    case TItemType::Medicine:
      if (TargetWindow.Mode() == TLcfMenuStatusWindow2::TTargetMode::All) {
        // The |= calls MedicineOnActor for every member. A short-circuiting || would stop at the
        // first one who benefits and leave the rest untreated.
        for (int i = 0; i < party.MemberCount(); ++i) effect |= MedicineOnActor(item, *party.Member(i));
      } else if (selected) {
        effect = MedicineOnActor(item, *selected);
      }
      break;
    case TItemType::Book: effect = selected && BookOnActor(item, *selected); break;
    case TItemType::Seed: effect = selected && SeedOnActor(item, *selected); break;
    default: break;
  }
  // Nothing is used up when no target was affected, for example when no member is under the
  // cursor.
  if (!effect) {
    PlayBuzzer();
    return;
  }
  PlayItemSound();
  party.UseItemCharge(chosenItem_);
  // The window is redrawn after the effect and the charge, so both the members' values and the
  // remaining count are current.
  TargetWindow.Refresh();
  TargetWindow.DrawCursorItem(TargetWindow.CursorIndex, true);
  TargetWindow.ShowHeader(item.name, DataBase().vocabulary.Text(vocab::kPossession),
                          FormatNumber("%2d", party.ItemCount(chosenItem_)), 116);
}

}  // namespace qav
