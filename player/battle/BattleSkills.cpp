// Skills and items in battle: the skill's cost, animation and reflection, its effect on
// each target, items that invoke skills, medicine and switch items.
#include <algorithm>

#include "player/battle/BattleRules.h"
#include "player/battle/RandomBridge.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Target kinds name fixed sides, not sides as the user sees them: kTargetAlly and kTargetParty
// mean the player's party even when an enemy is acting.
bool PartySide(int targetKind) { return targetKind == kTargetAlly || targetKind == kTargetParty; }

// Turns a target to the opposite side but keeps its width: one target stays one, a whole side
// stays a whole side. Kinds without a side come back unchanged.
int Reflected(int targetKind) {
  switch (targetKind) {
    case kTargetAlly: return kTargetEnemy;
    case kTargetParty: return kTargetTroop;
    case kTargetEnemy: return kTargetAlly;
    case kTargetTroop: return kTargetParty;
    default: return targetKind;
  }
}

}  // namespace

// The user's facing decides the mirroring and the target's side decides troopPlayer. A full-screen
// animation has no target side, so there the user's own side is taken instead.
void TBattleRules::PlayActionAnimation(TLcfgUnitItem& user, int animation, int targetKind, int targetIndex) {
  bool mirror = DataBase().system.animationsFollowFacing && (user.IsActor() ? user.facing == 1 : user.facing == 0);
  bool troopPlayer = targetKind == kOnScreen ? user.IsEnemy() : !PartySide(targetKind);
  context_.PlayAnimation(animation, targetKind, targetIndex, mirror, troopPlayer);
}

// A const test that changes no target. SkillAction asks it after Retarget, so it judges the target
// the skill really goes to.
bool TBattleRules::Reflects(const TLcfgUnitItem& user, const TLcfSkillItem& skill, int targetKind,
                            int targetIndex) const {
  if (!skill.IsNormal() || targetKind == kTargetNone) return false;
  // Only a skill on the other side is reflected.
  if (PartySide(targetKind) != user.IsEnemy()) return false;
  if (targetKind == kTargetAlly || targetKind == kTargetEnemy) {
    const TLcfgUnitItem* t = SideMember(targetKind, targetIndex);
    return t && t->IsAlive() && t->ReflectsMagic();
  }
  // For a whole side, one living member that reflects is enough to turn the skill back for
  // everyone.
  for (int i = 0; i < SideCount(targetKind); ++i)
    if (const TLcfgUnitItem* t = SideMember(targetKind, i); t && t->IsAlive() && t->ReflectsMagic()) return true;
  return false;
}

// The switch is set before the pages are checked, so that a page conditioned on it can already
// match. Shared by switch skills and switch items.
void TBattleRules::SwitchActivated(int switchId) {
  system_.SetSwitch(switchId, true);
  context_.HideMessageWindow();
  context_.CheckPages(kTriggerAfterAction, nullptr);
}

// Works from b.action alone, which is how ItemAction can reuse it: it puts the item's skill into
// the action and calls this with paySp false.
void TBattleRules::SkillAction(TLcfgUnitItem& b, bool showName, bool paySp) {
  TLcfgUnitActItem& a = b.action;
  const TLcfSkillItem& s = DataBase().skills.ById(a.skill);
  // When an item invokes the skill, this replaces the 2 that ItemAction has just set.
  b.actionPhase = 1;
  if (showName) context_.ShowLine(s.name, 20, 30);
  // The cost is taken before the target is looked at, so the early returns below do not give the
  // SP back.
  if (paySp) b.LoseSp(b.SkillCost(s, b.HalfSpCost()));
  if (s.type == 3) {
    context_.PlaySound(s.sound);
    SwitchActivated(s.switchId);
    return;
  }
  if (!s.IsNormal()) return;
  // State 1 goes with 0 HP. A skill for the own side that touches this state must be able to reach
  // a fallen member, so it skips both Retarget and the check that the target is alive.
  bool revives = s.scope >= 2 && s.StateFlag(1) != 0;
  bool one = a.targetKind == kTargetAlly || a.targetKind == kTargetEnemy;
  if (!revives) {
    Retarget(b);
    if (one) {
      const TLcfgUnitItem* t = SideMember(a.targetKind, a.targetIndex);
      if (!t || !t->IsAlive()) return;
    }
  }
  // Copied only after Retarget, so a new target is picked up. From here on reflection changes the
  // copies and leaves the action itself as it was.
  int kind = a.targetKind, index = a.targetIndex;
  PlayActionAnimation(b, s.battleAnimation, kind, index);
  // A reflected skill shows its animation twice: first on the intended target, then on the side it
  // comes back to.
  if (Reflects(b, s, kind, index)) {
    kind = Reflected(kind);
    // Reflection needs user and target on opposite sides, so a single target on the party's side
    // can only be the actor who used the skill; the loop finds that actor's place in the party.
    if (kind == kTargetAlly) {
      for (int i = 0; i < party_.MemberCount(); ++i)
        if (Member(i) == &b) index = i;
    } else if (kind == kTargetEnemy) {
      // The cast holds because only an enemy's skill can be turned back to this side. An enemy
      // aiming at kTargetAlly passes Reflects, and Reflected then gives kTargetEnemy.
      index = static_cast<TLcfgMonsterItem&>(b).Index();
    }
    PlayActionAnimation(b, s.battleAnimation, kind, index);
  }
  if (kind == kTargetAlly || kind == kTargetEnemy) {
    if (TLcfgUnitItem* t = SideMember(kind, index)) ApplySkill(b, s, *t);
  } else if (kind == kTargetParty || kind == kTargetTroop) {
    // Everybody on the side is passed on; ApplySkill itself turns away absent members and those
    // the skill cannot reach.
    for (int i = 0; i < SideCount(kind); ++i)
      if (TLcfgUnitItem* t = SideMember(kind, i)) ApplySkill(b, s, *t);
  }
}

// Applies the skill to one target and returns whether anything took hold. False also stands for a
// target that was passed over, in which case no miss text is shown.
bool TBattleRules::ApplySkill(TLcfgUnitItem& user, const TLcfSkillItem& s, TLcfgUnitItem& target) {
  // Must be created before the first draw and live to the end of the method, though nothing reads
  // it: it routes the draws made inside the battler's own methods to the battle's generator.
  auto bridge = BridgeRandom(context_);
  if (!target.present) return false;
  // Worked out once for each target, so HP, SP and the parameters below all move by the same
  // rolled amount.
  int64_t amount = user.SkillAmount(s.ID, target);
  int success = s.hitRate;
  bool wasDown = target.hp == 0;
  bool enemyScope = s.scope <= 1;
  // x is the chance to miss. With hit rate 90, a HitRatio of 100 and agility 150 against the
  // user's 100, 10 becomes 1.25 * 10 = 12.5; RaiseEvasion makes it 37.5, cut to 37, so success is
  // 63.
  if (s.failureMessage == 3 && enemyScope) {
    double x = 100 - int64_t{success} * user.HitRatio() / 100.0;
    if (!user.IgnoreEvasion()) {
      x = ((static_cast<double>(target.Agility()) / user.Agility() - 1) / 2 + 1) * x;
      if (target.RaiseEvasion()) x += 25;
    }
    // A target that cannot act cannot dodge: success becomes 100 whatever the skill's hit rate.
    if (!target.CanAct()) x = 0;
    success = static_cast<int>(100 - static_cast<int64_t>(x));
  }
  bool effect = false;
  if (!enemyScope) {
    // A fallen target is helped only by a skill that carries state 1.
    if (target.hp == 0 && s.StateFlag(1) == 0) return false;
    context_.ClearMessageLines();
    if (s.affectHP) effect |= HealHp(target, amount, success);
    if (s.affectSP) effect |= RaiseParameter(target, 1, success, amount);
    if (s.affectAttack) effect |= RaiseParameter(target, 2, success, amount);
    if (s.affectDefense) effect |= RaiseParameter(target, 3, success, amount);
    if (s.affectSpirit) effect |= RaiseParameter(target, 4, success, amount);
    if (s.affectAgility) effect |= RaiseParameter(target, 5, success, amount);
    // Each attribute gets its own roll, so one use may change some resistances and miss others.
    if (s.changeResistance)
      for (int at = 1; at <= static_cast<int>(DataBase().attributes.Count()); ++at)
        if (s.AttributeFlag(at) && Rng().Next(100) < success && target.RaiseResistance(at)) effect = true;
  } else {
    if (target.hp == 0) return false;
    context_.ClearMessageLines();
    bool hpSp = false;
    if (s.affectHP && s.absorb) hpSp |= AbsorbHp(user, target, success, amount);
    // HP is handled first and may bring the target down, so every later step asks again whether it
    // still has HP.
    if (target.hp > 0 && s.affectSP && s.absorb) hpSp |= AbsorbSp(user, target, success, amount);
    if (target.hp > 0 && s.affectHP && !s.absorb) hpSp |= ApplyDamage(target, amount, 128, s.physicalRate, success);
    if (target.hp > 0 && s.affectSP && !s.absorb) hpSp |= LowerParameter(target, 1, success, amount);
    effect = hpSp;
    // Lowering parameters depends on the HP or SP part having worked: if the damage misses, attack
    // is not lowered either. A skill that touches neither HP nor SP goes straight on.
    if (hpSp || (!s.affectHP && !s.affectSP)) {
      if (target.hp > 0 && s.affectAttack) effect |= LowerParameter(target, 2, success, amount);
      if (target.hp > 0 && s.affectDefense) effect |= LowerParameter(target, 3, success, amount);
      if (target.hp > 0 && s.affectSpirit) effect |= LowerParameter(target, 4, success, amount);
      if (target.hp > 0 && s.affectAgility) effect |= LowerParameter(target, 5, success, amount);
      if (target.hp > 0 && s.changeResistance)
        for (int at = 1; at <= static_cast<int>(DataBase().attributes.Count()); ++at)
          if (s.AttributeFlag(at) && Rng().Next(100) < success && target.LowerResistance(at)) effect = true;
    }
  }
  // A nonzero stateEffect swaps the usual direction. With 0, skills on the other side inflict
  // states and skills on the own side cure them; otherwise the first cure and the second inflict.
  bool inflict = enemyScope != (s.stateEffect != 0);
  int states = static_cast<int>(DataBase().states.Count());
  for (int st = 1; st <= states; ++st) {
    if (!s.StateFlag(st)) continue;
    if (inflict) {
      effect |= InflictState(target, st, success);
    } else if (CureState(target, st, success)) {
      effect = true;
      // Someone raised by the cure gets the amount less one on top of the HP the cure left.
      // Without an HP effect the amount is a percentage: 50 with 300 maximum HP gives 150 - 1 =
      // 149. The clamp turns the -1 of a zero amount into 0.
      if (wasDown && target.hp > 0) {
        int64_t gain = s.affectHP ? amount - 1 : amount * target.MaxHp() / 100 - 1;
        target.GainHp(static_cast<int>(ClampRange(gain, 0, 9999)));
      }
    }
  }
  if (!effect) {
    context_.ClearMessageLines();
    target.ShowText(DataBase().vocabulary.Text(vocab::kMiss));
    if (s.failureMessage == 3) context_.PlaySystemSound(TSystemSound::Evasion);
  }
  return effect;
}

void TBattleRules::ItemAction(TLcfgUnitItem& b) {
  TLcfgUnitActItem& a = b.action;
  const TLcfItemItem& item = DataBase().items.ById(a.item);
  b.actionPhase = 2;
  if (b.IsActor()) b.pose = kPoseItem;
  // The charge is used up before any effect is tried, so an item that achieves nothing is still
  // spent.
  party_.UseItemCharge(a.item);
  bool special = item.type == static_cast<uint8_t>(TItemType::Special);
  bool withSkillMessage = item.useSkillMessage != 0;
  // A special item with the skill message is announced by SkillAction under the skill's name, so
  // its own name is left out. Equipment with that message shows both.
  if (!(special && withSkillMessage)) context_.ShowLine(item.name, 10, 40);
  if (item.IsWeapon() || item.IsArmour() || special) {
    // SkillAction reads the skill from the action, so it has to be stored there first. The false
    // argument makes the skill free of SP.
    a.skill = item.skillId;
    SkillAction(b, withSkillMessage, false);
  } else if (item.type == static_cast<uint8_t>(TItemType::Medicine)) {
    context_.PlaySystemSound(TSystemSound::ItemUse);
    if (a.targetKind == kTargetParty) {
      for (int i = 0; i < party_.MemberCount(); ++i)
        if (TLcfgUnitItem* m = Member(i)) ApplyMedicine(b, item, *m);
    } else if (TLcfgUnitItem* t = SideMember(a.targetKind, a.targetIndex)) {
      ApplyMedicine(b, item, *t);
    }
  } else if (item.type == static_cast<uint8_t>(TItemType::Switch)) {
    context_.PlaySystemSound(TSystemSound::ItemUse);
    SwitchActivated(item.switchId);
  }
}

// Medicine makes no hit roll of its own: each effect is passed a success of 100.
void TBattleRules::ApplyMedicine(TLcfgUnitItem& /*user*/, const TLcfItemItem& item, TLcfgUnitItem& target) {
  context_.ClearMessageLines();
  if (item.knockedOutOnly && target.hp > 0) return;
  if (DataBase().system.usabilityByClass == 0 && target.IsActor()) {
    int cls = target.ClassOrDefault();
    if (!item.UsableByActor(target.ID) || !item.UsableByClass(cls > 0 ? cls : 0)) return;
  }
  bool wasDown = target.hp == 0;
  // Percentage and fixed points add up: 20 percent of 500 plus 30 points gives 130. The 64-bit
  // product keeps a large maximum from overflowing.
  int64_t hp = int64_t{target.MaxHp()} * item.hpPercent / 100 + item.hpPoints;
  if (item.hpPercent > 0 || item.hpPoints > 0) HealHp(target, hp, 100);
  if (item.spPercent > 0 || item.spPoints > 0)
    RaiseParameter(target, 1, 100, int64_t{target.MaxSp()} * item.spPercent / 100 + item.spPoints);
  int states = static_cast<int>(DataBase().states.Count());
  for (int s = 1; s <= states; ++s)
    if (item.StateFlag(s)) CureState(target, s, 100);
  // As with skills, the raised target gets the amount less one. It has to follow the cures, since
  // the target may have no HP until then; a medicine without HP points adds 0.
  if (wasDown && target.hp > 0) target.GainHp(static_cast<int>(ClampRange(hp - 1, 0, 9999)));
}

}  // namespace qav
