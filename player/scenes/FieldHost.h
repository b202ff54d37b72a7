// TLcfFieldHost: the field scene's part of the interpreters' host: the party, the teleports,
// the inn, the game-over check and the screen's transitions. Map events and characters keep the base answers.
#pragma once
#include "player/events/ScripterHost.h"

namespace qav {

class TLcfFieldScene;

class TLcfFieldHost : public TFieldHost {
public:
  TLcfFieldHost(TLcfFieldScene& scene, TEventWorld* world) : TFieldHost(world), scene_(scene) {}

  bool PartyBusy() override;
  void EndPartyForcedRoute() override;
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void* requester) override;
  void DoTeleport() override;
  void InnSequence() override;
  void CheckGameOver() override;
  int32_t MapId() override;
  bool ScreenShown() override;
  void EraseScreen(int type) override;
  void ShowScreen(int type) override;

private:
  TLcfFieldScene& scene_;
};

}  // namespace qav
