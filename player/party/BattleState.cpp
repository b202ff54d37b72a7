// The default battle state, the party's hooks and the process-wide party objects.
#include "player/party/BattleState.h"

namespace qav {

namespace {
TBattleState defaultState;
TBattleState* installed = nullptr;
}  // namespace

bool TBattleState::InBattle() const { return CurrentScene() == kSceneBattle; }

TBattleState& BattleState() { return installed ? *installed : defaultState; }
void SetBattleState(TBattleState* state) { installed = state; }

TBattleStart& BattleStart() {
  static TBattleStart start;
  return start;
}

TPartyHooks& PartyHooks() {
  static TPartyHooks hooks;
  return hooks;
}

int CurrentScene() { return PartyHooks().sceneIndex ? PartyHooks().sceneIndex() : kSceneField; }
bool TeleportAllowed() { return PartyHooks().teleportAllowed ? PartyHooks().teleportAllowed() : true; }
bool EscapeAllowed() { return PartyHooks().escapeAllowed ? PartyHooks().escapeAllowed() : true; }
int TeleportTargetCount() { return PartyHooks().teleportTargetCount ? PartyHooks().teleportTargetCount() : 0; }
bool EscapePointSet() { return PartyHooks().escapePointSet ? PartyHooks().escapePointSet() : false; }
bool AboardVehicle() { return PartyHooks().aboardVehicle ? PartyHooks().aboardVehicle() : false; }

TPartyObjects& PartyObjects() {
  static TPartyObjects objects;
  return objects;
}

}  // namespace qav
