// One battle frame without a scene.
#include "player/battle/BattleHeadless.h"

#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"

namespace qav {

// Runs one battle frame in a fixed order: updates, ending, gauges, commands, then one serving of
// the action list. A pending or finished ending stops the frame before the gauges move. The ready
// queue is emptied within the frame, so a command must be given at once.
void HeadlessFrame(TBattleRules& rules, const std::function<void(TLcfgPlayerItem&)>& command) {
  rules.Troop().UpdateTroop();
  for (int i = 0; i < rules.Party().MemberCount(); ++i)
    if (TLcfgPlayerItem* m = rules.Party().Member(i)) m->UpdatePopup();
  if (rules.EndingFrame()) return;
  rules.RunGauges();
  while (!rules.ready.empty()) {
    TLcfgPlayerItem* actor = rules.Party().Member(rules.ready.front());
    if (!actor) {
      rules.ready.pop_front();
      continue;
    }
    // The old record is cleared first, so that no earlier choice passes for a new one.
    actor->action.Reset();
    if (actor->IsControllable()) command(*actor);
    else actor->action.kind = kActAuto;
    rules.QueueActorTurn(*actor);
    // An actor without a chosen action leaves the queue all the same.
    if (!rules.ready.empty() && rules.Party().Member(rules.ready.front()) == actor) {
      // Without this removal the loop would meet the same actor forever.
      rules.ready.pop_front();
      actor->gauge = 0;
    }
  }
  rules.ServeActionList();
}

void AttackFirstEnemy(TBattleRules& rules, TLcfgPlayerItem& actor) {
  actor.action.kind = kActBasic;
  actor.action.basic = kBasicAttack;
  actor.action.targetKind = kTargetEnemy;
  // Index 0 remains the target when no enemy is alive.
  actor.action.targetIndex = 0;
  for (int i = 0; i < rules.EnemyCount(); ++i)
    if (const TLcfgUnitItem* e = rules.Enemy(i); e && e->IsAlive()) {
      actor.action.targetIndex = i;
      return;
    }
}

}  // namespace qav
