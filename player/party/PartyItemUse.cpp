// Whether an inventory item can be used now, in the menu or in battle.
#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Decides from the current scene whether an item may be used, without checking how many the party
// holds. Equipment that casts a skill is judged before the item type is looked at. In the menu,
// special items go on to a check of their skill and, for ordinary skills, of the members. Scenes
// other than menu and battle allow nothing.
bool SkillChangesSomething(const TLcfSkillItem& s) {
  if (s.affectHP || s.affectSP) return true;
  for (int id = 1; id <= static_cast<int>(DataBase().states.Count()); ++id)
    if (s.StateFlag(id)) return true;
  return false;
}

bool SpecialUsableInMenu(const TLcfgPartyInfo& party, const TLcfItemItem& item, const TLcfSkillItem& s) {
  switch (s.type) {
    // At least two teleport targets are needed; a single one is refused.
    case 1: return TeleportAllowed() && TeleportTargetCount() > 1 && !AboardVehicle();
    case 2: return EscapeAllowed() && EscapePointSet() && !AboardVehicle();
    case 3: return s.usableOnField;
    default: break;
  }
  if (s.scope < 2 || !SkillChangesSomething(s)) return false;
  // One member who can act and whom the item admits is enough. Class values of 0 and below,
  // including the unset -1, are all asked about as class 0.
  bool byClass = DataBase().system.usabilityByClass != 0;
  for (int i = 0; i < party.MemberCount(); ++i) {
    const TLcfgPlayerItem* a = party.Member(i);
    if (!a || !a->CanAct()) continue;
    bool may = byClass ? item.UsableByClass(a->classId > 0 ? a->classId : 0) : item.UsableByActor(a->ID);
    if (may) return true;
  }
  return false;
}

}  // namespace

bool TLcfgPartyInfo::ItemUsableNow(int itemId) const {
  if (itemId == 0) return false;
  const TLcfItemItem* item = DataBase().items.Find(itemId);
  if (!item) return false;
  auto type = static_cast<TItemType>(item->type);
  bool equipmentSkill = item->EquipmentSlot() >= 0 && item->usableAsSkill;
  int scene = CurrentScene();
  if (scene == kSceneMenu) {
    if (equipmentSkill) {
      const TLcfSkillItem* s = DataBase().skills.Find(item->skillId);
      // The same lowest scope that ordinary special items need in the menu.
      return s && s->scope >= 2;
    }
    switch (type) {
      case TItemType::Medicine:
      case TItemType::Book:
      case TItemType::Seed: return true;
      case TItemType::Switch: return item->usableOnField;
      case TItemType::Special: {
        const TLcfSkillItem* s = DataBase().skills.Find(item->skillId);
        return s && SpecialUsableInMenu(*this, *item, *s);
      }
      default: return false;
    }
  }
  if (scene == kSceneBattle) {
    // In battle the skill is not looked up here, so neither its scope nor its existence matters to
    // the answer.
    if (equipmentSkill) return true;
    switch (type) {
      case TItemType::Medicine: return !item->fieldOnly;
      case TItemType::Switch: return item->usableInBattle;
      case TItemType::Special: {
        const TLcfSkillItem* s = DataBase().skills.Find(item->skillId);
        return s && (s->IsNormal() || (s->type == 3 && s->usableInBattle));
      }
      default: return false;
    }
  }
  return false;
}

}  // namespace qav
