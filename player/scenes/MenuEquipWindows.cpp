// The equip screen's windows.
#include "player/scenes/MenuEquipWindows.h"

#include "player/data/DataBaseObj.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/MenuText.h"
#include "player/ui/CodePage.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Draws the equip screen and keeps the list of items the actor could put in a slot. The list
// window owns the help, parameter and slot windows and forwards updating, painting and discarding
// to them. Setup stores the actor and fills all four for slot 0; afterwards BuildList, ShowHelp
// and Parameters.Show are called separately, since none of them triggers another. Both windows
// that read the actor hold a pointer rather than a copy, so the actor must outlive its display.
constexpr int kLabel = 1;
constexpr int kSlotWords[kEquipmentSlots] = {vocab::kWeapon, vocab::kShield, vocab::kArmour, vocab::kHelmet,
                                             vocab::kAccessory};
// Must stay in the order of ParametersOf, because Show pairs label and value by the same index.
constexpr int kParameterWords[4] = {vocab::kAttack, vocab::kDefence, vocab::kSpirit, vocab::kAgility};

}  // namespace

std::string SlotLabel(const TLcfgPlayerItem& actor, int slot) {
  // Tested before the table lookup, so slot 1 of an actor with two weapons reads as a weapon
  // rather than a shield. Other slots outside the table give an empty label.
  if (slot == 1 && actor.twoWeapons) return DataBase().vocabulary.Text(vocab::kWeapon);
  return slot >= 0 && slot < kEquipmentSlots ? DataBase().vocabulary.Text(kSlotWords[slot]) : std::string();
}

std::string EquippedName(const TLcfgPlayerItem& actor, int slot) {
  const TLcfItemItem* item = actor.EquippedItem(slot);
  return item ? item->name : std::string();
}

TParameterSet ParametersOf(const TLcfgPlayerItem& actor) {
  return {actor.Attack(), actor.Defense(), actor.Spirit(), actor.Agility()};
}

// --- parameters ---

void TLcfEquipSubWindow1::Setup() { Place(0, 32, 124, 96, false); }

// The candidate is passed by pointer so that null can mean no preview; each row then stops after
// its current value.
void TLcfEquipSubWindow1::Show(const std::string& name, const TParameterSet& current, const TParameterSet* candidate) {
  Refresh();
  DrawItemText(8, 8, name, 0, true);
  for (int k = 0; k < 4; ++k) {
    const int y = 24 + 16 * k;
    DrawItemText(8, y, DataBase().vocabulary.Text(kParameterWords[k]), kLabel, true);
    DrawItemText(56, y, FormatNumber("%4d", current[static_cast<size_t>(k)]), 0, true);
    if (!candidate) continue;
    const int now = current[static_cast<size_t>(k)], then = (*candidate)[static_cast<size_t>(k)];
    DrawItemText(80, y, MenuWord(TMenuWord::Arrow), kLabel, true);
    // The colour follows the comparison: 50 to 62 is drawn in colour 2, 50 to 41 in colour 3, and
    // an unchanged value in colour 0.
    DrawItemText(92, y, FormatNumber("%4d", then), then > now ? 2 : then < now ? 3 : 0, true);
  }
}

// --- slots ---

void TLcfEquipSubWindow2::Setup(const TLcfgPlayerItem* actor, int x, int y) {
  actor_ = actor;
  Place(x, y, 196, 96, false);
  ItemCount = kEquipmentSlots;
  Refresh();
}

void TLcfEquipSubWindow2::DrawItem(int x, int y, int index) {
  if (!actor_ || index < 0 || index >= kEquipmentSlots) return;
  DrawItemText(x, y, SlotLabel(*actor_, index), kLabel, false);
  DrawItemText(x + 60, y, EquippedName(*actor_, index), 0, false);
}

// --- the list ---

TLcfEquipWindow::TLcfEquipWindow(const TWindowEnvironment& environment)
    : TLcfWindow(environment), Help(environment), Parameters(environment), Slots(environment) {}

void TLcfEquipWindow::Setup(TLcfgPlayerItem& actor) {
  // Set before BuildList, which gives an empty list while there is no actor.
  actor_ = &actor;
  Help.Place(0, 0, 320, 32, false);
  Parameters.Setup();
  Parameters.Show(actor.GetName(), ParametersOf(actor), nullptr);
  Slots.Setup(&actor, 124, 32);
  Slots.SetCursorActive(true);
  Columns = 2;
  // The four windows tile 320 x 240: help takes the top 32 lines, parameters (124 wide) and slots
  // (196 wide) share the next 96, and the list has the last 112.
  Place(0, 128, 320, 112, false);
  BuildList(0);
  ShowHelp(actor.Equipment(0));
}

void TLcfEquipWindow::BuildList(int slot) {
  items_.clear();
  if (actor_ && !actor_->lockEquipment) {
    const int count = actor_->EquippableCount(slot);
    for (int n = 0; n < count; ++n) items_.push_back(actor_->EquippableAt(slot, n));
  }
  ItemCount = static_cast<int>(items_.size());
  // The cursor and scroll position belong to the previous slot's list, which may have been longer,
  // so they go back to the start before the redraw.
  CursorIndex = 0;
  TopRow = 0;
  ScrollOffset = 0;
  Refresh();
}

// Returns 0 both for an index outside the list and for the empty entry, so callers can't tell the
// two apart.
int TLcfEquipWindow::ItemAt(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)] : 0;
}

void TLcfEquipWindow::ShowHelp(int item) {
  const TLcfItemItem* record = item > 0 ? DataBase().items.Find(item) : nullptr;
  Help.SetText(record ? record->description : std::string());
}

void TLcfEquipWindow::DrawItem(int x, int y, int index) {
  const int item = ItemAt(index);
  if (item == 0) return;
  const TLcfItemItem& record = DataBase().items.ById(item);
  DrawItemText(x, y, record.name, 0, false);
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  std::string count(MarkText(Graphic().CodePage(), CodePageMark::Colon));
  count += FormatNumber("%2d", party ? party->ItemCount(item) : 0);
  DrawItemText(x + 120, y, count, 0, false);
}

void TLcfEquipWindow::Update() {
  TLcfWindow::Update();
  Help.Update();
  Parameters.Update();
  Slots.Update();
}

// The list itself is painted last, after its three companions.
void TLcfEquipWindow::Paint(TNimbraBoard& board) {
  Help.Paint(board);
  Parameters.Paint(board);
  Slots.Paint(board);
  TLcfWindow::Paint(board);
}

void TLcfEquipWindow::Discard() {
  TLcfWindow::Discard();
  Help.Discard();
  Parameters.Discard();
  Slots.Discard();
  // With the actor and the items gone, BuildList gives no rows and ItemAt returns 0 until the next
  // Setup.
  actor_ = nullptr;
  items_.clear();
}

}  // namespace qav
