// The values and conditions the variable and branch commands read from the running game:
// the party, actors, characters, timers, music and the battle's enemies.
#pragma once
#include <cstdint>

#include "player/events/BranchConditions.h"
#include "player/events/VariableCommands.h"

namespace qav {

class TLcfgCharacter;
class TBattleHost;
struct TEventWorld;

// A character by target code: 10001 the party, 10002..10004 vehicles 1..3, 10005 the
// frame's own event (`frameEventId`), any other value the map event with that id of
// `world`'s map. Null when there is no such character (or no world).
TLcfgCharacter* FindTargetCharacter(const TEventWorld* world, int32_t code, int32_t frameEventId);

// Over `world` (null: no party, actors or characters) and `battle` (null: no enemies).
class TGameOperandSource : public TOperandSource {
public:
  explicit TGameOperandSource(const TEventWorld* world, TBattleHost* battle = nullptr, int32_t frameEventId = 0)
      : world_(world), battle_(battle), frameEventId_(frameEventId) {}
  int32_t Item(int32_t id, int32_t held) override;
  int32_t Actor(int32_t id, int32_t field) override;
  int32_t Character(int32_t target, int32_t field) override;
  int32_t GameData(int32_t which) override;
  int32_t Enemy(int32_t index, int32_t field) override;

private:
  const TEventWorld* world_;
  TBattleHost* battle_;
  int32_t frameEventId_;
};

class TGameConditionSource : public TConditionSource {
public:
  TGameConditionSource(const TEventWorld* world, int32_t frameEventId = 0, bool byDecision = false)
      : world_(world), frameEventId_(frameEventId), byDecision_(byDecision) {}
  int32_t TimerSeconds(int32_t timer) override;
  int32_t Gold() override;
  bool ItemHeld(int32_t id) override;
  bool ActorTest(int32_t actor, int32_t which, int32_t value, std::string_view text) override;
  int32_t CharacterFacing(int32_t target) override;
  bool RidesVehicle(int32_t vehicle) override;
  bool StartedByDecision() override { return byDecision_; }
  bool MusicLooped() override;

private:
  const TEventWorld* world_;
  int32_t frameEventId_;
  bool byDecision_;
};

}  // namespace qav
