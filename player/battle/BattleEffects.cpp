// The effects of one hit or one step of an action: the hit, evasion and critical rolls of
// a plain attack, damage and healing, parameter changes, absorption and states.
#include <algorithm>

#include "player/battle/BattleRules.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Settles hits and the smaller effects of actions on a battler. ActorAttackHit pays the SP and
// hands the living targets to ResolveHit, which rolls miss, critical and spread, passes the amount
// to ApplyDamage and then lets an actor's weapon inflict or cure states. The other methods each
// apply one effect and return whether it took hold. Amounts travel as 64-bit values and are capped
// before they are narrowed to int. Whichever path brings a living battler to 0 HP calls Die once.
bool RowEvades(const TLcfgUnitItem& target, int condition) {
  return ((condition == 0 || condition == 1) && target.row == 1) || (condition == 2 && target.row == 0) ||
         condition == 3;
}

}  // namespace

// An actor leaves at once; only an enemy has the sound and the vanish frames. Callers make sure
// that the target was alive just before, as a second call would set the frames to full again.
void TBattleRules::Die(TLcfgUnitItem& target) {
  if (!target.IsEnemy()) return;
  context_.PlaySystemSound(TSystemSound::EnemyDefeated);
  static_cast<TLcfgMonsterItem&>(target).vanish = kVanishFrames;
}

// Integer division drops the fraction: 101 becomes 50, or 25 with the mighty guard. Negative
// amounts shrink in the same way.
int64_t TBattleRules::Guarded(const TLcfgUnitItem& target, int64_t amount) const {
  if (!Defending(target)) return amount;
  return target.MightyGuard() ? amount / 4 : amount / 2;
}

void TBattleRules::ActorAttackHit(TLcfgPlayerItem& actor) {
  int cost = actor.AttackSpCost();
  // Half cost rounds up, so a cost of 5 becomes 3 and a cost of 1 stays 1.
  if (actor.HalfSpCost()) cost = (cost + 1) / 2;
  actor.LoseSp(cost);
  TLcfgUnitActItem& a = actor.action;
  if (a.targetKind == kTargetAlly || a.targetKind == kTargetEnemy) {
    // The chosen target may have died since the command was entered. The check after it is still
    // needed, because the side may have nobody alive left.
    Retarget(actor);
    if (TLcfgUnitItem* t = SideMember(a.targetKind, a.targetIndex); t && t->IsAlive()) ResolveHit(actor, *t);
  } else if (a.targetKind == kTargetParty || a.targetKind == kTargetTroop) {
    int kind = a.targetKind;
    // One hit on a whole side costs SP once but rolls separately for each living battler.
    for (int i = 0; i < SideCount(kind); ++i)
      if (TLcfgUnitItem* t = SideMember(kind, i); t && t->IsAlive()) ResolveHit(actor, *t);
  }
}

void TBattleRules::ResolveHit(TLcfgUnitItem& attacker, TLcfgUnitItem& target) {
  const bool actorVariant = attacker.IsActor();
  if (!actorVariant) {
    context_.SetMessageLine(1);
    context_.ClearMessageLines();
  }
  bool miss = target.Evades();
  if (!miss) {
    // From here h is the chance to miss in percent: a hit rate of 90 at a ratio of 100 gives 10.
    double h = 100 - (int64_t{attacker.HitRate()} * attacker.HitRatio()) / 100;
    if (!attacker.IgnoreEvasion()) {
      // Half of the relative agility difference scales the miss chance: a target with 150 against
      // an attacker with 100 turns 10 into 12.5.
      h = ((static_cast<double>(target.Agility()) / attacker.Agility() - 1) / 2 + 1) * h;
      if (target.RaiseEvasion()) h += 25;
      // Rows count only when an actor is on at least one side; an enemy hitting an enemy gets no
      // row bonus.
      if ((actorVariant || target.IsActor()) && RowEvades(target, condition)) h += 25;
    }
    // This must come after the bonuses, so that none of them can help a target that cannot act.
    if (!target.CanAct()) h = 0;
    // The roll is out of 10000 to keep hundredths of a percent: 12.5 becomes 1250.
    miss = Rng().Next(10000) < h * 100;
  }
  if (miss) {
    context_.ClearMessageLines();
    context_.PlaySystemSound(TSystemSound::Evasion);
    target.ShowText(DataBase().vocabulary.Text(vocab::kMiss));
    return;
  }
  double k = attacker.CriticalChance();
  if (target.PreventCritical() || attacker.SameKind(target)) k = 0;
  bool critical = Rng().Next(10000) < k * 100;
  if (critical) context_.ScreenFlash(28, 28, 28, 20, 8);
  int64_t d = actorVariant ? static_cast<TLcfgPlayerItem&>(attacker).HandPhysicalDamage(target)
                           : attacker.PhysicalDamage(target);
  // A critical replaces the charge's doubling, so the two never multiply to six. A landed hit
  // spends the charge in both cases.
  if (critical) d *= 3;
  else if (attacker.charged) d *= 2;
  attacker.charged = false;
  if (d > 0) {
    // The spread is 40 percent of the damage, centred by taking off half: for 100, v is 40 and a
    // draw of 0 gives 80. The minimum of 1 keeps the range from being empty for small damage.
    int64_t v = std::max<int64_t>(1, d * 4 / 10);
    d = d + Rng().UpTo(v) - v / 2;
  }
  // Success 100 and release 10 match the full ranges of their rolls, so the damage is not refused
  // and the states' own recovery rolls follow.
  ApplyDamage(target, d, 128, 10, 100);
  if (!actorVariant) return;
  auto& actor = static_cast<TLcfgPlayerItem&>(attacker);
  const TLcfItemItem* weapon = actor.AttackingWeapon();
  // Without a weapon, or on a target this hit has felled, no state is touched.
  if (!weapon || target.hp == 0) return;
  int states = static_cast<int>(DataBase().states.Count());
  for (int s = 1; s <= states; ++s) {
    int p = actor.HandStateChance(s);
    if (p < 1) continue;
    // A curing weapon rolls its own stateChance; p then only selects which states it concerns.
    if (weapon->stateEffect != 0) {
      if (target.HasState(s)) CureState(target, s, weapon->stateChance);
    } else if (!target.HasState(s)) {
      InflictState(target, s, p);
    }
  }
}

// False means only that the success roll failed; damage of 0 still returns true.
bool TBattleRules::ApplyDamage(TLcfgUnitItem& target, int64_t d, int popup, int release, int success) {
  if (Rng().Next(100) >= success) return false;
  context_.ClearMessageLines();
  // The guard comes before the cap: 30000 against a defender is halved to 15000 and then cut to
  // 9999.
  d = std::min<int64_t>(9999, Guarded(target, d));
  // Must be read before the HP changes, or a target that was already down would die again.
  bool wasAlive = target.hp > 0;
  if (target.IsEnemy()) {
    context_.PlaySystemSound(TSystemSound::EnemyDamaged);
    static_cast<TLcfgMonsterItem&>(target).hitBlink = kHitBlinkFrames;
  } else {
    if (d > 0) {
      target.motionCounter = 0;
      // The old pose is saved before it is overwritten, so that it can be restored.
      target.returnPose = target.pose;
      target.pose = kPoseHurt;
    }
    context_.PlaySystemSound(TSystemSound::AllyDamaged);
  }
  if (d >= 0) {
    target.LoseHp(static_cast<int>(d), true);
    target.popupTimer = popup;
  } else {
    // A negative amount heals, once.
    HealHp(target, -d, success);
  }
  if (target.hp == 0) {
    if (wasAlive) Die(target);
    return true;
  }
  // `release` is a chance in tenths for the whole step; each state then has its own percentage.
  if (Rng().Next(10) < release) {
    int states = static_cast<int>(DataBase().states.Count());
    for (int s = 1; s <= states; ++s) {
      if (!target.HasState(s)) continue;
      const TLcfStatusItem* st = DataBase().states.Find(s);
      if (st && st->hitRecovery > Rng().Next(100)) target.RemoveState(s);
    }
  }
  return true;
}

// A target at 0 HP is refused, so this cannot bring a fallen battler back.
bool TBattleRules::HealHp(TLcfgUnitItem& target, int64_t amount, int success) {
  if (Rng().Next(100) >= success) return false;
  amount = std::min<int64_t>(9999, amount);
  if (target.hp == 0 || amount <= 0) return false;
  target.GainHp(static_cast<int>(amount));
  return true;
}

bool TBattleRules::LowerParameter(TLcfgUnitItem& target, int parameter, int success, int64_t amount) {
  if (Rng().Next(100) >= success) return false;
  // The lower bound keeps the negation below from overflowing; 5000 is cut to 999.
  int a = static_cast<int>(ClampRange(amount, INT32_MIN / 2, 999));
  if (parameter == 1) return target.LoseSp(a) != 0;
  return target.ChangeBuff(parameter, -a) != 0;
}

bool TBattleRules::RaiseParameter(TLcfgUnitItem& target, int parameter, int success, int64_t amount) {
  if (Rng().Next(100) >= success) return false;
  int a = static_cast<int>(ClampRange(amount, INT32_MIN / 2, 999));
  if (parameter == 1) {
    target.GainSp(a);
    return true;
  }
  return target.ChangeBuff(parameter, a) != 0;
}

bool TBattleRules::AbsorbHp(TLcfgUnitItem& user, TLcfgUnitItem& target, int success, int64_t amount) {
  if (Rng().Next(100) >= success) return false;
  amount = std::min<int64_t>(9999, Guarded(target, amount));
  // No more is taken than the target has: 80 against 30 HP moves 30 to the user.
  int d = static_cast<int>(std::min<int64_t>(target.hp, amount));
  if (d <= 0) return false;
  context_.ClearMessageLines();
  target.LoseHp(d, true);
  user.GainHp(d);
  // No earlier check for life is needed, since d above 0 proves that the target had HP.
  if (target.hp == 0) Die(target);
  return true;
}

// No roll is made and a guard does not reduce the amount; the target's SP is the limit.
bool TBattleRules::AbsorbSp(TLcfgUnitItem& user, TLcfgUnitItem& target, int /*success*/, int64_t amount) {
  amount = std::min<int64_t>(999, amount);
  int d = static_cast<int>(std::min<int64_t>(target.sp, amount));
  if (d <= 0) return false;
  target.LoseSp(d);
  user.GainSp(d);
  return true;
}

bool TBattleRules::InflictState(TLcfgUnitItem& target, int state, int64_t p) {
  const TLcfStatusItem* st = DataBase().states.Find(state);
  if (!st) return false;
  bool effect = false;
  if (target.HasState(state)) {
    // A state already present counts as an effect even if the roll below fails.
    effect = true;
    if (!st->messageAlready.empty()) context_.ClearMessageLines();
  }
  p = p * st->SuccessRate(target.StateRank(state)) / 100;
  int64_t guard = target.ArmorStateGuard(state);
  bool wasAlive = target.hp > 0;
  // Chance 80 at a success rate of 50 gives 40, and an armour guard of 25 leaves 30.
  if (Rng().Next(100) < p * (100 - guard) / 100) {
    target.AddState(state);
    // AddState may leave the state out, so the result is checked rather than assumed.
    if (!target.HasState(state)) return effect;
    effect = true;
    context_.ClearMessageLines();
    // A state can itself take the last HP.
    if (target.hp == 0 && wasAlive) Die(target);
  }
  return effect;
}

bool TBattleRules::CureState(TLcfgUnitItem& target, int state, int chance) {
  if (Rng().Next(100) < chance && target.HasState(state)) {
    target.RemoveState(state);
    // Reports whether the state is really gone, not merely that removal was tried.
    return !target.HasState(state);
  }
  return false;
}

}  // namespace qav
