// The map world's long-lived objects: the one map state, panorama and teleport list of
// the game (saved as sections map, panorama and teleport).
#pragma once
#include "player/world/LG_Map.h"
#include "player/world/LG_Panorama.h"
#include "player/world/LG_Teleport.h"

namespace qav {

struct TWorldObjects {
  TLcfgPanorama panorama;
  TLcfgMap map;
  TLcfgTeleport teleport;
};

// Created on first use; the map state is attached to Runtime().Map and the panorama
// by whoever enters a map (the field scene, or the stand-in scene until it exists).
TWorldObjects& WorldObjects();

}  // namespace qav
