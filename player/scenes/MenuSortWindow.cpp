// The order screen's windows.
#include "player/scenes/MenuSortWindow.h"

#include <algorithm>

#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"

namespace qav {

// Shows the party's names beside the new order and records which members have been taken. The
// member list stays fixed from Setup on, and only the order grows or shrinks; Redraw derives both
// name lists from these two. Taking the last member opens the confirm and redo choice, but
// applying the order to the party is left to the caller.
void TLcfNameListWindow::DrawItem(int x, int y, int index) {
  if (index >= 0 && index < static_cast<int>(Names.size())) DrawItemText(x, y, Names[static_cast<size_t>(index)], 0, false);
}

TLcfSortWindow::TLcfSortWindow(const TWindowEnvironment& environment)
    : TLcfNameListWindow(environment), Taken(environment), Choice(environment) {}

void TLcfSortWindow::Setup() {
  members_.clear();
  order_.clear();
  if (const TLcfgPartyInfo* party = &GameState().partyInfo)
    for (int i = 0; i < party->MemberCount(); ++i) members_.push_back(party->MemberId(i));
  // Closes a choice left from the previous round, since redo comes back through here.
  Choice.Discard();
  Place(68, 48, 88, 80, false);
  Taken.Place(164, 48, 88, 80, false);
  Redraw();
  SetCursorActive(true);
}

void TLcfSortWindow::Redraw() {
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  auto nameOf = [&](int id) -> std::string {
    for (int i = 0; party && i < party->MemberCount(); ++i)
      if (party->MemberId(i) == id) return party->Member(i)->GetName();
    return {};
  };
  Names.clear();
  // A taken name becomes an empty string instead of being removed, so row numbers still match
  // members_, which Take indexes by the cursor. With members 1, 2, 3 and 2 taken, row 2 is still
  // member 3.
  for (int id : members_)
    Names.push_back(std::find(order_.begin(), order_.end(), id) == order_.end() ? nameOf(id) : std::string());
  Taken.Names.clear();
  for (int id : order_) Taken.Names.push_back(nameOf(id));
  ItemCount = static_cast<int>(members_.size());
  Taken.ItemCount = static_cast<int>(order_.size());
  Refresh();
  DrawCursorItem(CursorIndex, true);
  Taken.Refresh();
}

bool TLcfSortWindow::Take() {
  if (CursorIndex < 0 || CursorIndex >= static_cast<int>(members_.size())) return false;
  const int id = members_[static_cast<size_t>(CursorIndex)];
  // Refusing a member already taken keeps order_ free of duplicates, which AllTaken relies on when
  // it compares only the sizes.
  if (std::find(order_.begin(), order_.end(), id) != order_.end()) return false;
  order_.push_back(id);
  Redraw();
  if (AllTaken()) {
    SetCursorVisible(false);
    Choice.Place(120, 144, 80, 48, false);
    Choice.DrawItemText(8, 8, MenuWord(TMenuWord::Confirm), 0, true);
    Choice.DrawItemText(8, 24, MenuWord(TMenuWord::Redo), 0, true);
    Choice.ItemCount = 2;
    Choice.SetCursorActive(true);
  }
  return true;
}

// Leaves the choice window alone, so it is meant for the time before everyone is taken; after
// that, Setup starts over.
bool TLcfSortWindow::PutBack() {
  if (order_.empty()) return false;
  order_.pop_back();
  Redraw();
  return true;
}

void TLcfSortWindow::Update() {
  TLcfNameListWindow::Update();
  Taken.Update();
  Choice.Update();
}

void TLcfSortWindow::Paint(TNimbraBoard& board) {
  TLcfNameListWindow::Paint(board);
  Taken.Paint(board);
  Choice.Paint(board);
}

void TLcfSortWindow::Discard() {
  TLcfNameListWindow::Discard();
  Taken.Discard();
  Choice.Discard();
}

}  // namespace qav
