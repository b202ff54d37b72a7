// The field's answers to the interpreters: the party, teleports, the inn, game over, the screen.
#include "player/scenes/FieldHost.h"

#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/scenes/FieldParts.h"
#include "player/scenes/LS_Field.h"
#include "player/world/LGD_Character.h"

namespace qav {

// Passes the interpreters' requests on: questions about the party go to the free functions of
// FieldParts, while teleports, the inn, the game-over check and transitions go to the scene. The
// host holds that scene by reference, so the scene must outlive it.
bool TLcfFieldHost::PartyBusy() { return PartyBoardingOrLanding(); }

int32_t TLcfFieldHost::MapId() {
  TLcfgCharacter* party = FieldParty();
  // Map 0 stands for no party character.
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

// Without a drawing object the screen counts as hidden, and the two transitions below do nothing.
bool TLcfFieldHost::ScreenShown() { return Runtime().Draw && Runtime().Draw->Board.Brightness > 0; }

void TLcfFieldHost::EraseScreen(int type) {
  if (Runtime().Draw) scene_.EraseWithTransition(type);
}

void TLcfFieldHost::ShowScreen(int type) {
  if (Runtime().Draw) scene_.ShowWithTransition(type);
}

}  // namespace qav
