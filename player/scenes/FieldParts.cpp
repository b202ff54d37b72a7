// The field scene's reach into the party character, events, battle start and screen.
#include "player/scenes/FieldParts.h"

#include "player/data/LD_Map.h"
#include "player/main/Paths.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LG_Character.h"
#include "player/world/WorldHarnessScene.h"
#include "player/world/WorldObjects.h"

namespace qav {

TLcfMessageWindow* FieldMessageWindow() { return Ui().Message.get(); }

TLcfgCharacter* FieldParty() {
  const TWorldLinks& links = WorldLinks();
  return links.party ? links.party() : nullptr;
}

TPartyPlace PartyPlaceNow() {
  const TWorldLinks& links = WorldLinks();
  return links.partyPlace ? links.partyPlace() : TPartyPlace{};
}

void MovePartyTo(int32_t mapId, int32_t x, int32_t y) {
  if (TLcfgCharacter* party = FieldParty()) {
    party->SetPosition(mapId, x, y);
    return;
  }
  // Without a party character the field still shows the map the party would be on.
  static TPartyPlace place;
  const bool changed = place.mapId != mapId || WorldObjects().map.MapFile() == nullptr ||
                       WorldObjects().map.MapFile()->ID != mapId;
  place = {mapId, x, y};
  WorldLinks().partyPlace = [] { return place; };
  if (changed) WorldObjects().map.EnterMap(GameFolder());
}

void ResetPartyPattern() {
  if (TLcfgCharacter* party = FieldParty()) {
    party->pattern = 1;
    party->animationCounter = 0;
  }
}

bool PartyLeavingVehicle() { return false; }

bool PartyBoardingOrLanding() { return false; }

void LeaveMapEffects() {}

TScreenShake ScreenShake() { return {}; }

void ResetPartyCharacters() {}

void ResetEventStates() {
  // Until the run-time map events exist, every map event walks its first page's route.
  static TRouteWalkerList walkers{WorldObjects().map};
  if (!WorldObjects().map.EventList()) WorldObjects().map.SetEventList(&walkers);
}

void RunParallelCommonEvents() {}

void UpdateMapEvents() {
  const TMapEventList* events = WorldObjects().map.EventList();
  if (!events) return;
  for (size_t i = 0; i < events->Count(); ++i)
    if (TLcfgCharacter* e = events->At(i)) e->Update();
}

void RunMainInterpreter() {}

void EndOfEventPass() {}

void MarkBattleScreenHidden(bool) {}

void ChooseSpecialBattleCondition() {}

}  // namespace qav
