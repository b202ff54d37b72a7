// Page conditions, page choice and the run-time side of common events.
#include "player/events/EventPages.h"

#include <tuple>

#include "player/main/LGD_System.h"
#include "player/main/RuntimeData.h"

namespace qav {

TPageFacts SystemPageFacts() {
  TPageFacts facts;
  facts.switchOn = [](int32_t id) { return Runtime().System && Runtime().System->GetSwitch(id); };
  facts.variable = [](int32_t id) { return Runtime().System ? Runtime().System->GetVariable(id) : 0; };
  return facts;
}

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
    if (shown < 0 || shown > limit) return false;
  }
  return true;
}

const TLcfEventPageItem* ChoosePage(const TLcfEventPage& pages, const TPageFacts& facts) {
  for (size_t i = pages.Count(); i-- > 0;) {
    const TLcfEventPageItem* page = pages.ItemAt(i);
    if (PageConditionHolds(page->condition, facts)) return page;
  }
  return nullptr;
}

bool AutorunDue(const TLcfCommonEventItem& event, const TPageFacts& facts) {
  if (event.switchCondition && !facts.switchOn(event.switchId)) return false;
  return event.trigger == kCommonAutoStart && event.commands.Count() > 1;
}

const TLcfCommonEventItem* TLcfgCommonEvent::FirstAutorunDue(const TLcfCommonEvent& events, const TPageFacts& facts) {
  const TLcfCommonEventItem* first = nullptr;
  for (size_t i = 0; i < events.Count(); ++i) {
    const TLcfCommonEventItem* e = events.ItemAt(i);
    if (AutorunDue(*e, facts) && (!first || e->ID < first->ID)) first = e;
  }
  return first;
}

void TLcfgCommonEvent::RunParallel(const TLcfCommonEvent& events, const TPageFacts& facts) {
  for (size_t i = 0; i < events.Count(); ++i) {
    const TLcfCommonEventItem& e = *events.ItemAt(i);
    if (e.switchCondition && !facts.switchOn(e.switchId)) continue;
    if (e.trigger != kCommonParallel) continue;
    TLcfgRegularScripter& s = items_[e.ID].scripter;
    if (!s.IsRunning()) s.StartList(0, e.commands);
    s.RunParallel();
  }
}

}  // namespace qav
