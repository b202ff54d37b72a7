// The battler base's arithmetic that the battle and the menus call: attribute rates,
// plain-attack damage, skill amounts, skill costs and whether a skill may be used.
#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/core/Random.h"
#include "player/party/LGD_Unit.h"

namespace qav {

// Works out damage, healing, SP prices and the right to use a skill, without changing a battler.
// PhysicalDamage and SkillAmountFor each make a raw amount, gather the attributes involved and
// pass both through ApplyAttributeRate; the rows of the formation count for plain attacks alone.
// CanUseSkill asks whether this battler may use a skill, drawing on SkillCost, its states and the
// current scene, while SkillHasEffect asks the same object as the target. Amounts are held in 64
// bits and limited to int on return.
int64_t TLcfgUnitItem::ApplyAttributeRate(int64_t value, const std::vector<int>& attributes,
                                          const TLcfgUnitItem& target) {
  // The flags are needed because a rate may be 0 or negative: a plain starting value of 0 would
  // beat a rate of -50.
  bool anyP = false, anyM = false;
  int64_t P = 0, M = 0;
  for (int a : attributes) {
    const TLcfAttribItem* rec = DataBase().attributes.Find(a);
    if (!rec) continue;
    // Shifts cannot carry a rank past the table's ends: rank 3 shifted by 2 is read as 4.
    int rank = static_cast<int>(ClampRange(int64_t{target.AttributeRank(a)} + target.AttributeShift(a), 0, 4));
    int64_t rate = rec->Rate(rank);
    // Within one kind only the highest rate counts, so 150 and 80 give 150.
    if (rec->kind == 0) P = anyP ? std::max(P, rate) : rate, anyP = true;
    else M = anyM ? std::max(M, rate) : rate, anyM = true;
  }
  if (anyP && !anyM) return value * P / 100;
  if (anyM && !anyP) return value * M / 100;
  if (!anyP) return value;
  // Rates of the two kinds multiply: 100 at 150 and 50 percent becomes 150, then 75.
  if (P >= 0 && M >= 0) return (value * P / 100) * M / 100;
  // Multiplying two negative rates would turn absorption back into damage, so the smaller rate is
  // used alone: -50 and 200 turn 100 into -50.
  return value * std::min(P, M) / 100;
}

// Under conditions 0 to 2 the row that is protected here is the opposite of the one RowBonus
// favours; condition 3 ignores the row in both.
bool TLcfgUnitItem::RowReduces(const TLcfgUnitItem& target, int condition) {
  return ((condition == 0 || condition == 1) && target.row == 1) || (condition == 2 && target.row == 0) ||
         condition == 3;
}

int64_t TLcfgUnitItem::RowBonus(int64_t damage, int condition) const {
  if (!IsActor()) return damage;
  bool bonus = ((condition == 0 || condition == 1) && row == 0) || (condition == 2 && row == 1) || condition == 3;
  return bonus ? damage * 125 / 100 : damage;
}

int TLcfgUnitItem::PhysicalDamage(const TLcfgUnitItem& target) const {
  int condition = BattleState().Condition();
  // Attack 100 against defense 80 gives 50 - 20 = 30. The floor of 0 comes before the attributes,
  // so a negative result can only come from their rates.
  int64_t d = std::max<int64_t>(0, Attack() / 2 - target.Defense() / 4);
  d = RowBonus(d, condition);
  std::vector<int> attributes;
  for (int a = 1; a <= static_cast<int>(DataBase().attributes.Count()); ++a)
    if (WeaponHasAttribute(a)) attributes.push_back(a);
  d = ApplyAttributeRate(d, attributes, target);
  // Applied after the bonus and the attributes, and rounded down: 30 becomes 22.
  if (target.IsActor() && RowReduces(target, condition)) d = d * 75 / 100;
  return static_cast<int>(ClampRange(d, INT32_MIN, INT32_MAX));
}

int64_t TLcfgUnitItem::SkillAmountFor(const TLcfSkillItem& s, int64_t attack, int64_t spirit,
                                      const TLcfgUnitItem& target) const {
  int64_t a = int64_t{s.power} + attack * s.physicalRate / 20 + spirit * s.magicalRate / 40;
  // Defense and spirit reduce only skills aimed at enemies; healing an ally is not weakened by the
  // ally's own values.
  if (s.scope <= 1 && !s.ignoreDefense)
    a -= int64_t{target.Defense()} * s.physicalRate / 40 + int64_t{target.Spirit()} * s.magicalRate / 80;
  a = std::max<int64_t>(a, 0);
  std::vector<int> attributes;
  for (int id = 1; id <= static_cast<int>(DataBase().attributes.Count()); ++id)
    if (s.AttributeFlag(id)) attributes.push_back(id);
  a = ApplyAttributeRate(a, attributes, target);
  if (a > 0 && s.variance > 0) {
    // The spread lies around the amount: 100 with variance 4 gives h = 40 and a result from 80 to
    // 120. The limit on h keeps the added 1 from overflowing.
    int64_t h = std::max<int64_t>(1, a * s.variance / 10);
    a = a + Random(static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX - 1) + 1)) - h / 2;
  }
  return a;
}

int TLcfgUnitItem::SkillAmount(int skill, const TLcfgUnitItem& target) const {
  const TLcfSkillItem& s = DataBase().skills.ById(skill);
  return static_cast<int>(ClampRange(SkillAmountFor(s, Attack(), Spirit(), target), INT32_MIN, INT32_MAX));
}

// Halving rounds a fixed price up and a percentage price down: 5 becomes 3 or 2. A fixed price of
// 1 therefore never becomes free.
int TLcfgUnitItem::SkillCost(const TLcfSkillItem& s, bool halved) const {
  if (s.spCostIsPercent != 0) {
    int64_t cost = int64_t{MaxSp()} * s.spCostPercent / 100;
    return static_cast<int>(halved ? cost / 2 : cost);
  }
  int64_t cost = s.spCost;
  return static_cast<int>(halved ? (cost + 1) / 2 : cost);
}

bool TLcfgUnitItem::CanUseSkill(int skill) const {
  if (skill == 0) return false;
  const TLcfSkillItem& s = DataBase().skills.ById(skill);
  if (sp < SkillCost(s, HalfSpCost())) return false;
  // 11 leaves rates up to 10 unsealed. Among several sealing states the lowest level counts, and a
  // skill whose rate reaches it is blocked.
  int sealPhysical = 11, sealMagic = 11;
  for (int id = 1; id <= static_cast<int>(DataBase().states.Count()); ++id) {
    if (!HasState(id)) continue;
    const TLcfStatusItem* st = DataBase().states.Find(id);
    if (!st) continue;
    if (st->sealPhysical) sealPhysical = std::min(sealPhysical, st->sealPhysicalLevel);
    if (st->sealMagic) sealMagic = std::min(sealMagic, st->sealMagicLevel);
  }
  if (s.physicalRate >= sealPhysical || s.magicalRate >= sealMagic) return false;
  // An actor needs a weapon carrying each kind 0 attribute of the skill. Enemies and skills that
  // change resistance are exempt.
  if (IsActor() && !s.changeResistance) {
    for (int a = 1; a <= static_cast<int>(DataBase().attributes.Count()); ++a) {
      const TLcfAttribItem* rec = DataBase().attributes.Find(a);
      if (rec && rec->kind == 0 && s.AttributeFlag(a) && !WeaponHasAttribute(a)) return false;
    }
  }
  int scene = CurrentScene();
  if (scene == kSceneMenu) {
    switch (s.type) {
      case 1: return TeleportAllowed() && TeleportTargetCount() > 1 && !AboardVehicle();
      case 2: return EscapeAllowed() && EscapePointSet() && !AboardVehicle();
      case 3: return s.usableOnField;
      default:
        // In the menu there are no enemies to aim at, so scopes 0 and 1 are out.
        if (s.scope < 2) return false;
        if (s.affectHP || s.affectSP) return true;
        // A skill that touches neither HP nor SP needs a state with persistence 1 to be of use in
        // the menu.
        for (int id = 1; id <= static_cast<int>(DataBase().states.Count()); ++id)
          if (s.StateFlag(id))
            if (const auto* st = DataBase().states.Find(id); st && st->persistence == 1) return true;
        return false;
    }
  }
  if (scene == kSceneBattle) return s.IsNormal() || (s.type == 3 && s.usableInBattle);
  return false;
}

bool TLcfgUnitItem::SkillHasEffect(int skill) const {
  const TLcfSkillItem& s = DataBase().skills.ById(skill);
  if (s.type == 3) return true;
  if (!s.IsNormal()) return false;
  if (s.scope <= 1) return IsAlive();
  // On a target with 0 HP only a skill carrying state 1 does anything, so healing alone is
  // refused.
  if (hp == 0) return s.StateFlag(1) != 0;
  if (s.affectHP || s.affectSP || s.affectAttack || s.affectDefense || s.affectSpirit || s.affectAgility) return true;
  // A state counts only if the target has it now, as there is otherwise nothing to cure.
  for (int id = 1; id <= static_cast<int>(DataBase().states.Count()); ++id)
    if (s.StateFlag(id) && HasState(id)) return true;
  if (s.changeResistance)
    for (int a = 1; a <= static_cast<int>(DataBase().attributes.Count()); ++a)
      if (s.AttributeFlag(a)) return true;
  return false;
}

}  // namespace qav
