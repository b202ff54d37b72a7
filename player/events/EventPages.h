// Page conditions of map events and common events: the game state they read, the choice
// of the active page, and the autorun check of common events.
#pragma once
#include <cstdint>
#include <functional>

#include "player/data/LD_CmnEvent.h"
#include "player/data/LD_Event.h"

namespace qav {

// The game state page conditions read. The defaults answer "none"; GamePageFacts reads
// the game's own state.
struct TPageFacts {
  std::function<bool(int32_t)> switchOn = [](int32_t) { return false; };
  std::function<int32_t(int32_t)> variable = [](int32_t) { return 0; };
  std::function<bool(int32_t)> holdsItem = [](int32_t) { return false; };
  std::function<bool(int32_t)> actorInParty = [](int32_t) { return false; };
  // Seconds shown by timer 1 or 2 (frames div 60); -1 when there is no timer to read.
  std::function<int32_t(int)> timerSeconds = [](int) { return -1; };
};
class TLcfgSystem;
class TLcfgPartyInfo;

// Facts from the system state (switches, variables) and the party (items held or
// equipped, members, timers). Both must outlive the facts.
TPageFacts GamePageFacts(const TLcfgSystem& system, const TLcfgPartyInfo& party);

bool CompareVariable(int32_t value, int32_t operand, int32_t op);
bool PageConditionHolds(const TLcfEventCondition& c, const TPageFacts& facts);
// The highest page whose conditions hold (walking from the last page); null when none does.
const TLcfEventPageItem* ChoosePage(const TLcfEventPage& pages, const TPageFacts& facts);

// A common event is due as autorun: its switch condition holds (or it has none), its
// trigger is autorun and its list holds more than its end line.
bool AutorunDue(const TLcfCommonEventItem& event, const TPageFacts& facts);

}  // namespace qav
