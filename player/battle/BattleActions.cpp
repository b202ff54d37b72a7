// Carrying out the action of the action list's first battler: the waits, validation,
// state turns, then the basic actions (attack, defend, charge, self-destruct, escape,
// row), transformation; skills and items are in their own file.
#include <algorithm>

#include "player/battle/BattleRules.h"
#include "player/battle/RandomBridge.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

// Takes the battler at the head of the action list through its turn and resolves the basic
// actions. CarryOut first waits for animations and for other battlers still acting, then checks
// the action, ticks the states of both sides and branches on the action kind. A busy value of 2
// marks a battler as acting and holds back the turns of others until it is cleared. Attacks pass
// through Retarget first, since earlier turns may have felled the target.
const char* BasicActionText(int basic) {
  switch (basic) {
    case kBasicDoubleAttack: return "連續攻擊";
    case kBasicDefend: return "防禦";
    case kBasicObserve: return "待機";
    case kBasicCharge: return "蓄積能量";
    case kBasicSelfDestruct: return "自爆";
    case kBasicEscape: return "逃走";
    default: return "";
  }
}

bool TBattleRules::CarryOutFirst() { return actionList.empty() ? true : CarryOut(*actionList.front()); }

// True means the turn is done or passed over; false means it has to wait, or that an actor's
// action was invalid.
bool TBattleRules::CarryOut(TLcfgUnitItem& b) {
  auto bridge = BridgeRandom(context_);
  if (context_.AnimationRunning()) return false;
  for (size_t i = 0; i < troop_.Count(); ++i)
    if (troop_.ByIndex(i).busy == 2) return false;
  if (b.IsActor()) {
    if (!InParty(b) || b.IsIncapacitated()) return true;
    for (int i = 0; i < party_.MemberCount(); ++i) {
      TLcfgUnitItem* m = Member(i);
      if (!m || m == &b || m->busy != 2) continue;
      // A member felled in mid-action would hold up the battle, so its mark is cleared; this call
      // still returns false, and a later one can get past.
      if (m->IsIncapacitated()) {
        m->busy = 0;
        context_.EnableEvents();
      }
      return false;
    }
  } else {
    for (int i = 0; i < party_.MemberCount(); ++i)
      if (const TLcfgUnitItem* m = Member(i); m && m->busy == 2) return false;
    // Enemy turns pass here without clearing the flag, which falls further down once an action has
    // been carried out.
    if (firstStrike) return true;
    // A fallen, fled or hidden enemy's pending action passes.
    if (!b.IsAlive()) return true;
  }
  TLcfgUnitActItem& a = b.action;
  bool invalid = (a.kind == kActSkill && !b.CanUseSkill(a.skill)) || (a.kind == kActItem && !party_.Owns(a.item)) ||
                 (a.targetKind == kTargetAlly && a.targetIndex >= party_.MemberCount());
  if (invalid) {
    b.busy = 0;
    context_.EnableEvents();
    return b.IsEnemy();
  }
  // Tested before the states tick, so a turn passed over here does not advance them.
  if (b.IsEnemy() && a.kind == kActSkill && a.targetKind == kTargetEnemy) {
    const TLcfgUnitItem* t = Enemy(a.targetIndex);
    if (!t || !t->SkillHasEffect(a.skill)) return true;
  }
  if (a.kind == kActAuto || b.AttacksEnemiesAtRandom() || b.AttacksAlliesAtRandom()) b.ChooseAutoAction();
  if (b.IsEnemy()) b.Flash(31, 31, 31, 10, 10);
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (TLcfgUnitItem* m = Member(i); m && m != &b) TickStates(*m);
  for (size_t i = 0; i < troop_.Count(); ++i)
    if (TLcfgUnitItem& e = troop_.ByIndex(i); &e != &b) TickStates(e);
  // States advance with the turn of any battler that gets this far, not once per round; the acting
  // battler ticks last.
  TickStates(b);
  if (b.IsActor()) {
    if (a.kind == kActNothing && b.busy == 0) return true;
    b.busy = 2;
  } else if (a.kind == kActNothing) {
    b.flashStrength = 0;
    b.flashFrames = 0;
    return true;
  }
  b.actionPhase = 0;
  bool motion = false;
  // Set only for an actor's basic attack, where it tells BasicAction to leave the hits to the
  // motion. A skill is still resolved below, and its motion merely keeps busy at 2.
  actorMotion_ = false;
  switch (a.kind) {
    case kActBasic:
      if (b.IsActor() && (a.basic == kBasicAttack || a.basic == kBasicDoubleAttack))
        motion = actorMotion_ = context_.StartActorMotion(static_cast<TLcfgPlayerItem&>(b));
      BasicAction(b);
      break;
    case kActSkill:
      if (b.IsActor()) motion = context_.StartActorMotion(static_cast<TLcfgPlayerItem&>(b));
      RepeatedSkill(b, b.IsActor() ? RepeatCount(static_cast<TLcfgPlayerItem&>(b)) : 1);
      break;
    case kActTransform:
      context_.ClearMessageLines();
      if (b.IsEnemy()) static_cast<TLcfgMonsterItem&>(b).Transform(a.newKind);
      break;
    case kActItem: ItemAction(b); break;
    default: b.busy = 0; break;
  }
  // Without a battle motion the actor's hits have all landed.
  if (b.IsActor() && !motion) b.busy = 0;
  // Cleared after the action, because TryPartyEscape still reads it to make an escape certain.
  firstStrike = false;
  if (a.switchOn > 0) system_.SetSwitch(a.switchOn, true);
  if (a.switchOff > 0) system_.SetSwitch(a.switchOff, false);
  return true;
}

void TBattleRules::TickStates(TLcfgUnitItem& b) {
  int total = static_cast<int>(DataBase().states.Count());
  for (int s = 1; s <= total; ++s) {
    int turns = b.StateTurns(s);
    if (turns == 0) continue;
    const TLcfStatusItem* st = DataBase().states.Find(s);
    if (!st) continue;
    // The turn test comes first, so no number is drawn while the state is held. With holdTurns 3
    // and autoRecovery 40, counts 1 to 3 skip the draw; from 4 on, a draw of 0 to 39 removes the
    // state before it can change HP or SP.
    if (turns > st->holdTurns && Rng().Next(100) < st->autoRecovery) {
      b.RemoveState(s);
      continue;
    }
    b.SetStateTurns(s, turns + 1);
    // 10 points plus 5 percent of 500 maximum HP make 35. The 64-bit sum and the clamp keep large
    // values from overflowing.
    int64_t hpAmount = int64_t{st->hpTurnPoints} + int64_t{b.MaxHp()} * st->hpTurnPercent / 100;
    int hpA = static_cast<int>(ClampRange(hpAmount, INT32_MIN / 2, INT32_MAX / 2));
    if (st->hpChange == 0) b.LoseHpNotFatal(hpA);
    else if (st->hpChange == 1) b.GainHp(hpA);
    int64_t spAmount = int64_t{st->spTurnPoints} + int64_t{b.MaxSp()} * st->spTurnPercent / 100;
    int spA = static_cast<int>(ClampRange(spAmount, INT32_MIN / 2, INT32_MAX / 2));
    if (st->spChange == 0) b.LoseSp(spA);
    else if (st->spChange == 1) b.GainSp(spA);
  }
}

// A living target is kept; otherwise the first living member of the same side, in slot order,
// replaces it. With nobody left the index stays as it was, so EnemyAttack checks the target again.
void TBattleRules::Retarget(TLcfgUnitItem& b) const {
  TLcfgUnitActItem& a = b.action;
  if (a.targetKind != kTargetAlly && a.targetKind != kTargetEnemy) return;
  const TLcfgUnitItem* t = SideMember(a.targetKind, a.targetIndex);
  if (t && t->IsAlive()) return;
  for (int i = 0; i < SideCount(a.targetKind); ++i)
    if (const TLcfgUnitItem* m = SideMember(a.targetKind, i); m && m->IsAlive()) {
      a.targetIndex = i;
      return;
    }
}

void TBattleRules::BasicAction(TLcfgUnitItem& b) {
  TLcfgUnitActItem& a = b.action;
  auto text = [&] {
    if (b.IsEnemy()) context_.ShowBasicActionName(BasicActionText(a.basic));
  };
  switch (a.basic) {
    case kBasicAttack:
    case kBasicDoubleAttack:
      if (b.IsEnemy()) {
        if (a.basic == kBasicDoubleAttack) text();
        EnemyAttack(static_cast<TLcfgMonsterItem&>(b));
      } else if (!actorMotion_) {
        Retarget(b);
        ActorAttack(static_cast<TLcfgPlayerItem&>(b));
      }
      break;
    case kBasicDefend:
      if (b.IsActor()) b.pose = kPoseDefend;
      text();
      break;
    case kBasicObserve: text(); break;
    case kBasicCharge:
      text();
      b.charged = true;
      break;
    case kBasicSelfDestruct:
      if (b.IsEnemy()) SelfDestruct(static_cast<TLcfgMonsterItem&>(b));
      break;
    case kBasicEscape: Escape(b); break;
    case kBasicStay:
      if (b.IsActor()) b.pose = kPoseStay;
      break;
    case kBasicChangeRow:
      if (b.IsActor()) {
        b.pose = kPoseRow;
        b.requestedRow = b.requestedRow == 0 ? 1 : 0;
      }
      break;
    default: break;
  }
}

void TBattleRules::EnemyAttack(TLcfgMonsterItem& e) {
  Retarget(e);
  TLcfgUnitActItem& a = e.action;
  if (a.targetKind == kTargetNone) return;
  bool one = a.targetKind == kTargetAlly || a.targetKind == kTargetEnemy;
  if (one) {
    const TLcfgUnitItem* t = SideMember(a.targetKind, a.targetIndex);
    if (!t || !t->IsAlive()) return;
  }
  // Copies, so the rest of the attack keeps its form and side even if a hit changes the action.
  const int basic = a.basic;
  const int targetKind = a.targetKind;
  auto play = [&] {
    int kind = targetKind == kTargetAlly || targetKind == kTargetParty ? targetKind : kOnScreen;
    PlayActionAnimation(e, 1, kind, a.targetIndex);
  };
  play();
  std::vector<TLcfgUnitItem*> targets;
  if (one) targets.push_back(SideMember(targetKind, a.targetIndex));
  else
    for (int i = 0; i < SideCount(targetKind); ++i) targets.push_back(SideMember(targetKind, i));
  for (TLcfgUnitItem* t : targets) {
    if (!t || !t->IsAlive()) continue;
    ResolveHit(e, *t);
    // The second blow needs both battlers alive and the attacker's action still basic, all read
    // again after the first.
    if (basic == kBasicDoubleAttack && t->IsAlive() && e.action.kind == kActBasic && e.IsAlive()) {
      context_.WaitAnimation();
      play();
      ResolveHit(e, *t);
    }
  }
}

void TBattleRules::SelfDestruct(TLcfgMonsterItem& e) {
  context_.ShowBasicActionName(BasicActionText(kBasicSelfDestruct));
  e.present = false;
  context_.PlaySystemSound(TSystemSound::EnemyDefeated);
  e.burst = kBurstFrames;
  for (int i = 0; i < party_.MemberCount(); ++i) {
    TLcfgUnitItem* m = Member(i);
    if (!m || !m->IsAlive()) continue;
    int64_t d = std::max<int64_t>(0, int64_t{e.Attack()} - m->Defense() / 2);
    if (d > 0) {
      // Attack 100 against defense 60 gives d 70 and v 28, so the damage falls between 56 and 84.
      // When d is 0 nothing is drawn.
      int64_t v = std::max<int64_t>(1, d * 4 / 10);
      d = d + Rng().UpTo(v) - v / 2;
    }
    ApplyDamage(*m, d, 128, 10, 100);
  }
}

void TBattleRules::Escape(TLcfgUnitItem& b) {
  if (b.IsEnemy()) {
    context_.ShowBasicActionName(BasicActionText(kBasicEscape));
    // Under condition 3 the enemy announces its escape but stays in the battle.
    if (condition == 3) {
      b.action.basic = kBasicStay;
      return;
    }
    context_.PlaySystemSound(TSystemSound::Escape);
    b.present = false;
    static_cast<TLcfgMonsterItem&>(b).vanish = kVanishFrames;
    return;
  }
  TryPartyEscape(b);
}

void TBattleRules::TryPartyEscape(TLcfgUnitItem& actor) {
  // The draw stands before the flag, so a number is used up even in a first strike. A chance of 30
  // succeeds on 0 to 29.
  if (Rng().Next(100) < escapeChance || firstStrike) {
    for (int i = 0; i < party_.MemberCount(); ++i)
      if (TLcfgUnitItem* m = Member(i)) {
        m->action.kind = kActNothing;
        if (!m->IsIncapacitated()) m->pose = kPoseEscape;
      }
    context_.PlaySystemSound(TSystemSound::Escape);
    context_.PartyEscaped();
    result = kResultEscape;
    return;
  }
  context_.ShowLine(DataBase().vocabulary.Text(vocab::kEscapeFailed), 10, 30);
  // Each failure adds 10: a chance of 64 becomes 74, 84, 94 and then 100, which cannot fail.
  escapeChance = std::min(100, escapeChance + 10);
  actor.action.basic = kBasicStay;
  actor.pose = kPoseEscapeFailed;
}

}  // namespace qav
