// Page choice by conditions, and the autorun and parallel common events.
#include <gtest/gtest.h>

#include <set>

#include "player/events/LGD_CmnEvent.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

// Tests page choice and common events against switches and variables held in plain containers.
// Facts hands these over as callbacks that look into its containers at the time of the call, with
// a missing variable reading as 0; held items and timers are not filled in, which leaves
// conditions on them unmet. The tests change the containers and ask again, and the parallel test
// counts passes through calls on a recording host.
struct Facts {
  std::set<int32_t> on;
  std::map<int32_t, int32_t> vars;
  TPageFacts Get() {
    TPageFacts f;
    // Captures this, so the Facts object must outlive the TPageFacts it hands out.
    f.switchOn = [this](int32_t id) { return on.count(id) > 0; };
    f.variable = [this](int32_t id) { return vars[id]; };
    return f;
  }
};

TEST(EventPages, VariableOperators) {
  struct Case {
    int32_t value, operand, op;
    bool holds;
  };
  // Read as value, operand, operator: 2 against 3 holds for operators 4 and 5, while 9 fails even
  // on equal values.
  for (const Case& c : {Case{3, 3, 0, true}, Case{3, 4, 0, false}, Case{4, 3, 1, true}, Case{3, 3, 2, true},
                        Case{3, 3, 3, false}, Case{2, 3, 4, true}, Case{3, 3, 5, false}, Case{2, 3, 5, true},
                        Case{3, 3, 9, false}})
    EXPECT_EQ(CompareVariable(c.value, c.operand, c.op), c.holds) << c.value << " op " << c.op << " " << c.operand;
}

TEST(EventPages, HighestSatisfiedPageWins) {
  TLcfEventItem event(1);
  TLcfEventPageItem& p1 = event.pages.ById(1);
  (void)p1;
  TLcfEventPageItem& p2 = event.pages.Append();
  p2.condition.flags = kConditionSwitchA | kConditionVariable;
  p2.condition.switchA = 4;
  p2.condition.variableId = 2;
  p2.condition.variableValue = 7;
  p2.condition.compare = 5;
  TLcfEventPageItem& p3 = event.pages.Append();
  p3.condition.flags = kConditionItem;  // no items held
  p3.condition.itemId = 1;

  Facts facts;
  EXPECT_EQ(ChoosePage(event.pages, facts.Get())->ID, 1);
  // Variable 2 still reads 0, which differs from 7, so the switch alone completes page 2.
  facts.on = {4};
  EXPECT_EQ(ChoosePage(event.pages, facts.Get())->ID, 2);
  facts.vars[2] = 7;  // "differs from" fails on equal
  EXPECT_EQ(ChoosePage(event.pages, facts.Get())->ID, 1);
  TPageFacts withItem = facts.Get();
  withItem.holdsItem = [](int32_t id) { return id == 1; };
  EXPECT_EQ(ChoosePage(event.pages, withItem)->ID, 3);
  // Page 1 had no conditions and was the fallback; now no page holds and the result is null.
  event.pages.ById(1).condition.flags = kConditionTimer1;  // timer not running
  EXPECT_EQ(ChoosePage(event.pages, facts.Get()), nullptr);
}

TEST(CommonEvents, AutorunNeedsItsSwitchAndMoreThanItsEndLine) {
  TLcfCommonEvent events;
  // Comes first in the list, so the search has to pass over it to reach the gated one.
  TLcfCommonEventItem& empty = events.Append();
  empty.trigger = kCommonAutoStart;  // only the end line: never due
  TLcfCommonEventItem& gated = events.Append();
  gated.trigger = kCommonAutoStart;
  gated.commands = test::Comments(1);
  gated.switchCondition = true;
  gated.switchId = 9;
  Facts facts;
  EXPECT_EQ(TLcfgCommonEvent::FirstAutorunDue(events, facts.Get()), nullptr);
  facts.on = {9};
  EXPECT_EQ(TLcfgCommonEvent::FirstAutorunDue(events, facts.Get()), &gated);
}

TEST(CommonEvents, ParallelOnesRunOnePassPerFrameWhileTheirSwitchIsOn) {
  test::TestHost host;
  host.commons[5] = test::Comments(0);
  TLcfCommonEvent events;
  TLcfCommonEventItem& e = events.Append();
  e.trigger = kCommonParallel;
  e.switchCondition = true;
  e.switchId = 2;
  // Code 1005 asks the host for common event 5, so commonCalls counts the passes made.
  e.commands = test::Script({{1005, 0, "", {5}}, {0}});
  TLcfgCommonEvent runtime;
  Facts facts;
  runtime.RunParallel(events, facts.Get());
  EXPECT_EQ(host.commonCalls, 0);
  facts.on = {2};
  runtime.RunParallel(events, facts.Get());
  runtime.RunParallel(events, facts.Get());
  EXPECT_EQ(host.commonCalls, 2);
}

}  // namespace
}  // namespace qav
