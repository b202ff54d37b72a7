// The battle commands: enemies' HP, SP, states and appearance, the backdrop, battle
// animations, battle branches, aborting and fleeing, and an actor's repeated command.
#include "player/events/BattleCommands.h"

#include <algorithm>

#include "player/battle/BattleRules.h"
#include "player/battle/LGD_Monster.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Animation.h"
#include "player/engine/LGD_System.h"
#include "player/events/BranchConditions.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"
#include "player/events/FlowCommands.h"
#include "player/events/LGD_Scripter.h"
#include "player/events/VariableCommands.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

namespace {

// Carries out event lines that act on a battle. Most handlers ask the battle host for its rules on
// each call and reach the troop and the party through them; without rules the enemy commands do
// nothing. Backdrop, animations and aborting go straight to the host. BattleCondition only answers
// a question, and CmdBattleBranch hands that answer to EnterBranchIf.
constexpr int kResultAborted = 3;
constexpr int kConditionSurround = 3, kConditionPincer = 4;

TBattleRules* Rules(TCommandContext& c) { return c.host.Battle().Rules(); }

// The troop member at troop index `index`; null outside a battle or past the troop.
TLcfgMonsterItem* TroopEnemy(TCommandContext& c, int32_t index) {
  TBattleRules* rules = Rules(c);
  if (!rules || index < 0) return nullptr;
  return rules->Troop().ItemAt(static_cast<size_t>(index));
}

void PlaySystemSound(TCommandContext& c, TSystemSound which) {
  if (TLcfgSystem* system = c.host.System()) system->StartSound(system->GetSound(which));
}

// A living enemy runs away: the escape sound, gone from the troop, fading out.
void Flee(TCommandContext& c, TLcfgMonsterItem& enemy) {
  if (!enemy.IsAlive()) return;
  PlaySystemSound(c, TSystemSound::Escape);
  // CmdShowEnemy can set this flag again, but it leaves vanish alone.
  enemy.present = false;
  enemy.vanish = kVanishFrames;
}

// The actor's party position (the last one holding it); -1 when it is not a member.
int32_t PartyPosition(const TLcfgPartyInfo& party, int32_t actorId) {
  for (int i = party.MemberCount() - 1; i >= 0; --i)
    if (party.MemberId(i) == actorId) return i;
  return -1;
}

// p0 chooses the question. A missing system, battle, actor or enemy counts as false, as does an
// unknown kind, so the branch is then simply not met.
bool BattleCondition(TCommandContext& c) {
  const TLcfgSystem* system = c.host.System();
  TBattleRules* rules = Rules(c);
  const int32_t p1 = c.Param(1), p2 = c.Param(2);
  switch (c.Param(0)) {
    case 0:
      // p2 = 0 asks whether the switch is on, any other value whether it is off.
      return system && system->GetSwitch(p1) == (p2 == 0);
    case 1: {
      if (!system) return false;
      // The right-hand side is p3 itself when p2 is 0, otherwise the variable numbered p3; p4
      // selects the comparison.
      const int32_t other = p2 == 0 ? c.Param(3) : system->GetVariable(c.Param(3));
      return CompareValues(system->GetVariable(p1), other, c.Param(4));
    }
    case 2: {
      const TLcfgPlayerItem* actor = rules && rules->Party().actors ? rules->Party().actors->Find(p1) : nullptr;
      return actor && actor->IsControllable();
    }
    case 3: {
      const TLcfgMonsterItem* enemy = TroopEnemy(c, p1);
      return enemy && enemy->IsControllable();
    }
    case 4: {
      const TEnteredCommand last = c.host.Battle().LastEnteredCommand();
      // The index alone is not enough: a command with another target kind may carry the same
      // number.
      return (last.targetKind == 3 || last.targetKind == 4) && last.targetIndex == p1;
    }
    case 5: {
      const TEnteredCommand last = c.host.Battle().LastEnteredCommand();
      const TLcfgPlayerItem* actor = rules && rules->Party().actors ? rules->Party().actors->Find(p1) : nullptr;
      // Both must hold: the last command entered came from this actor, and the actor's chosen
      // command is p2.
      return last.actorId == p1 && actor && actor->chosenCommand == p2;
    }
    default:
      return false;
  }
}

}  // namespace

void CmdChangeEnemyHp(TCommandContext& c) {
  TLcfgMonsterItem* enemy = TroopEnemy(c, c.Param(0));
  const TLcfgSystem* system = c.host.System();
  if (!enemy || !system) return;
  // Remembering the earlier HP limits the defeat sound and the fade to the moment HP falls from at
  // least 1 to 0. An enemy already at 0 does not trigger them again.
  const int before = enemy->hp;
  int32_t amount = 0;
  switch (c.Param(2)) {
    case 0: amount = c.Param(3); break;
    case 1: amount = system->GetVariable(c.Param(3)); break;
    // The percentage is of the current HP, not the maximum, and is at least 1: 10 percent of 250
    // is 25, while 2 percent of 30 rounds down to 0 and becomes 1.
    case 2: amount = static_cast<int32_t>(std::max<int64_t>(1, int64_t{c.Param(3)} * enemy->hp / 100)); break;
    default: break;
  }
  if (c.Param(1) == 0)
    enemy->GainHp(amount);
  else
    enemy->LoseHpShown(amount, c.Param(4) != 0);
  if (before >= 1 && enemy->hp == 0) {
    PlaySystemSound(c, TSystemSound::EnemyDefeated);
    enemy->vanish = kVanishFrames;
  }
}

void CmdChangeEnemySp(TCommandContext& c) {
  TLcfgMonsterItem* enemy = TroopEnemy(c, c.Param(0));
  const TLcfgSystem* system = c.host.System();
  if (!enemy || !system) return;
  const int32_t amount = ConstantOrVariable(c.Param(2), c.Param(3), *system);
  if (c.Param(1) == 0)
    enemy->GainSp(amount);
  else
    enemy->LoseSp(amount);
}

void CmdChangeEnemyState(TCommandContext& c) {
  TLcfgMonsterItem* enemy = TroopEnemy(c, c.Param(0));
  if (!enemy) return;
  // Any p1 other than 0 removes the state, unlike the actor command, which asks for exactly 1.
  if (c.Param(1) == 0)
    enemy->AddState(c.Param(2));
  else
    enemy->RemoveState(c.Param(2));
}

void CmdShowEnemy(TCommandContext& c) {
  if (TLcfgMonsterItem* enemy = TroopEnemy(c, c.Param(0))) enemy->present = true;
}

void CmdChangeBackdrop(TCommandContext& c) { c.host.Battle().ChangeBackdrop(c.line.text); }

void CmdShowBattleAnimation(TCommandContext& c) {
  const int32_t animation = c.Param(0);
  int32_t target = c.Param(1);
  // A line with fewer than five parameters is taken as aimed at the troop, whatever p3 holds.
  const bool actors = c.line.ParamCount() >= 5 && c.Param(3) != 0;
  TBattleHost& battle = c.host.Battle();
  if (actors) {
    // For the party, p1 is an actor id and must become a position: actor 7 standing third gives 2.
    // A negative target is passed on unchanged.
    if (target >= 0) {
      TBattleRules* rules = Rules(c);
      target = rules ? PartyPosition(rules->Party(), target) : -1;
      if (target < 0) return;  // not a member: no animation and no wait
    }
    battle.StartPartyAnimation(animation, target);
  } else {
    battle.StartTroopAnimation(animation, target);
  }
  // The script waits two counts per animation frame, so 30 frames give 60. Capping the count
  // before doubling prevents overflow, and an animation missing from the database leaves the wait
  // as it was.
  if ((c.Param(2) & 0xFF) != 0)
    if (const TLcfAnimationItem* item = DataBase().animations.Find(animation))
      c.scripter.waitCount = static_cast<int32_t>(std::min<size_t>(item->frames.Count(), INT32_MAX / 2) * 2);
}

void CmdBattleBranch(TCommandContext& c) { EnterBranchIf(c, BattleCondition(c)); }

void CmdAbortBattle(TCommandContext& c) { c.host.Battle().EndBattle(kResultAborted); }

void CmdMakeBattlersFlee(TCommandContext& c) {
  TBattleRules* rules = Rules(c);
  // A battle that forbids escape stops all three kinds, the enemies' flight included.
  if (!rules || !rules->escapeAllowed) return;
  // Kinds 0 and 1 heed the battle condition only when this flag is set; kind 2 is refused in a
  // surround regardless.
  const bool refusable = c.line.ParamCount() >= 3 && c.Param(2) != 0;
  switch (c.Param(0)) {
    case 0: {
      if (rules->condition == kConditionPincer && refusable) return;
      // The chance is raised before the loop so that it is already in place when TryPartyEscape
      // runs for each member able to act.
      rules->escapeChance = 100;
      rules->enemiesMayAct = false;
      TLcfgPartyInfo& party = rules->Party();
      for (int i = 0; i < party.MemberCount(); ++i)
        if (TLcfgPlayerItem* actor = party.Member(i); actor && !actor->IsIncapacitated()) rules->TryPartyEscape(*actor);
      return;
    }
    case 1:
      if (rules->condition == kConditionSurround && refusable) return;
      rules->escapeChance = 100;
      for (size_t i = 0; i < rules->Troop().Count(); ++i)
        if (TLcfgMonsterItem* enemy = rules->Troop().ItemAt(i)) Flee(c, *enemy);
      return;
    case 2:
      if (rules->condition == kConditionSurround) return;
      rules->escapeChance = 100;
      // An index outside the troop makes nobody flee, yet the raised escape chance stays.
      if (TLcfgMonsterItem* enemy = TroopEnemy(c, c.Param(1))) Flee(c, *enemy);
      return;
    default:
      return;
  }
}

void CmdRepeatBattleCommand(TCommandContext& c) {
  const int32_t id = c.Param(0);
  // Valid ids run from 1 to the number of actors in the database, so 0 and negative values end
  // here.
  if (id < 1 || static_cast<size_t>(id) > DataBase().actors.Count()) return;
  TLcfgPlayerItem* actor = c.world ? c.world->actors.Find(id) : nullptr;
  // The world's actors come first; the battle party's list is the fallback when there is no world
  // or it lacks the id.
  if (!actor) {
    TBattleRules* rules = Rules(c);
    actor = rules && rules->Party().actors ? rules->Party().actors->Find(id) : nullptr;
  }
  if (!actor) return;
  // Nothing is carried out here: the command and its count are only stored on the actor, replacing
  // earlier values.
  actor->designatedCommand = c.Param(1);
  actor->repeatCount = c.Param(2);
}

}  // namespace qav
