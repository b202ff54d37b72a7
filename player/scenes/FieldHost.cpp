// The field's answers to the interpreters: party, keys, teleports.
#include "player/scenes/FieldHost.h"

#include "player/input/MultiInput.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/scenes/FieldParts.h"
#include "player/scenes/LS_Field.h"
#include "player/world/LGD_Character.h"
#include "platform/Events.h"

namespace qav {

bool TLcfFieldHost::PartyBusy() { return PartyBoardingOrLanding(); }

int32_t TLcfFieldHost::MapId() {
  TLcfgCharacter* party = FieldParty();
  return party ? party->mapId : 0;
}

void TLcfFieldHost::EndPartyForcedRoute() {
  if (TLcfgCharacter* party = FieldParty()) party->EndForcedRoute();
}

bool TLcfFieldHost::TestPlayEndKeyHeld() {
  TNimbraDraw* draw = Runtime().Draw;
  return Runtime().TestPlay && draw && draw->IsKeyDown(platform::vk::kF10);
}

void TLcfFieldHost::FlushInput() {
  if (TMultiInput* input = Runtime().Input) input->Flush();
}

void TLcfFieldHost::UpdateInput() {
  if (TMultiInput* input = Runtime().Input) input->Update();
}

void TLcfFieldHost::RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void* requester) {
  scene_.RequestTeleport(mapId, x, y, direction, requester);
}

void TLcfFieldHost::DoTeleport() { scene_.DoTeleport(); }

void TLcfFieldHost::InnSequence() { scene_.InnSequence(); }

void TLcfFieldHost::CheckGameOver() { scene_.CheckGameOver(); }

}  // namespace qav
