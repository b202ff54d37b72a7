// Actors' equipment: what may be worn where, equipping with the inventory, the
// two-handed and cursed rules, states that armour adds; item use, battle items and
// the per-step state effects on the map.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "platform/Errors.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {


// Manages what an actor wears and what follows from it. MayUse and FitsSlot decide together
// whether an item suits an actor and a slot; EquipSlot then exchanges it with the party's stock,
// swaps the states armour gives and calls itself once more to clear the other hand for a
// two-handed weapon. The equipment array holds item IDs with 0 for an empty slot, and the state
// queries and the battle item list read it afresh on each call. StepEffects applies the HP and SP
// changes of states while walking.
bool MayUse(const TLcfgPlayerItem& a, const TLcfItemItem& item) {
  // One database setting decides whether the item's class list or its actor list counts. An actor
  // without a class is looked up as class 0.
  if (DataBase().system.usabilityByClass != 0) return item.UsableByClass(a.classId > 0 ? a.classId : 0) != 0;
  return item.UsableByActor(a.ID) != 0;
}

bool FitsSlot(const TLcfgPlayerItem& a, int slot, const TLcfItemItem& item) {
  switch (slot) {
    case 0: return item.type == static_cast<uint8_t>(TItemType::Weapon);
    // An actor with two weapons holds the second one in the shield slot and cannot take a shield
    // there.
    case 1: return item.type == static_cast<uint8_t>(a.twoWeapons ? TItemType::Weapon : TItemType::Shield);
    case 2: return item.type == static_cast<uint8_t>(TItemType::Armour);
    case 3: return item.type == static_cast<uint8_t>(TItemType::Helmet);
    case 4: return item.type == static_cast<uint8_t>(TItemType::Accessory);
    default: return false;
  }
}

// The one test for armour that gives states; equipping, removing and StateKeptByEquipment share
// it, so they agree on which items count.
bool AddsStates(const TLcfItemItem* item) { return item && item->IsArmour() && item->stateEffect == 1; }

bool IsCursedTwoHander(const TLcfItemItem* item) { return item && item->IsTwoHanded() && item->cursed; }

bool IsTwoHander(const TLcfItemItem* item) { return item && item->IsTwoHanded(); }

}  // namespace

// Item 0, taking the slot's item off, passes for any valid slot. Ownership is not checked here,
// and a slot out of range fails instead of answering false.
bool TLcfgPlayerItem::CanEquip(int slot, int item) const {
  if (slot < 0 || slot >= kEquipmentSlots) Fail("LGD_Player", "equipment slot out of range");
  if (item == 0) return true;
  const TLcfItemItem* rec = DataBase().items.Find(item);
  return rec && MayUse(*this, *rec) && FitsSlot(*this, slot, *rec);
}

void TLcfgPlayerItem::Equip(int slot, int item) { EquipSlot(slot, item, true); }

// `checkCurse` is clear when the two-handed rule itself frees the other hand: a cursed
// two-handed weapon must not keep a shield beside it (or undo its own equipping).
void TLcfgPlayerItem::EquipSlot(int slot, int item, bool checkCurse) {
  // The range test stands first because CanEquip fails on a bad slot. Putting on the item already
  // worn skips the exchange, so the stock is left alone.
  if (slot >= 0 && slot < kEquipmentSlots && CanEquip(slot, item) && item != equipment[slot]) {
    // A cursed two-handed weapon in one hand blocks any change to the other.
    bool refused = checkCurse && ((slot == 0 && IsCursedTwoHander(EquippedItem(1))) ||
                                  (slot == 1 && IsCursedTwoHander(EquippedItem(0))));
    if (!refused) {
      // Read before the slot is overwritten, since EquippedItem would afterwards give the new item
      // and the old one's states could not be found.
      const TLcfItemItem* old = EquippedItem(slot);
      int oldId = equipment[slot];
      if (party) party->GainItem(oldId, 1);
      equipment[slot] = static_cast<uint16_t>(item);
      if (party) party->LoseItem(item, 1);
      // The old item's states go before the new item's come, so a state that both give is set
      // again rather than lost.
      if (AddsStates(old))
        for (int s = 1; s <= static_cast<int>(DataBase().states.Count()); ++s)
          if (old->StateFlag(s)) RemoveState(s);
      if (const TLcfItemItem* now = EquippedItem(slot)) AddEquipmentStates(*now);
    }
  }
  // The hand just changed wins. A two-handed sword put in slot 0 beside a shield clears slot 1 and
  // returns the shield to the party; the inner call ends there, as one hand is now empty.
  if (equipment[0] && equipment[1] && (IsTwoHander(EquippedItem(0)) || IsTwoHander(EquippedItem(1)))) {
    if (slot == 0) EquipSlot(1, 0, false);
    else if (slot == 1) EquipSlot(0, 0, false);
  }
}

// Writes the slot without the wearing rules, the stock or the states. The value is held to 16
// bits, the width of a slot.
void TLcfgPlayerItem::SetEquipmentRaw(int slot, int item) {
  if (slot < 0 || slot >= kEquipmentSlots) Fail("LGD_Player", "equipment slot out of range");
  equipment[slot] = static_cast<uint16_t>(ClampRange(item, 0, 65535));
  // Clearing the other hand does go through EquipSlot, so the item removed there returns to the
  // party and takes its states with it.
  if (equipment[0] && equipment[1] && (IsTwoHander(EquippedItem(0)) || IsTwoHander(EquippedItem(1)))) {
    if (slot == 0) EquipSlot(1, 0, false);
    else if (slot == 1) EquipSlot(0, 0, false);
  }
}

bool TLcfgPlayerItem::IsEquipped(int item) const {
  // Without this, 0 would match an empty slot.
  if (item == 0) return false;
  for (uint16_t e : equipment)
    if (e == item) return true;
  return false;
}

int TLcfgPlayerItem::EquippableCount(int slot) const {
  // Starts at 1 for the choice of wearing nothing. With two fitting items the count is 3, and
  // EquippableAt answers 0 at index 2.
  int n = 1;
  if (!party || slot < 0 || slot >= kEquipmentSlots) return n;
  for (int i = 0; i < party->ItemEntryCount(); ++i)
    if (const TLcfItemItem* rec = DataBase().items.Find(party->ItemAt(i));
        rec && MayUse(*this, *rec) && FitsSlot(*this, slot, *rec))
      ++n;
  return n;
}

// Uses the same tests as EquippableCount and must stay in step with it. The countdown of n comes
// last in the condition, so items that do not fit are not counted.
int TLcfgPlayerItem::EquippableAt(int slot, int n) const {
  if (!party || slot < 0 || slot >= kEquipmentSlots || n < 0) return 0;
  for (int i = 0; i < party->ItemEntryCount(); ++i)
    if (const TLcfItemItem* rec = DataBase().items.Find(party->ItemAt(i));
        rec && MayUse(*this, *rec) && FitsSlot(*this, slot, *rec) && n-- == 0)
      return rec->ID;
  return 0;
}

void TLcfgPlayerItem::AddArmourStates() {
  for (int slot = 1; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* item = EquippedItem(slot)) AddEquipmentStates(*item);
  // Comes after the loop, so the pose is chosen from the finished set of states.
  RecomputePose();
}

void TLcfgPlayerItem::AddEquipmentStates(const TLcfItemItem& item) {
  if (!AddsStates(&item)) return;
  bool battle = BattleState().InBattle();
  for (int s = 1; s <= static_cast<int>(DataBase().states.Count()); ++s) {
    if (!item.StateFlag(s)) continue;
    const TLcfStatusItem* st = DataBase().states.Find(s);
    // States with persistence 1 are added anywhere, the others only during a battle.
    if (st && (st->persistence == 1 || battle)) AddState(s);
  }
}

// Mirrors the rule in AddEquipmentStates: outside battle, armour holds only states with
// persistence 1.
bool TLcfgPlayerItem::StateKeptByEquipment(int state) const {
  const TLcfStatusItem* st = DataBase().states.Find(state);
  if (!st || !(st->persistence == 1 || BattleState().InBattle())) return false;
  for (int slot = 1; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot); AddsStates(it) && it->StateFlag(state)) return true;
  return false;
}

void TLcfgPlayerItem::ReaddEquipmentStates() {
  for (int slot = 0; slot < kEquipmentSlots; ++slot)
    if (const TLcfItemItem* it = EquippedItem(slot)) AddEquipmentStates(*it);
}

void TLcfgPlayerItem::RecomputePose() {
  PartyScreen().RecomputePose(*this);
}

// ---- items ----

bool TLcfgPlayerItem::CanUseItem(int item) const {
  if (item == 0) return false;
  const TLcfItemItem* rec = DataBase().items.Find(item);
  if (!rec) return false;
  // Medicine skips the class and actor lists; for it, only the party's ownership counts.
  if (rec->type != static_cast<uint8_t>(TItemType::Medicine) && !MayUse(*this, *rec)) return false;
  return party && party->Owns(item);
}

// Builds the list anew from the party's stock, then adds worn items that can be used as skills,
// although the stock does not hold those.
void TLcfgPlayerItem::BuildBattleItems() {
  battleItems.clear();
  if (party)
    for (int i = 0; i < party->ItemEntryCount(); ++i)
      battleItems.push_back({party->ItemAt(i), std::min(kMaxItemCount, party->ItemCountAt(i))});
  for (int slot = 0; slot < kEquipmentSlots; ++slot) {
    const TLcfItemItem* it = EquippedItem(slot);
    if (!it || !it->usableAsSkill) continue;
    // Finds the place by ascending ID, which relies on the party's entries being in that order.
    // With 3 and 8 in the list, a worn 5 goes in before 8.
    auto at = std::find_if(battleItems.begin(), battleItems.end(), [&](const TBattleItem& b) { return b.item >= it->ID; });
    // A worn item that is also in stock raises that entry by one, up to the limit. The same item
    // worn in two slots counts twice.
    if (at != battleItems.end() && at->item == it->ID) at->count = std::min(kMaxItemCount, at->count + 1);
    else battleItems.insert(at, {it->ID, 1});
  }
}

int TLcfgPlayerItem::BattleItemAt(int index) const {
  return index >= 0 && index < BattleItemCount() ? battleItems[index].item : 0;
}

int TLcfgPlayerItem::BattleItemAmount(int index) const {
  return index >= 0 && index < BattleItemCount() ? battleItems[index].count : 0;
}

// ---- map steps ----

void TLcfgPlayerItem::StepEffects() {
  int64_t steps = party ? party->steps : 0;
  auto damageFlash = [] {
    PartyLink().Flash(31, 10, 10, 20, 6);
  };
  // States act one after another, so two that drain HP on the same step both take their share.
  for (int s = 1; s <= static_cast<int>(DataBase().states.Count()); ++s) {
    if (!HasState(s)) continue;
    const TLcfStatusItem* st = DataBase().states.Find(s);
    if (!st) continue;
    // The test for a positive interval also prevents a division by zero. An interval of 3 acts on
    // steps 3, 6 and 9. Change 1 restores, 0 takes away and flashes the screen, other values do
    // nothing.
    if (st->hpMapSteps > 0 && steps % st->hpMapSteps == 0) {
      if (st->hpChange == 1) GainHp(st->hpMapPoints);
      else if (st->hpChange == 0) LoseHp(st->hpMapPoints, false), damageFlash();
    }
    if (st->spMapSteps > 0 && steps % st->spMapSteps == 0) {
      if (st->spChange == 1) GainSp(st->spMapPoints);
      else if (st->spChange == 0) LoseSp(st->spMapPoints), damageFlash();
    }
  }
}

}  // namespace qav
