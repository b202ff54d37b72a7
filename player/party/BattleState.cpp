// The default battle state and the party's hooks.
#include "player/party/BattleState.h"

namespace qav {

namespace {
TBattleState defaultState;
TBattleState* installed = nullptr;
}  // namespace

bool TBattleState::InBattle() const { return CurrentScene() == kSceneBattle; }

TBattleState& BattleState() { return installed ? *installed : defaultState; }
void SetBattleState(TBattleState* state) { installed = state; }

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

}  // namespace qav
