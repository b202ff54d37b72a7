// The battle rules' frame: setup of a battle, the gauges, queueing turns, serving the
// action list, the ending checks and the victory's rewards.
#include "player/battle/BattleRules.h"

#include <algorithm>
#include <cmath>

#include "player/battle/RandomBridge.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Drives a battle from setup to rewards through two queues. RunGauges fills the gauges and puts
// full actors in `ready`; QueueActorTurn and QueueEnemyTurn move battlers to `actionList`, and
// ServeActionList carries out its head. CheckEnding then marks a victory or defeat as pending, and
// EndingFrame counts it down and completes it. Start must come before the frames and Finish after
// them. A result of 0 or more stops the gauges and the serving.
int32_t Saturated(int64_t v) { return static_cast<int32_t>(ClampRange(v, 0, INT32_MAX)); }

}  // namespace

// All four are held by reference and must outlive the rules.
TBattleRules::TBattleRules(TLcfgPartyInfo& party, TLcfgMonster& troop, TLcfgSystem& system, TBattleContext& context)
    : party_(party), troop_(troop), system_(system), context_(context) {}

// A negative index has to be caught before the cast, which would turn it into a huge one.
TLcfgUnitItem* TBattleRules::Enemy(int index) const {
  return index >= 0 ? troop_.ItemAt(static_cast<size_t>(index)) : nullptr;
}

TLcfgUnitItem* TBattleRules::Member(int index) const { return party_.Member(index); }

// Every kind other than ally or party is looked up among the enemies.
TLcfgUnitItem* TBattleRules::SideMember(int targetKind, int index) const {
  if (targetKind == kTargetAlly || targetKind == kTargetParty) return Member(index);
  return Enemy(index);
}

int TBattleRules::SideCount(int targetKind) const {
  return targetKind == kTargetAlly || targetKind == kTargetParty ? party_.MemberCount() : EnemyCount();
}

bool TBattleRules::InParty(const TLcfgUnitItem& battler) const {
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (Member(i) == &battler) return true;
  return false;
}

// ---- setup ----

int TBattleRules::StartEscapeChance() const {
  // The minimum of 1 prevents a division by zero. A troop average of 120 against a party average
  // of 100 gives r = 120 and a chance of 30; against 200 it gives 60 and 90.
  double enemies = std::max(1, troop_.AverageAgility());
  double party = std::max(1, party_.AverageAgility());
  double r = std::nearbyint(enemies / party * 100);
  return static_cast<int>(std::clamp(150 - r, 0.0, 100.0));
}

void TBattleRules::Start(const TTroopSetup& setup, bool allowEscape) {
  auto bridge = BridgeRandom(context_);
  running_ = true;
  actionList.clear();
  ready.clear();
  victoryPending = defeatPending = false;
  countdown = 0;
  result = -1;
  enemiesMayAct = true;
  escapeAllowed = allowEscape;
  formation = setup.formation;
  terrainId = setup.terrainId;
  // Conditions 2 and 4 cancel a first strike. The troop is given the corrected value through the
  // copy, so both sides agree.
  firstStrike = setup.firstStrike && setup.condition != 2 && setup.condition != 4;
  TTroopSetup s = setup;
  s.firstStrike = firstStrike;
  // The troop's answer, not the requested condition, decides the gauges below.
  condition = troop_.SetUpTroop(s);
  for (int i = 0; i < party_.MemberCount(); ++i) {
    TLcfgUnitItem* m = Member(i);
    if (!m) continue;
    // Conditions 1 and 3 start the party full, 2 and 4 empty; otherwise it starts half full, or
    // full with a first strike.
    if (condition == 1 || condition == 3) m->gauge = kGaugeMax;
    else if (condition == 2 || condition == 4) m->gauge = 0;
    else m->gauge = firstStrike ? kGaugeMax : kGaugeMax / 2;
    m->turnCount = 0;
    m->busy = 0;
  }
  party_.ResetTurns();
  troop_.ResetTurnCounts();
  // Has to follow the troop's setup, whose average agility it reads.
  escapeChance = StartEscapeChance();
}

void TBattleRules::Finish() {
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (TLcfgUnitItem* m = Member(i)) m->ResetBattleState();
  // The list holds plain pointers to battlers, so none may stay behind after the battle.
  actionList.clear();
  ready.clear();
  running_ = false;
}

// ---- gauges and turns ----

bool TBattleRules::AllIncapacitated() const {
  // Empty slots are skipped, so a party without members counts as incapacitated.
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (const TLcfgUnitItem* m = Member(i); m && !m->IsIncapacitated()) return false;
  return true;
}

void TBattleRules::AdvanceGauge(TLcfgUnitItem& b, int64_t total, int64_t cap) {
  // Speed depends on the share of the total agility. With a total of 400, agility 99 gives a share
  // of 400 and agility 199 a share of 200, which fills twice as fast. The added 1 avoids a
  // division by zero.
  int64_t share = total * 100 / (int64_t{b.Agility()} + 1);
  // A share of 0 would divide by zero, so it fills the gauge in one step.
  int64_t step = share > 0 ? kGaugeMax / share : kGaugeMax;
  b.gauge = static_cast<int32_t>(std::min<int64_t>(int64_t{b.gauge} + step, cap));
}

void TBattleRules::RunGauges(bool commandsOpen) {
  if (result >= 0 || AllIncapacitated()) return;
  auto bridge = BridgeRandom(context_);
  bool animation = context_.AnimationRunning();
  // Everyone present counts, even those who cannot act, so a disabled battler does not speed up
  // the others.
  int64_t total = 0;
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (const TLcfgUnitItem* m = Member(i); m && m->present) total += m->Agility();
  for (size_t i = 0; i < troop_.Count(); ++i)
    if (const TLcfgUnitItem& e = troop_.ByIndex(i); e.present) total += e.Agility();
  for (int i = 0; i < party_.MemberCount(); ++i) {
    TLcfgUnitItem* m = Member(i);
    if (!m || !m->CanAct() || m->busy != 0 || !commandsOpen || animation) continue;
    // The cap lies one above the full mark because only a gauge beyond the mark makes an actor
    // ready. One that starts exactly full still needs a step.
    AdvanceGauge(*m, total, kGaugeMax + 1);
    if (m->gauge > kGaugeMax) {
      m->gauge = kGaugeMax;
      // An actor is queued once and the queue holds five at most. One left out stays full and
      // tries again on a later frame.
      if (std::find(ready.begin(), ready.end(), i) == ready.end() && ready.size() < 5) ready.push_back(i);
    }
  }
  for (size_t i = 0; i < troop_.Count() && !animation; ++i) {
    TLcfgMonsterItem& e = troop_.ByIndex(i);
    if (!e.IsAlive()) continue;
    // At most one enemy starts a turn per call. `busy` stops its gauge until ServeActionList has
    // served it.
    if (e.gauge > kGaugeMax && enemiesMayAct) {
      e.gauge = 0;
      e.busy = 1;
      QueueEnemyTurn(e);
      break;
    }
    // An enemy's gauge runs past the full mark until it may act, but no further than twice it.
    if (commandsOpen && e.busy == 0) AdvanceGauge(e, total, 2 * int64_t{kGaugeMax});
  }
  for (auto it = ready.begin(); it != ready.end(); ++it) {
    const TLcfgUnitItem* m = Member(*it);
    if (!m || !m->CanAct()) {
      // Erasing invalidates the iterator, so the loop ends here; another disabled actor is removed
      // by a later call.
      ready.erase(it);
      break;
    }
  }
}

void TBattleRules::QueueActorTurn(TLcfgPlayerItem& actor) {
  auto bridge = BridgeRandom(context_);
  // The turn counts even if no action turns out to be chosen.
  CountPartyTurn();
  actor.turnCount = Saturated(int64_t{actor.turnCount} + 1);
  const TLcfgUnitActItem& a = actor.action;
  bool chosen = a.targetKind != kTargetNone || a.basic == kBasicAttack || a.basic == kBasicDefend ||
                a.basic == kBasicEscape || a.basic == kBasicStay || a.basic == kBasicChangeRow || a.kind == kActAuto;
  if (chosen) {
    actionList.push_back(&actor);
    if (a.kind == kActAuto) actor.ChooseAutoAction();
    // The gauge is emptied and the actor marked busy only if it was waiting in the ready queue.
    for (auto it = ready.begin(); it != ready.end(); ++it) {
      if (Member(*it) != &actor) continue;
      ready.erase(it);
      actor.gauge = 0;
      actor.busy = 1;
      break;
    }
  }
  context_.ClearPageFlags();
}

void TBattleRules::CountPartyTurn() {
  // Stops at the largest value, as one more would overflow.
  if (party_.turns < INT32_MAX) party_.CountTurn();
}

void TBattleRules::QueueEnemyTurn(TLcfgMonsterItem& enemy) {
  CountPartyTurn();
  enemy.turnCount = Saturated(int64_t{enemy.turnCount} + 1);
  // An enemy that is no longer present uses up the turn but is not queued.
  if (enemy.present) {
    actionList.push_back(&enemy);
    enemy.ChooseAutoAction();
  }
  context_.ClearPageFlags();
}

void TBattleRules::ServeActionList() {
  if (EndingPending() || actionList.empty()) return;
  auto bridge = BridgeRandom(context_);
  // Kept in a variable because the action may change the list; the removal below therefore
  // searches for the battler instead of popping the front.
  TLcfgUnitItem* b = actionList.front();
  context_.CheckPages(kTriggerBeforeAction, b);
  // On false the battler stays at the head and is tried again on the next call, page check
  // included.
  if (!CarryOutFirst()) return;
  if (b->IsEnemy()) context_.CheckPages(kTriggerAfterAction, b);
  // A defend action stays in the record, since Guarded reads it when later hits arrive.
  if (!Defending(*b)) b->action.kind = kActNothing;
  if (b->IsEnemy()) {
    // Lets the enemy's gauge fill again.
    b->busy = 0;
    context_.EnableEvents();
  }
  if (auto it = std::find(actionList.begin(), actionList.end(), b); it != actionList.end()) actionList.erase(it);
  CheckEnding();
}

// ---- endings ----

void TBattleRules::CheckEnding() {
  if (result >= 0 || victoryPending || defeatPending) return;
  bool anyPresent = false;
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (const TLcfgUnitItem* m = Member(i); m && m->present) anyPresent = true;
  // With nobody present the battle ends at once as an escape, without a countdown.
  if (!anyPresent) {
    result = kResultEscape;
    return;
  }
  // Tested before the enemies, so if both sides are down it is a defeat.
  if (AllIncapacitated()) {
    defeatPending = true;
    countdown = kEndingCountdown;
  } else if (troop_.AliveCount() == 0) {
    victoryPending = true;
    countdown = kEndingCountdown;
    // Nothing acts after the last enemy has fallen.
    actionList.clear();
  }
}

bool TBattleRules::EndingFrame() {
  if (result >= 0) return true;
  if (!victoryPending && !defeatPending) return false;
  // From 60, the first 59 calls only count; the 60th reaches 0 and carries out the ending.
  if (countdown > 0) --countdown;
  if (countdown > 0) return true;
  if (victoryPending) {
    GrantVictory();
  } else {
    context_.Wait(60, 60);
    context_.HideMessageWindow();
    context_.QueueMessage(DataBase().vocabulary.Text(vocab::kDefeat));
    context_.ShowMessagePool();
    // With the result set, the next call returns at the top and the ending is not repeated.
    result = kResultDefeat;
  }
  return true;
}

// Each call rolls the drops afresh, so two calls can differ.
TVictoryRewards TBattleRules::Rewards() const {
  TVictoryRewards r;
  for (size_t i = 0; i < troop_.Count(); ++i) {
    const TLcfgMonsterItem& e = troop_.ByIndex(i);
    // Escaped, burst and never-shown enemies bring nothing.
    if (!e.present) continue;
    const TLcfMonsterItem& rec = e.Record();
    r.experience += rec.exp;
    r.gold += rec.gold;
    if (rec.dropItem > 0 && rec.dropChance >= context_.Rng().Next(100)) r.items.push_back(rec.dropItem);
  }
  return r;
}

TVictoryRewards TBattleRules::GrantVictory() {
  auto bridge = BridgeRandom(context_);
  context_.Wait(30, 30);
  context_.HideMessageWindow();
  // Taken once, so that the items announced are the items given.
  TVictoryRewards r = Rewards();
  const TLcfVocabulary& v = DataBase().vocabulary;
  context_.QueueMessage(v.Text(vocab::kVictory) + "\\|");
  if (r.experience > 0) context_.QueueMessage(std::to_string(r.experience) + "\x01" + v.Text(vocab::kExperienceGained) + "\\.");
  if (r.gold > 0)
    context_.QueueMessage(v.Text(vocab::kGoldFound1) + "\x01" + std::to_string(r.gold) + v.Text(vocab::kCurrency) +
                          v.Text(vocab::kGoldFound2) + "\\.");
  for (int32_t item : r.items)
    context_.QueueMessage(DataBase().items.ById(item).name + v.Text(vocab::kItemFound) + "\\.");
  context_.ShowMessagePool();
  // The 64-bit sum is capped before it is narrowed to int.
  int exp = static_cast<int>(std::min<int64_t>(r.experience, kMaxExperience));
  // Every member with HP left gets the full amount; it is not divided among them.
  for (int i = 0; i < party_.MemberCount(); ++i)
    if (TLcfgPlayerItem* m = party_.Member(i); m && m->hp > 0 && exp > 0) m->GainExp(exp, true);
  party_.GainGold(static_cast<int>(std::min<int64_t>(r.gold, kMaxGold)));
  for (int32_t item : r.items) party_.GainItem(item, 1);
  context_.ShowMessagePool();
  result = kResultVictory;
  return r;
}

}  // namespace qav
