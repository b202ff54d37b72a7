// Item and skill effects of the main menu.
#include "player/scenes/MenuEffects.h"

#include <algorithm>
#include <cstdint>

#include "player/data/DataBaseObj.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {
namespace {

int StateTotal() { return static_cast<int>(DataBase().states.Count()); }

// Percent of a maximum plus a fixed amount, kept inside 32 bits.
int Amount(int maximum, int percent, int points) {
  return static_cast<int>(ClampRange(int64_t{maximum} * percent / 100 + points, INT32_MIN, INT32_MAX));
}

}  // namespace

bool MayUseItem(const TLcfgPlayerItem& actor, const TLcfItemItem& item) {
  if (DataBase().system.usabilityByClass != 0) return item.UsableByClass(actor.classId > 0 ? actor.classId : 0) != 0;
  return item.UsableByActor(actor.ID) != 0;
}

bool MedicineOnActor(const TLcfItemItem& item, TLcfgPlayerItem& actor) {
  if (!actor.CanUseItem(item.ID)) return false;
  if (item.knockedOutOnly && actor.hp != 0) return false;
  const bool wasDown = actor.hp == 0;
  bool effect = false;
  if (item.hpPercent > 0 || item.hpPoints > 0)
    effect |= actor.GainHp(Amount(actor.MaxHp(), item.hpPercent, item.hpPoints)) > 0;
  if (item.spPercent > 0 || item.spPoints > 0)
    effect |= actor.GainSp(Amount(actor.MaxSp(), item.spPercent, item.spPoints)) > 0;
  for (int s = 1; s <= StateTotal(); ++s) {
    if (!item.StateFlag(s) || !actor.HasState(s)) continue;
    actor.RemoveState(s);
    effect = true;
  }
  if (wasDown && actor.IsAlive()) actor.GainHp(std::max(0, Amount(actor.MaxHp(), item.hpPercent, item.hpPoints) - 1));
  return effect;
}

bool BookOnActor(const TLcfItemItem& item, TLcfgPlayerItem& actor) {
  if (!actor.CanUseItem(item.ID) || !actor.IsAlive() || actor.KnowsSkill(item.skillId)) return false;
  actor.LearnSkill(item.skillId);
  return true;
}

bool SeedOnActor(const TLcfItemItem& item, TLcfgPlayerItem& actor) {
  if (!actor.CanUseItem(item.ID) || !actor.IsAlive()) return false;
  const int gains[6] = {item.maxHPGain, item.maxSPGain, item.attackGain, item.defenseGain, item.spiritGain,
                        item.agilityGain};
  for (int p = 0; p < 6; ++p) actor.ChangeBonus(p, gains[p]);
  return true;
}

bool SkillInMenu(const TLcfgPlayerItem& user, const TLcfSkillItem& skill, TLcfgPlayerItem& target) {
  const int amount = user.SkillAmount(skill.ID, target);
  bool wasDown = target.hp == 0;
  bool effect = false;
  if (skill.affectHP) effect |= target.GainHp(amount) > 0;
  if (skill.affectSP) effect |= target.GainSp(amount) > 0;
  for (int s = 1; s <= StateTotal(); ++s) {
    if (!skill.StateFlag(s)) continue;
    if (skill.stateEffect == 0) {
      if (!target.HasState(s)) continue;
      target.RemoveState(s);
      effect = true;
      if (wasDown && target.IsAlive()) {
        const int64_t more = skill.affectHP ? int64_t{amount} - 1 : int64_t{amount} * target.MaxHp() / 100 - 1;
        target.GainHp(static_cast<int>(ClampRange(more, INT32_MIN, INT32_MAX)));
        wasDown = false;  // a revival heals once, however many states it removed
      }
    } else if (!target.HasState(s)) {
      target.AddState(s);
      effect = true;
    }
  }
  return effect;
}

int ItemSkillUser(const TLcfgPartyInfo& party, const TLcfItemItem& item) {
  int best = -1;
  for (int i = 0; i < party.MemberCount(); ++i) {
    const TLcfgPlayerItem* a = party.Member(i);
    if (!a || !MayUseItem(*a, item) || !a->CanAct()) continue;
    if (best < 0 || a->level > party.Member(best)->level) best = i;
  }
  return best;
}

int MenuSkillCost(const TLcfgPlayerItem& actor, const TLcfSkillItem& skill) {
  return actor.SkillCost(skill, actor.HalfSpCost());
}

}  // namespace qav
