// Conditional-branch conditions.
#include "player/events/BranchConditions.h"

#include "player/events/VariableCommands.h"
#include "player/engine/LGD_System.h"

namespace qav {
namespace {

// A line may carry fewer parameters than its condition reads; the absent ones count as 0 instead
// of reading past the end.
int32_t At(std::span<const int32_t> p, size_t i) { return i < p.size() ? p[i] : 0; }

}  // namespace

bool CompareValues(int32_t a, int32_t b, int32_t comparison) {
  switch (comparison) {
    case 0: return a == b;
    case 1: return a >= b;
    case 2: return a <= b;
    case 3: return a > b;
    case 4: return a < b;
    case 5: return a != b;
    default: return false;
  }
}

bool BranchCondition(std::span<const int32_t> p, std::string_view text, const TLcfgSystem& system,
                     TConditionSource& source) {
  const int32_t p1 = At(p, 1), p2 = At(p, 2);
  // Both directions include the limit: with p1 = 30, p2 = 0 holds from 30 up and any other p2
  // holds from 30 down.
  auto atLeastOrAtMost = [&](int32_t value) { return p2 == 0 ? value >= p1 : value <= p1; };
  switch (At(p, 0)) {
    case 0: return system.GetSwitch(p1) == (p2 == 0);
    // The variable is the left operand. A line that stops before p4 tests for equality, since a
    // missing comparison reads as 0.
    case 1: return CompareValues(system.GetVariable(p1), ConstantOrVariable(p2, At(p, 3), system), At(p, 4));
    case 2: return atLeastOrAtMost(source.TimerSeconds(0));
    case 3: return atLeastOrAtMost(source.Gold());
    case 4: return source.ItemHeld(p1) == (p2 == 0);
    // A test number outside 0 to 6 is false without asking the source.
    case 5: return p2 >= 0 && p2 <= 6 && source.ActorTest(p1, p2, At(p, 3), text);
    case 6: {
      const int32_t facing = source.CharacterFacing(p1);
      // A missing character answers -1, so without the first test a p2 of -1 would match it.
      return facing >= 0 && facing == p2;
    }
    case 7: return source.RidesVehicle(p1);
    case 8: return source.StartedByDecision();
    case 9: return source.MusicLooped();
    case 10: return atLeastOrAtMost(source.TimerSeconds(1));
    default: return false;
  }
}

}  // namespace qav
