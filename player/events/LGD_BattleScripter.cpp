// The battle interpreter: the troop's page check and one frame of the running page.
#include "player/events/LGD_BattleScripter.h"

#include "player/battle/BattleRules.h"
#include "player/battle/LGD_Monster.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_MonGroup.h"
#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// HP x 100 / maximum HP within low..high (a battler without maximum HP counts as 0 %).
bool HpPercentWithin(const TLcfgUnitItem& unit, int32_t low, int32_t high) {
  const int max = unit.MaxHp();
  // Widened before multiplying, as HP above 21,474,836 times 100 would overflow 32 bits. The
  // division drops the fraction: 199 of 200 HP is 99, so a lower bound of 100 asks for full HP.
  const int64_t percent = max > 0 ? int64_t{unit.hp} * 100 / max : 0;
  return percent >= low && percent <= high;
}

// Searches current members only, so an HP condition on an actor outside the party fails.
const TLcfgPlayerItem* PartyActor(const TLcfgPartyInfo& party, int32_t actorId) {
  for (int i = 0; i < party.MemberCount(); ++i)
    if (party.MemberId(i) == actorId) return party.Member(i);
  return nullptr;
}

// Bits asked about before an action (turns and commands) and after one (switches, the
// variable, exhaustion and HP).
constexpr uint16_t kBeforeActionBits = kTriggerPartyTurn | kTriggerEnemyTurn | kTriggerActorTurn | kTriggerCommand;
constexpr uint16_t kAfterActionBits =
    kTriggerSwitchA | kTriggerSwitchB | kTriggerVariable | kTriggerExhaustion | kTriggerEnemyHP | kTriggerActorHP;

}  // namespace

void TLcfgBattleScripter::Reset() {
  TLcfgBaseScripter::Reset();
  ClearPageFlags();
}

void TLcfgBattleScripter::EndList() {
  TLcfgBaseScripter::EndList();
  Host().FlushInput();
}

// Conditions are joined by "and": each one whose bit is set must hold, and the first failure ends
// the test. Without a system or battle rules even a page with no failing condition is refused.
bool TLcfgBattleScripter::Holds(const TLcfBattleEventTrigger& t, const TLcfgUnitItem* battler) {
  TScripterHost& host = Host();
  const TLcfgSystem* system = host.System();
  const TBattleRules* rules = host.Battle().Rules();
  if (!system || !rules) return false;
  const TLcfgPartyInfo& party = rules->Party();
  const TLcfgUnitItem* enemy = rules->Enemy(t.enemyIndex);
  if (t.Has(kTriggerSwitchA) && !system->GetSwitch(t.switchA)) return false;
  if (t.Has(kTriggerSwitchB) && !system->GetSwitch(t.switchB)) return false;
  // The variable must reach the value: 5 against 5 passes, 4 does not.
  if (t.Has(kTriggerVariable) && system->GetVariable(t.variableId) < t.variableValue) return false;
  if (t.Has(kTriggerPartyTurn) && !party.TurnsMatch(t.turnEvery, t.turnFrom)) return false;
  if (t.Has(kTriggerExhaustion)) {
    const int exhaustion = party.Exhaustion();
    if (exhaustion < t.exhaustionLow || exhaustion > t.exhaustionHigh) return false;
  }
  // HP conditions need some battler, so they fail at battle start, but that battler need not be
  // the enemy measured.
  if (t.Has(kTriggerEnemyHP) && (!battler || !enemy || !HpPercentWithin(*enemy, t.enemyHPLow, t.enemyHPHigh)))
    return false;
  if (t.Has(kTriggerActorHP)) {
    const TLcfgPlayerItem* actor = PartyActor(party, t.actorId);
    if (!battler || !actor || !HpPercentWithin(*actor, t.actorHPLow, t.actorHPHigh)) return false;
  }
  if (t.Has(kTriggerEnemyTurn)) {
    const TLcfgUnitItem* turnEnemy = rules->Enemy(t.enemyTurnIndex);
    // A given battler must be this very enemy; with none, only the turn count decides.
    if (!turnEnemy || (battler && battler != turnEnemy) || !turnEnemy->TurnMatches(t.enemyTurnEvery, t.enemyTurnFrom))
      return false;
  }
  if (t.Has(kTriggerActorTurn)) {
    const TLcfgPlayerItem* actor = party.actors ? party.actors->Find(t.actorTurnId) : nullptr;
    if (!actor || (battler && battler != actor) || !actor->TurnMatches(t.actorTurnEvery, t.actorTurnFrom))
      return false;
  }
  if (t.Has(kTriggerCommand)) {
    // The cast is valid only after IsActor. Enemies and a null battler therefore fail the command
    // condition.
    const auto* actor = battler && battler->IsActor() ? static_cast<const TLcfgPlayerItem*>(battler) : nullptr;
    if (!actor || actor->ID != t.commandActorId || actor->chosenCommand != t.commandId) return false;
  }
  return true;
}

// Starts at most one page per call, earlier list positions first. Pages passed over stay
// unflagged, so a later call can still start them.
bool TLcfgBattleScripter::CheckPages(int32_t troopId, int trigger, const TLcfgUnitItem* battler) {
  const TLcfMonGroupItem* troop = DataBase().troops.Find(troopId);
  if (!troop) return false;
  const size_t count = troop->pages.Count();
  // Clearing empties the vector, so this also recreates the flags as 0 before they are indexed
  // below.
  if (pageDone_.size() < count) pageDone_.resize(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const TLcfBattleEventPageItem& page = *troop->pages.ItemAt(i);
    const TLcfBattleEventTrigger& t = page.trigger;
    if (pageDone_[i] || !t.CanStart()) continue;
    // One matching bit is enough to consider the page; Holds still tests all its conditions. A
    // page with both a party turn and switch A is considered before and after actions. At battle
    // start neither filter applies.
    if (trigger == kPagesBeforeAction && (t.flags & kBeforeActionBits) == 0) continue;
    if (trigger == kPagesAfterAction && (t.flags & kAfterActionBits) == 0) continue;
    if (!Holds(t, battler)) continue;
    PushCall(page.commands, 0);
    // Marked when started, not when finished, so a further check cannot start the page again while
    // it is running.
    pageDone_[i] = 1;
    return true;
  }
  return false;
}

void TLcfgBattleScripter::RunBattle() {
  TScripterHost& host = Host();
  // The cap returns control to the battle even if the page loops without ever waiting.
  for (int ran = 0; ran < kMaxCommandsPerFrame; ++ran) {
    if (!IsRunning()) return;
    // A count of 3 uses up three calls; the fourth goes on with the page.
    if (waitCount > 0) {
      --waitCount;
      return;
    }
    if (host.Messages().RunPool(*this)) return;
    if (messageWait && host.Messages().Showing()) return;
    messageWait = false;
    if (keyMeasure) ++timeCounter;
    // Once the troop is beaten, a running page carries out nothing more.
    const TBattleRules* rules = host.Battle().Rules();
    // Tested on every pass, because the command just carried out may have beaten the last enemy.
    if (!rules || rules->Troop().AliveCount() == 0) return;
    if (!ExecuteOne()) {
      host.Battle().DisableEvents();
      return;
    }
  }
}

}  // namespace qav
