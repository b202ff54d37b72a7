// The map world's long-lived objects: the one map state, panorama and teleport list of
// the game, the party character and the three vehicles (saved as sections map,
// panorama, teleport, party, boat, ship and airship).
#pragma once
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Panorama.h"
#include "player/world/LGD_Party.h"
#include "player/world/LGD_Ship.h"
#include "player/world/LGD_Teleport.h"

namespace qav {

struct TWorldObjects {
  TWorldObjects();
  TWorldObjects(const TWorldObjects&) = delete;
  TWorldObjects& operator=(const TWorldObjects&) = delete;

  TLcfgPanorama panorama;
  TLcfgMap map;
  TLcfgTeleport teleport;
  TLcfgParty party;
  TLcfgShip boat{kVehicleBoat};
  TLcfgShip ship{kVehicleShip};
  TLcfgShip airship{kVehicleAirship};
};

// Created on first use; the map state is attached to Runtime().Map and the panorama
// by whoever enters a map (the field scene, or the stand-in scene until it exists).
// The party and the vehicles work against `map` from the start.
TWorldObjects& WorldObjects();

// Fills the party's part of WorldLinks() (party, vehicles, place, moves, leaving a
// vehicle, sprite refresh, camera anchor) and of PartyHooks() (the party changed, the
// party is aboard a vehicle) from WorldObjects().
void LinkPartyToWorld();

}  // namespace qav
