// A battle without a scene: one frame of the rules with the actors' commands coming from a
// function (tests, benchmarks, automatic runs).
#pragma once
#include <functional>

#include "player/battle/BattleRules.h"

namespace qav {

// The troop's update, the ending countdown, the gauges, a command for every actor in the
// ready queue (`command` fills its action record) and one serving of the action list.
void HeadlessFrame(TBattleRules& rules, const std::function<void(TLcfgPlayerItem&)>& command);

// Attacks the living enemy with the lowest index (an actor's plain choice).
void AttackFirstEnemy(TBattleRules& rules, TLcfgPlayerItem& actor);

}  // namespace qav
