// The process-wide links of the map world to the layers above it, and its objects.
#include "player/world/WorldLinks.h"

#include "player/party/BattleState.h"
#include "player/world/WorldObjects.h"

namespace qav {

TWorldLinks& WorldLinks() {
  static TWorldLinks links;
  return links;
}

TWorldObjects::TWorldObjects() {
  party.map = &map;
  party.vehicles = {&boat, &ship, &airship};
  for (TLcfgShip* v : party.vehicles) v->map = &map;
}

TWorldObjects& WorldObjects() {
  static TWorldObjects objects;
  return objects;
}

void LinkPartyToWorld() {
  TWorldLinks& links = WorldLinks();
  links.party = [] { return static_cast<TLcfgCharacter*>(&WorldObjects().party); };
  links.vehicle = [](int type) -> TLcfgCharacter* { return WorldObjects().party.Vehicle(type); };
  links.partyPlace = [] {
    const TLcfgParty& p = WorldObjects().party;
    return TPartyPlace{p.mapId, p.x, p.y};
  };
  links.moveParty = [](int32_t mapId, int32_t x, int32_t y) {
    TLcfgParty& p = WorldObjects().party;
    p.SetPosition(mapId, x, y);
    p.moveDirection = p.facing = kDirDown;
  };
  links.leaveVehicle = [] { WorldObjects().party.LeaveVehicle(); };
  links.refreshPartySprite = [] { WorldObjects().party.RefreshSprite(); };
  links.setCameraAnchor = [](int32_t x, int32_t y) {
    WorldObjects().party.SetAnchorX(x);
    WorldObjects().party.SetAnchorY(y);
  };
  TPartyHooks& hooks = PartyHooks();
  hooks.partyChanged = [] { WorldObjects().party.RefreshSprite(); };
  hooks.aboardVehicle = [] { return WorldObjects().party.vehicleType != kVehicleNone; };
}

}  // namespace qav
