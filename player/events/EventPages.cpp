// Page conditions, the game state they read, page choice and the autorun check.
#include "player/events/EventPages.h"

#include <tuple>

#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"

namespace qav {

// The functions hold pointers, not copies, so each call reads the state of that moment: a switch
// changed later is seen without building new facts.
TPageFacts GamePageFacts(const TLcfgSystem& system, const TLcfgPartyInfo& party) {
  const TLcfgSystem* s = &system;
  const TLcfgPartyInfo* p = &party;
  TPageFacts facts;
  facts.switchOn = [s](int32_t id) { return s->GetSwitch(id); };
  facts.variable = [s](int32_t id) { return s->GetVariable(id); };
  facts.holdsItem = [p](int32_t id) { return p->Owns(id); };
  facts.actorInParty = [p](int32_t id) { return p->HasMember(id); };
  // Page conditions count timers from 1 and the party from 0, so timer 2 asks for TimerSeconds(1).
  facts.timerSeconds = [p](int timer) { return p->TimerSeconds(timer - 1); };
  return facts;
}

// The variable's value is the left operand: op 1 with value 5 and operand 3 holds. An unknown op
// is false, which keeps the page from being chosen.
bool CompareVariable(int32_t value, int32_t operand, int32_t op) {
  switch (op) {
    case 0: return value == operand;
    case 1: return value >= operand;
    case 2: return value <= operand;
    case 3: return value > operand;
    case 4: return value < operand;
    case 5: return value != operand;
    default: return false;
  }
}

// Only conditions whose flag is set are tested, and all of those must hold. With no flags set the
// page holds unconditionally.
bool PageConditionHolds(const TLcfEventCondition& c, const TPageFacts& facts) {
  if ((c.flags & kConditionSwitchA) && !facts.switchOn(c.switchA)) return false;
  if ((c.flags & kConditionSwitchB) && !facts.switchOn(c.switchB)) return false;
  if ((c.flags & kConditionVariable) && !CompareVariable(facts.variable(c.variableId), c.variableValue, c.compare))
    return false;
  if ((c.flags & kConditionItem) && !facts.holdsItem(c.itemId)) return false;
  if ((c.flags & kConditionActor) && !facts.actorInParty(c.actorId)) return false;
  for (auto [flag, timer, limit] : {std::tuple{kConditionTimer1, 1, c.timer1}, std::tuple{kConditionTimer2, 2, c.timer2}}) {
    if (!(c.flags & flag)) continue;
    const int32_t shown = facts.timerSeconds(timer);
    // With a limit of 10, a timer showing 10 or 0 passes and 11 fails. The test for negatives is
    // needed because -1 means no timer and would otherwise count as below the limit.
    if (shown < 0 || shown > limit) return false;
  }
  return true;
}

const TLcfEventPageItem* ChoosePage(const TLcfEventPage& pages, const TPageFacts& facts) {
  // The index is tested before it is lowered, so it runs from Count() - 1 down to 0 without
  // wrapping, and an empty list falls through to null.
  for (size_t i = pages.Count(); i-- > 0;) {
    const TLcfEventPageItem* page = pages.ItemAt(i);
    if (PageConditionHolds(page->condition, facts)) return page;
  }
  return nullptr;
}

bool AutorunDue(const TLcfCommonEventItem& event, const TPageFacts& facts) {
  if (event.switchCondition && !facts.switchOn(event.switchId)) return false;
  // A list with only its end line would do nothing, yet would come up as due on every check while
  // its switch condition held.
  return event.trigger == kCommonAutoStart && event.commands.Count() > 1;
}

}  // namespace qav
