// Page conditions of map events and the choice of the active page, and the run-time side
// of common events: their parallel interpreters and the autorun check.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "player/data/LD_CmnEvent.h"
#include "player/data/LD_Event.h"
#include "player/events/LGD_Scripter.h"

namespace qav {

// The game state page conditions read. Switches and variables default to the system state;
// items, party members and timers to "none" until the party state provides them.
struct TPageFacts {
  std::function<bool(int32_t)> switchOn;
  std::function<int32_t(int32_t)> variable;
  std::function<bool(int32_t)> holdsItem = [](int32_t) { return false; };
  std::function<bool(int32_t)> actorInParty = [](int32_t) { return false; };
  // Seconds shown by timer 1 or 2; -1 while the timer does not run.
  std::function<int32_t(int)> timerSeconds = [](int) { return -1; };
};
// Facts from the system state's switches and variables.
TPageFacts SystemPageFacts();

bool CompareVariable(int32_t value, int32_t operand, int32_t op);
bool PageConditionHolds(const TLcfEventCondition& c, const TPageFacts& facts);
// The highest page whose conditions hold (walking from the last page); null when none does.
const TLcfEventPageItem* ChoosePage(const TLcfEventPage& pages, const TPageFacts& facts);

// A common event's run-time record: its own parallel interpreter.
struct TLcfgCommonEventItem {
  TLcfgRegularScripter scripter;
};

// Run-time records of every common event, by id; they live for the whole game.
class TLcfgCommonEvent {
public:
  TLcfgCommonEventItem& Item(int32_t id) { return items_[id]; }
  // Each frame: every parallel common event whose switch condition holds runs one frame
  // of its interpreter (started on its list when idle).
  void RunParallel(const TLcfCommonEvent& events, const TPageFacts& facts);
  // The first common event (in id order) that is due to run as autorun; null when none.
  static const TLcfCommonEventItem* FirstAutorunDue(const TLcfCommonEvent& events, const TPageFacts& facts);

private:
  std::map<int32_t, TLcfgCommonEventItem> items_;
};

bool AutorunDue(const TLcfCommonEventItem& event, const TPageFacts& facts);

}  // namespace qav
