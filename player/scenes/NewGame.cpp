// A new game: every run-time state object reset, the party on its start map.
#include "player/scenes/NewGame.h"

#include "player/data/LD_MapTree.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/FieldParts.h"
#include "player/world/WorldObjects.h"

namespace qav {

namespace {
// Brings the run-time state back to its beginning and, for a new game, puts the party on its start
// map. StartNewGame resets first, so that the move works on fresh state.
constexpr const char* kNoStartPosition = "尚未設定隊伍初期位置。";
}  // namespace

void ResetGameState() {
  TRuntimeData& rt = Runtime();
  // System, actors and party are each skipped when they do not exist.
  if (rt.System) rt.System->Clear();
  if (rt.Actors) rt.Actors->ResetAll();
  if (rt.PartyInfo) rt.PartyInfo->Clear();
  TWorldObjects& world = WorldObjects();
  world.map.Attach(rt.Map, &world.panorama);
  world.map.Reset();
  world.panorama.Clear();
  world.teleport.Reset();
  ResetEventStates();
  ResetPartyCharacters();
}

void StartNewGame() {
  ResetGameState();
  const TLcfMapStartPosition& start = MapTree().startPositions;
  const int32_t mapId = start.MapId(TLcfMapStartPosition::kParty);
  // Map id 0 means no start position is set. The reset has already happened when this is thrown,
  // so the former state is gone.
  if (mapId == 0) throw Error(kNoStartPosition);
  MovePartyTo(mapId, start.X(TLcfMapStartPosition::kParty), start.Y(TLcfMapStartPosition::kParty));
  if (TLcfgSystem* system = Runtime().System) system->SceneIndex = static_cast<uint8_t>(TSceneIndex::Field);
}

}  // namespace qav
