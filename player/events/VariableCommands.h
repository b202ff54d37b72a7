// Switch and variable control: target ranges, the operations with their operands, and
// the clamping of results. Free functions over the system state and a narrow source
// for the values that other parts of the game own.
#pragma once
#include <cstdint>
#include <span>

#include "player/events/ScriptCommands.h"

namespace qav {

class TLcfgSystem;

// The highest switch or variable ID a command may write: IDs above it are left alone,
// so a stray range never grows the arrays to an absurd size.
inline constexpr int32_t kMaxStateId = 100000;
inline constexpr int32_t kVariableLimit = 9999999;

// The IDs a control command works on, ascending; empty when first > last.
struct TIdRange {
  int32_t first = 1;
  int32_t last = 0;
  bool Empty() const { return first > last; }
};

// p0 = 0: p1 alone; 1: p1 to p2; 2: the ID held in variable p1. Clipped to 1..kMaxStateId.
TIdRange ControlTargets(int32_t mode, int32_t p1, int32_t p2, const TLcfgSystem& system);

// Combines a variable's value with an operand: 0 set, 1 add, 2 subtract, 3 multiply,
// 4 divide, 5 remainder (64-bit, truncating toward zero; an operand of 0 divides as 1);
// the result is clamped into -9999999..9999999. Unknown operations leave the value.
int32_t CombineVariable(int32_t value, int32_t operation, int64_t operand);

// Values of operands that live outside the system state. Every default answers 0.
class TOperandSource {
public:
  virtual ~TOperandSource() = default;
  // held: 0 the number held, 1 the number equipped by the party.
  virtual int32_t Item(int32_t /*id*/, int32_t /*held*/) { return 0; }
  // field: 0 level .. 9 agility, 10..14 the item in equipment slot 0..4.
  virtual int32_t Actor(int32_t /*id*/, int32_t /*field*/) { return 0; }
  // field: 0 map, 1 x, 2 y, 3 facing (8 up, 6 right, 2 down, 4 left), 4 screen x, 5 screen y.
  virtual int32_t Character(int32_t /*target*/, int32_t /*field*/) { return 0; }
  // which: 0 gold, 1 timer 1 seconds, 2 party size, 3 save count, 4 battles, 5 victories,
  // 6 defeats, 7 escapes, 8 music position, 9 timer 2 seconds.
  virtual int32_t GameData(int32_t /*which*/) { return 0; }
  // field: 0 HP, 1 SP, 2 max HP, 3 max SP, 4 attack, 5 defense, 6 spirit, 7 agility.
  virtual int32_t Enemy(int32_t /*index*/, int32_t /*field*/) { return 0; }
};

// The operand of a variable control line (kind p4 with p5 and p6); other kinds give 0.
// A random range takes either order.
int32_t VariableOperand(int32_t kind, int32_t p5, int32_t p6, const TLcfgSystem& system, TOperandSource& source);

// The control-switches line: p0..p2 the targets, p3 0 on, 1 off, 2 toggle.
void ControlSwitches(std::span<const int32_t> params, TLcfgSystem& system);
// The control-variables line: p0..p2 the targets, p3 the operation, p4..p6 the operand.
// The operand is taken again for each target in ascending order.
void ControlVariables(std::span<const int32_t> params, TLcfgSystem& system, TOperandSource& source);

// A constant-or-variable value: the value itself for selector 0, else that variable's value.
int32_t ConstantOrVariable(int32_t selector, int32_t value, const TLcfgSystem& system);

// Handlers (10210, 10220, 10230): each change is followed by the map events choosing
// their pages again.
void CmdControlSwitches(TCommandContext& c);
void CmdControlVariables(TCommandContext& c);
void CmdTimer(TCommandContext& c);

// The rows of switches, variables and timers in the command table (ascending by code).
inline constexpr TScriptCommand kVariableCommands[] = {
    {10210, "control switches", TMessageGate::None, CmdControlSwitches},
    {10220, "control variables", TMessageGate::None, CmdControlVariables},
    {10230, "timer", TMessageGate::None, CmdTimer},
};

}  // namespace qav
