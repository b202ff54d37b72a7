// Switch and variable control commands.
#include "player/events/VariableCommands.h"

#include "player/events/EventWorld.h"

#include <algorithm>
#include <cstdint>

#include "player/data/LD_EventScript.h"
#include "player/events/CommandContext.h"
#include "player/events/LGD_Scripter.h"
#include "player/engine/LGD_System.h"
#include "player/core/Random.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"

namespace qav {
namespace {

// Carries out script lines that change switches, variables and timers. A handler takes its
// parameters from the command context and returns without effect if the system state is absent;
// otherwise it makes the change and then has the field refresh its events, so they see the new
// values. Switch and variable lines share one path: the targets become a clipped ID range, which
// is walked upwards. Parameters missing from a short line read as 0, so an empty line targets ID 0
// and changes nothing.
int32_t At(std::span<const int32_t> p, size_t i) { return i < p.size() ? p[i] : 0; }

}  // namespace

// Clipping moves only the ends inward, so an ID outside the limits gives an empty range, not a
// neighbouring ID: 0 becomes 1..0, and 100001 becomes 100001..100000. A reversed pair such as 5 to
// 3 is also empty, as the ends are not swapped.
TIdRange ControlTargets(int32_t mode, int32_t p1, int32_t p2, const TLcfgSystem& system) {
  TIdRange r;
  switch (mode) {
    case 0: r = {p1, p1}; break;
    case 1: r = {p1, p2}; break;
    case 2: {
      const int32_t id = system.GetVariable(p1);
      r = {id, id};
      break;
    }
    default: return TIdRange{};
  }
  r.first = std::max(r.first, 1);
  r.last = std::min(r.last, kMaxStateId);
  return r;
}

// The 64-bit work value lets a product pass the 32-bit range before it is clamped: 9000000 times 2
// is 18000000, stored as 9999999. Dividing -7 by 2 gives -3 and the remainder is -1.
int32_t CombineVariable(int32_t value, int32_t operation, int64_t operand) {
  int64_t v = value;
  switch (operation) {
    case 0: v = operand; break;
    case 1: v += operand; break;
    case 2: v -= operand; break;
    case 3: v *= operand; break;
    case 4: v /= operand == 0 ? 1 : operand; break;
    case 5: v %= operand == 0 ? 1 : operand; break;
    default: return value;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kVariableLimit, kVariableLimit));
}

int32_t ConstantOrVariable(int32_t selector, int32_t value, const TLcfgSystem& system) {
  return selector == 0 ? value : system.GetVariable(value);
}

int32_t VariableOperand(int32_t kind, int32_t p5, int32_t p6, const TLcfgSystem& system, TOperandSource& source) {
  switch (kind) {
    case 0: return p5;
    case 1: return system.GetVariable(p5);
    // Two lookups: if variable 3 holds 7, a p5 of 3 gives the value of variable 7.
    case 2: return system.GetVariable(system.GetVariable(p5));
    case 3: {
      // 64-bit ends keep the subtraction from overflowing. For -5 and 10 the span is 16, so a draw
      // of 0..15 lands on -5..10.
      const int64_t low = std::min(p5, p6), high = std::max(p5, p6);
      const int64_t span = high - low + 1;
      // The generator draws below a 32-bit bound; wider spans are drawn in two parts.
      if (span <= INT32_MAX) return static_cast<int32_t>(low + Random(static_cast<int32_t>(span)));
      const int64_t rest = std::min<int64_t>(span - INT32_MAX, INT32_MAX);
      const int64_t pick = int64_t{Random(INT32_MAX)} + Random(static_cast<int32_t>(rest));
      return static_cast<int32_t>(low + pick);
    }
    // From here on the selector is checked first, so the source is not asked for a field outside
    // its list. IDs and indices are passed on unchecked, and the source must cope with them.
    case 4: return p6 == 0 || p6 == 1 ? source.Item(p5, p6) : 0;
    case 5: return p6 >= 0 && p6 <= 14 ? source.Actor(p5, p6) : 0;
    case 6: return p6 >= 0 && p6 <= 5 ? source.Character(p5, p6) : 0;
    case 7: return p5 >= 0 && p5 <= 9 ? source.GameData(p5) : 0;
    case 8: return p6 >= 0 && p6 <= 7 ? source.Enemy(p5, p6) : 0;
    default: return 0;
  }
}

void ControlSwitches(std::span<const int32_t> params, TLcfgSystem& system) {
  const TIdRange r = ControlTargets(At(params, 0), At(params, 1), At(params, 2), system);
  const int32_t operation = At(params, 3);
  for (int32_t id = r.first; id <= r.last && id >= 1; ++id) {
    if (operation == 0) system.SetSwitch(id, true);
    if (operation == 1) system.SetSwitch(id, false);
    if (operation == 2) system.SetSwitch(id, !system.GetSwitch(id));
    if (id == r.last) break;
  }
}

void ControlVariables(std::span<const int32_t> params, TLcfgSystem& system, TOperandSource& source) {
  const TIdRange r = ControlTargets(At(params, 0), At(params, 1), At(params, 2), system);
  const int32_t operation = At(params, 3);
  for (int32_t id = r.first; id <= r.last && id >= 1; ++id) {
    // Reading inside the loop gives each target its own random draw and lets it see earlier
    // writes. If variables 1 to 3 hold 5 and variable 1 is added to them, they become 10, 15 and
    // 15.
    const int32_t operand = VariableOperand(At(params, 4), At(params, 5), At(params, 6), system, source);
    system.SetVariable(id, CombineVariable(system.GetVariable(id), operation, operand));
    if (id == r.last) break;
  }
}

void CmdControlSwitches(TCommandContext& c) {
  TScripterHost& host = c.host;
  TLcfgSystem* system = host.System();
  if (!system) return;
  ControlSwitches(c.line.params, *system);
  host.Field().RefreshEvents();
}

void CmdControlVariables(TCommandContext& c) {
  TScripterHost& host = c.host;
  TLcfgSystem* system = host.System();
  if (!system) return;
  ControlVariables(c.line.params, *system, *host.Operands(c.frame));
  host.Field().RefreshEvents();
}

// Timer p5 (0 or 1): p0 = 0 sets it to a constant-or-variable number of seconds (p1, p2),
// 1 starts it (p3 shown, p4 runs in battles), 2 stops it.
void CmdTimer(TCommandContext& c) {
  TScripterHost& host = c.host;
  TLcfgSystem* system = host.System();
  // Timers belong to the party data of the world, so without a world the command does nothing.
  TLcfgPartyInfo* party = c.world ? &c.world->partyInfo : nullptr;
  if (!system || !party) return;
  const int which = c.line.Param(5) == 0 ? 0 : 1;
  switch (c.line.Param(0)) {
    case 0: party->SetTimer(which, ConstantOrVariable(c.line.Param(1), c.line.Param(2), *system)); break;
    case 1: party->StartTimer(which, c.line.Param(3) != 0, c.line.Param(4) != 0); break;
    case 2: party->StopTimer(which); break;
    default: break;
  }
  host.Field().RefreshEvents();
}

}  // namespace qav
