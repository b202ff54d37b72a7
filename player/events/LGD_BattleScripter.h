// TLcfgBattleScripter: the interpreter of a troop's battle event pages: which page starts at
// which moment of the battle, and one frame of the running page.
#pragma once
#include <cstdint>
#include <vector>

#include "player/events/LGD_Scripter.h"

namespace qav {

class TLcfBattleEventTrigger;
class TLcfgUnitItem;

// The moments the battle checks the troop's pages at.
inline constexpr int kPagesBeforeAction = 1, kPagesAfterAction = 2, kPagesAtBattleStart = 3;

class TLcfgBattleScripter : public TLcfgBaseScripter {
public:
  // The base reset, then every page may run again.
  void Reset() override;
  // Every page may run again (the battle calls it whenever a battler's turn is queued).
  void ClearPageFlags() { pageDone_.clear(); }
  // The base end, then the input is flushed.
  void EndList() override;
  // Starts the first page of troop `troopId` that has not run since the flags were cleared
  // and whose conditions hold at moment `trigger` (`battler`: the one about to act or that
  // acted; null at battle start). True when a page started.
  bool CheckPages(int32_t troopId, int trigger, const TLcfgUnitItem* battler);
  // One frame of the running page: messages into the battle's message window, then commands
  // while an enemy is alive, up to kMaxCommandsPerFrame.
  void RunBattle();
  // The page at list position `position` (from 1) ran since the flags were cleared.
  bool PageDone(size_t position) const { return position >= 1 && position <= pageDone_.size() && pageDone_[position - 1]; }

private:
  bool Holds(const TLcfBattleEventTrigger& trigger, const TLcfgUnitItem* battler);
  // One flag per page position; a troop with more pages than any before grows it, so every
  // page of any troop runs at most once per turn.
  std::vector<uint8_t> pageDone_;
};

}  // namespace qav
