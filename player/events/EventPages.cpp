// Page conditions, the game state they read, page choice and the autorun check.
#include "player/events/EventPages.h"

#include <tuple>

#include "player/engine/LGD_System.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/engine/RuntimeData.h"

namespace qav {

TPageFacts SystemPageFacts() {
  TPageFacts facts;
  facts.switchOn = [](int32_t id) { return Runtime().System && Runtime().System->GetSwitch(id); };
  facts.variable = [](int32_t id) { return Runtime().System ? Runtime().System->GetVariable(id) : 0; };
  facts.holdsItem = [](int32_t id) { return Runtime().PartyInfo && Runtime().PartyInfo->Owns(id); };
  facts.actorInParty = [](int32_t id) { return Runtime().PartyInfo && Runtime().PartyInfo->HasMember(id); };
  facts.timerSeconds = [](int timer) {
    return Runtime().PartyInfo ? Runtime().PartyInfo->TimerSeconds(timer - 1) : -1;
  };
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

}  // namespace qav
