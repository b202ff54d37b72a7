// The field's answers to the interpreters: the party, teleports, the inn, game over.
#include "player/scenes/FieldHost.h"

#include "player/scenes/FieldParts.h"
#include "player/scenes/LS_Field.h"
#include "player/world/LGD_Character.h"

namespace qav {

bool TLcfFieldHost::PartyBusy() { return PartyBoardingOrLanding(); }

int32_t TLcfFieldHost::MapId() {
  TLcfgCharacter* party = FieldParty();
  return party ? party->mapId : 0;
}

void TLcfFieldHost::EndPartyForcedRoute() {
  if (TLcfgCharacter* party = FieldParty()) party->EndForcedRoute();
}

void TLcfFieldHost::RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void* requester) {
  scene_.RequestTeleport(mapId, x, y, direction, requester);
}

void TLcfFieldHost::DoTeleport() { scene_.DoTeleport(); }

void TLcfFieldHost::InnSequence() { scene_.InnSequence(); }

void TLcfFieldHost::CheckGameOver() { scene_.CheckGameOver(); }

}  // namespace qav
