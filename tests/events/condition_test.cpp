// Conditional-branch conditions, each true and false.
#include <gtest/gtest.h>

#include <vector>

#include "player/events/BranchConditions.h"
#include "player/engine/LGD_System.h"

namespace qav {
namespace {

// Gives fixed answers, so each expected result in the table below can be worked out by hand.
// Switches and variables come from a real TLcfgSystem instead, and BranchCondition gets both.
struct FixedSource : TConditionSource {
  int32_t TimerSeconds(int32_t timer) override { return timer == 0 ? 30 : 5; }
  int32_t Gold() override { return 100; }
  bool ItemHeld(int32_t id) override { return id == 3; }
  bool ActorTest(int32_t actor, int32_t which, int32_t value, std::string_view text) override {
    if (actor != 1) return false;
    if (which == 1) return text == "Alex";
    // Test 0 passes whatever the value, the others up to 10. Row {5, 1, 7, 0} would get true here,
    // so its false has to come from BranchCondition, which must refuse test 7 itself.
    return which == 0 || value <= 10;
  }
  int32_t CharacterFacing(int32_t target) override { return target == 10005 ? 2 : -1; }
  bool RidesVehicle(int32_t vehicle) override { return vehicle == 1; }
  bool StartedByDecision() override { return true; }
};

TEST(BranchCondition, EveryConditionTrueAndFalse) {
  TLcfgSystem system;
  system.SetSwitch(4, true);
  system.SetVariable(2, 7);
  system.SetVariable(3, 7);
  FixedSource source;
  // Many rows sit on a limit: timer 0 at 30 passes "at least 30" but fails "at most 29", and
  // variable 2 at 7 fails "greater than 7".
  struct Case {
    std::vector<int32_t> params;
    const char* text;
    bool result;
  } cases[] = {
      {{0, 4, 0}, "", true},           {{0, 4, 1}, "", false},        {{0, 5, 1}, "", true},
      {{1, 2, 0, 7, 0}, "", true},     {{1, 2, 1, 3, 5}, "", false},  {{1, 2, 0, 8, 4}, "", true},
      {{1, 2, 0, 7, 3}, "", false},    {{1, 2, 0, 7, 6}, "", false},  {{1, 2, 0, 6, 1}, "", true},
      {{2, 30, 0}, "", true},          {{2, 29, 1}, "", false},       {{10, 5, 1}, "", true},
      {{10, 6, 0}, "", false},         {{3, 100, 0}, "", true},       {{3, 99, 1}, "", false},
      {{4, 3, 0}, "", true},           {{4, 3, 1}, "", false},        {{4, 2, 1}, "", true},
      {{5, 1, 1}, "Alex", true},       {{5, 1, 1}, "Brin", false},    {{5, 1, 2, 10}, "", true},
      {{5, 1, 3, 11}, "", false},      {{5, 1, 7, 0}, "", false},     {{5, 2, 0}, "", false},
      {{6, 10005, 2}, "", true},       {{6, 10005, 0}, "", false},    {{6, 7, 2}, "", false},
      {{7, 1}, "", true},              {{7, 2}, "", false},           {{8}, "", true},
      {{9}, "", false},                {{11}, "", false},
  };
  for (const Case& c : cases) {
    // The rows have no names, so a failure prints the parameters. The text is left out: both {5,
    // 1, 1} rows print alike.
    std::string where;
    for (int32_t p : c.params) where += std::to_string(p) + " ";
    EXPECT_EQ(BranchCondition(c.params, c.text, system, source), c.result) << where;
  }
}

}  // namespace
}  // namespace qav
