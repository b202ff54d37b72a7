// TLcfFieldHost: what the interpreters ask of the field: the party, the keys, the scene
// and the teleports. Messages, map events and common events keep the base answers.
#pragma once
#include "player/events/LGD_Scripter.h"

namespace qav {

class TLcfFieldScene;

class TLcfFieldHost : public TScripterHost {
public:
  TLcfFieldHost(TLcfFieldScene& scene, TEventWorld* world) : TScripterHost(world), scene_(scene) {}

  bool PartyBusy() override;
  void EndPartyForcedRoute() override;
  bool TestPlayEndKeyHeld() override;
  void FlushInput() override;
  void UpdateInput() override;
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void* requester) override;
  void DoTeleport() override;
  void InnSequence() override;
  void CheckGameOver() override;

private:
  TLcfFieldScene& scene_;
};

}  // namespace qav
