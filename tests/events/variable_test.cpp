// Switch and variable control: every operation and operand, ranges, caps and clamps.
#include <gtest/gtest.h>

#include <vector>

#include "player/events/VariableCommands.h"
#include "player/engine/LGD_System.h"
#include "player/core/Random.h"

namespace qav {
namespace {

// Checks variable and switch commands against worked results: first the arithmetic, then where
// operands come from, then which IDs a command writes. This source stands in for live game data
// and builds each answer from its arguments, so a wrong argument shows up in the number:
// Character(10005, 3) gives 10005003. Each test has its own system state, but in the range and
// switch tests later commands build on what earlier ones left, so their order matters.
struct FixedSource : TOperandSource {
  int32_t Item(int32_t id, int32_t held) override { return id * 10 + held; }
  int32_t Actor(int32_t id, int32_t field) override { return id * 100 + field; }
  int32_t Character(int32_t target, int32_t field) override { return target * 1000 + field; }
  int32_t GameData(int32_t which) override { return 50 + which; }
  int32_t Enemy(int32_t index, int32_t field) override { return -(index * 10 + field); }
};

// Operations 0 to 5 are set, add, subtract, multiply, divide and remainder, with results held
// within -9999999 to 9999999. A zero operand differs between the last two: dividing 7 keeps 7, the
// remainder becomes 0.
TEST(ControlVariables, OperationsClampAndDivideByZeroSafely) {
  struct Case {
    int32_t start, operation, operand, result;
  } cases[] = {
      {7, 0, 3, 3},          {7, 1, 3, 10},         {7, 2, 10, -3},
      {7, 3, -4, -28},       {7, 4, 2, 3},          {-7, 4, 2, -3},  // truncates toward zero
      {7, 5, 3, 1},          {-7, 5, 3, -1},        {7, 4, 0, 7},     // divide by 0 leaves it
      {7, 5, 0, 0},          {9999999, 1, 1, 9999999}, {0, 2, 20000000, -9999999},
      {9999999, 3, 9999999, 9999999},  // the 64-bit product is clamped, not wrapped
      {INT32_MIN, 4, -1, 9999999},      // no trap on the one overflowing division
      {5, 9, 3, 5},                     // unknown operation
  };
  for (const Case& c : cases)
    EXPECT_EQ(CombineVariable(c.start, c.operation, c.operand), c.result)
        << c.start << " op " << c.operation << " " << c.operand;
}

// Kind 2 looks up twice: variable 2 holds 9, and variable 9 holds 33. The zero rows show that an
// unknown selector never reaches the source: Item(3, 2) would have returned 32.
TEST(ControlVariables, OperandKinds) {
  TLcfgSystem system;
  FixedSource source;
  system.SetVariable(2, 9);
  system.SetVariable(9, 33);
  struct Case {
    int32_t kind, p5, p6, value;
  } cases[] = {
      {0, -5, 0, -5}, {1, 2, 0, 9},     {2, 2, 0, 33},   {4, 3, 1, 31},  {4, 3, 2, 0},
      {5, 1, 14, 114}, {5, 1, 15, 0},   {6, 10005, 3, 10005003}, {6, 1, 6, 0},
      {7, 9, 0, 59},  {7, 10, 0, 0},    {8, 2, 7, -27},  {8, 2, 8, 0},   {9, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VariableOperand(c.kind, c.p5, c.p6, system, source), c.value) << "kind " << c.kind;
}

TEST(ControlVariables, RandomRangeTakesEitherOrder) {
  TLcfgSystem system;
  FixedSource source;
  std::vector<int32_t> bounds;
  // Returns the highest draw and records the bound asked for. From 5 to 10 inclusive there are 6
  // values, so the draw is 5 and the result 5 + 5 = 10, whichever end comes first.
  ScopedRandomScript script([&](int32_t n) {
    bounds.push_back(n);
    return n - 1;
  });
  EXPECT_EQ(VariableOperand(3, 10, 5, system, source), 10);
  EXPECT_EQ(VariableOperand(3, 5, 10, system, source), 10);
  EXPECT_EQ(bounds, (std::vector<int32_t>{6, 6}));
}

TEST(ControlVariables, RangesAscendAndReversedOrHugeRangesStayBounded) {
  TLcfgSystem system;
  FixedSource source;
  // The parameters are target mode, first ID, last ID, operation, operand kind and operand. Mode 1
  // is a range.
  const std::vector<int32_t> addOneToOneThroughThree{1, 1, 3, 1, 0, 1};
  ControlVariables(addOneToOneThroughThree, system, source);
  EXPECT_EQ(system.GetVariable(3), 1);
  EXPECT_EQ(system.VariableCount(), 3);

  // Each target takes the operand again, in ascending order: 3 sees 2's new value.
  const std::vector<int32_t> addPrevious{1, 2, 3, 1, 1, 2};
  // Variable 2 becomes 1 + 1 = 2, then variable 3 becomes 1 + 2 = 3; an operand read only once
  // would leave 3 at 2.
  ControlVariables(addPrevious, system, source);
  EXPECT_EQ(system.GetVariable(2), 2);
  EXPECT_EQ(system.GetVariable(3), 3);

  // A range from 3 down to 1 is empty, so variable 1 keeps its 1.
  const std::vector<int32_t> reversed{1, 3, 1, 0, 0, 99};
  ControlVariables(reversed, system, source);
  EXPECT_EQ(system.GetVariable(1), 1);

  const std::vector<int32_t> huge{1, 99990, 2000000000, 0, 0, 4};
  ControlVariables(huge, system, source);
  EXPECT_EQ(system.GetVariable(kMaxStateId), 4);
  EXPECT_EQ(system.VariableCount(), kMaxStateId);

  system.SetVariable(7, 2000000000);
  // Mode 2 takes the target ID from variable 7.
  const std::vector<int32_t> throughVariable{2, 7, 0, 0, 0, 1};
  ControlVariables(throughVariable, system, source);
  EXPECT_EQ(system.VariableCount(), kMaxStateId) << "an ID above the cap is not written";
}

TEST(ControlSwitches, OnOffToggleOverSingleRangeAndVariable) {
  TLcfgSystem system;
  system.SetVariable(1, 4);
  ControlSwitches(std::vector<int32_t>{1, 2, 3, 0}, system);
  ControlSwitches(std::vector<int32_t>{2, 1, 0, 0}, system);
  ControlSwitches(std::vector<int32_t>{0, 3, 0, 1}, system);
  // Switches 1 to 4 stand at off, on, off, on before this toggle, which inverts them all.
  ControlSwitches(std::vector<int32_t>{1, 1, 4, 2}, system);
  std::vector<bool> got;
  for (int id = 1; id <= 4; ++id) got.push_back(system.GetSwitch(id));
  EXPECT_EQ(got, (std::vector<bool>{true, false, true, false}));
  // The range is cut at both ends: negative IDs are passed over and the count stops at the cap.
  ControlSwitches(std::vector<int32_t>{1, -5, 2000000000, 2}, system);
  EXPECT_EQ(system.SwitchCount(), kMaxStateId);
}

}  // namespace
}  // namespace qav
