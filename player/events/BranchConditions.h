// The conditions of the conditional-branch command, read through a narrow source for
// what other parts of the game own (timers, party, actors, characters, vehicles, music).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace qav {

class TLcfgSystem;

// Every default answers false or 0: a part that is not wired in reads as absent.
class TConditionSource {
public:
  virtual ~TConditionSource() = default;
  virtual int32_t TimerSeconds(int32_t /*timer*/) { return 0; }  // timer 0 or 1
  virtual int32_t Gold() { return 0; }
  virtual bool ItemHeld(int32_t /*id*/) { return false; }
  // which: 0 in the party, 1 name equals text, 2 level >= value, 3 HP >= value,
  // 4 learned skill value, 5 item value equipped, 6 holds state value.
  virtual bool ActorTest(int32_t /*actor*/, int32_t /*which*/, int32_t /*value*/, std::string_view /*text*/) { return false; }
  // The character's facing as 0 up, 1 right, 2 down, 3 left; -1 when there is no such character.
  virtual int32_t CharacterFacing(int32_t /*target*/) { return -1; }
  // 0 boat, 1 ship, 2 airship.
  virtual bool RidesVehicle(int32_t /*vehicle*/) { return false; }
  virtual bool StartedByDecision() { return false; }
  virtual bool MusicLooped() { return false; }
};

// The condition of a conditional-branch line (p0 selects it; the text is the actor-name test's).
bool BranchCondition(std::span<const int32_t> params, std::string_view text, const TLcfgSystem& system,
                     TConditionSource& source);

// Compares a by b: 0 equal, 1 greater or equal, 2 less or equal, 3 greater, 4 less,
// 5 different; other comparisons are false.
bool CompareValues(int32_t a, int32_t b, int32_t comparison);

}  // namespace qav
