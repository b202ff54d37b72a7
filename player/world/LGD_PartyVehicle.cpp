// The party and the vehicles: boarding and leaving boats and ships, the airship's
// take-off and landing, and the music that goes with them.
#include "player/world/LGD_Party.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_ChipSet.h"
#include "player/data/LD_Ground.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/world/LGD_Map.h"

namespace qav {

namespace {

// Straight directions only, indexed like the passability bits below; a diagonal index would read
// past the end of these tables.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};
// Passability bits of the side a straight move leaves by, and the side it enters by.
constexpr int kLeaveBit[4] = {kPassUp, kPassRight, kPassDown, kPassLeft};
// Each entry is the side opposite to the one in kLeaveBit: a step up leaves by the top of one cell
// and enters the next by its bottom.
constexpr int kEnterBit[4] = {kPassDown, kPassLeft, kPassRight, kPassUp};
// Taken off the climb or descent counter at each call of AdvanceAirship.
constexpr int32_t kAirshipStep = 8;

}  // namespace

// One command serves for getting on and off: aboard, it starts a landing or leaves the boat; on
// foot, it looks for an airship and then for a boat. The result tells whether anything was begun.
bool TLcfgParty::TryVehicle() {
  if (!map) return false;
  // After a diagonal step the facing is used instead, since the tables here hold four directions.
  if (moveDirection > kDirLeft) moveDirection = facing;
  const int d = std::clamp<int>(moveDirection, kDirUp, kDirLeft);
  TLcfgShip* vehicle = VehicleAboard();
  if (aboard && vehicle) {
    if (vehicle->IsAirship()) {
      // The command is refused during a climb or descent, so the two counters do not run against
      // each other.
      if (vehicle->RisingOrLanding()) return false;
      facing = kDirLeft;
      // This only begins the descent. Whether the airship may land is decided in AdvanceAirship
      // when the counter has run out.
      vehicle->descentCounter = kAirshipClimb;
      return true;
    }
    return LeaveBoat(*vehicle, d);
  }
  if (vehicleType != kVehicleNone) return false;  // boarding or leaving under way
  TLcfgShip* airship = Vehicle(kVehicleAirship);
  // The airship is boarded from the party's own cell, the boats from the cell in front, so the
  // airship is tried first.
  if (airship && airship->active && airship->mapId == mapId && airship->SamePlaceStill(*this))
    return BoardAirship(*airship);
  return BoardBoat(d);
}

bool TLcfgParty::LeaveBoat(TLcfgShip& boat, int d) {
  if (!map->InMap(x + kDx[d], y + kDy[d])) return false;
  const int32_t fx = map->WrapX(x + kDx[d]), fy = map->WrapY(y + kDy[d]);
  // The shore must let the party in from this side and hold no event on the party's layer. The
  // boat's own cell is not asked, and StepOnto lets the step ignore collision.
  if (!map->Passable(fx, fy, 0, kEnterBit[d]) || HasEventWithPage(fx, fy, true)) return false;
  boat.ResetDirection();
  aboard = false;
  leaving = true;
  // Restores the speed that BoardBoat stored in walkingSpeed.
  speed = walkingSpeed;
  StepOnto(d);
  vehicleType = kVehicleNone;
  ReturnToMapMusic();
  return true;
}

// No step is needed because the party stands on the airship's cell: it is aboard at once, while
// the climb runs on in AdvanceAirship.
bool TLcfgParty::BoardAirship(TLcfgShip& airship) {
  vehicleType = kVehicleAirship;
  aboard = true;
  facing = kDirLeft;
  airship.riseCounter = kAirshipClimb;
  airship.descentCounter = 0;
  // The party needs the flag too: StepEffects and CheckEncounter read it to skip terrain and
  // battles.
  aloft = airship.aloft = true;
  // Must come before speed is overwritten; leaving and landing read the walking speed back from
  // here.
  walkingSpeed = speed;
  speed = airship.speed;
  if (TLcfgSystem* system = (map ? map->system : nullptr)) {
    // The current music has to be stored before the vehicle's starts, or ReturnToMapMusic would
    // bring back the vehicle's own.
    system->VehicleReturnMusic = system->CurrentMusic;
    system->StartMusic(system->GetMusic(TSystemMusic::Airship), false);
  }
  return true;
}

bool TLcfgParty::BoardBoat(int d) {
  // Here the party's own cell must let it out on this side. The cell with the vehicle is not
  // tested for passability, as walkers may be unable to enter it.
  if (!map->Passable(map->WrapX(x), map->WrapY(y), 0, kLeaveBit[d])) return false;
  if (!map->InMap(x + kDx[d], y + kDy[d])) return false;
  const int32_t fx = map->WrapX(x + kDx[d]), fy = map->WrapY(y + kDy[d]);
  int type = kVehicleNone;
  // If both stand on that cell, the ship, looked at last, is the one boarded.
  for (int t : {kVehicleBoat, kVehicleShip}) {
    const TLcfgShip* v = Vehicle(t);
    if (v && v->active && v->mapId == mapId && v->x == fx && v->y == fy) type = t;
  }
  if (type == kVehicleNone) return false;
  vehicleType = type;
  StepOnto(d);
  // Only the step is under way: aboard is not set here. Until it is, the vehicleType set above
  // makes TryVehicle refuse another command.
  boarding = true;
  walkingSpeed = speed;
  if (TLcfgSystem* system = (map ? map->system : nullptr)) {
    system->VehicleReturnMusic = system->CurrentMusic;
    system->StartMusic(system->GetMusic(type == kVehicleBoat ? TSystemMusic::Boat : TSystemMusic::Ship), false);
  }
  return true;
}

// Forces one step onto a cell that collision might refuse. Afterwards the flag is worked out anew
// from hidden and routeThrough, so no earlier value has to be kept.
void TLcfgParty::StepOnto(int d) {
  through = true;
  Move(d);
  through = hidden || routeThrough;
}

void TLcfgParty::ReturnToMapMusic() {
  TLcfgSystem* system = (map ? map->system : nullptr);
  if (!system) return;
  TLcfMusic music = system->VehicleReturnMusic;
  // Changed in the local copy, so the stored music keeps its own fade-in while this start has
  // none.
  music.fadeIn = 0;
  system->StartMusic(music, false);
}

// Takes the party out of any vehicle at once, in any state: no step, no landing test. It therefore
// clears the flags of boarding, riding, leaving and flying together.
void TLcfgParty::LeaveVehicle() {
  // On foot there is nothing to undo; going on would overwrite the speed with an older
  // walkingSpeed and restart stored music.
  if (vehicleType == kVehicleNone) return;
  if (TLcfgShip* vehicle = VehicleAboard()) {
    vehicle->ResetDirection();
    vehicle->aloft = false;
    vehicle->riseCounter = vehicle->descentCounter = 0;
  }
  aboard = boarding = leaving = false;
  aloft = false;
  speed = walkingSpeed;
  vehicleType = kVehicleNone;
  ReturnToMapMusic();
}

// Moves the climb or descent on by one step per call, the climb first. A counter of 20 would go to
// 12, 4 and 0.
void TLcfgParty::AdvanceAirship(TLcfgShip& airship) {
  if (airship.riseCounter > 0) {
    airship.riseCounter = std::max(0, airship.riseCounter - kAirshipStep);
    return;
  }
  if (airship.descentCounter <= 0) return;
  airship.descentCounter = std::max(0, airship.descentCounter - kAirshipStep);
  if (airship.descentCounter > 0) return;
  // Tested at the very end of the descent, so what counts is the state of the cell at that moment,
  // not when the landing was asked for.
  if (CanLand()) Land(airship);
  else airship.riseCounter = kAirshipClimb;  // refused: it climbs again
}

// Undoes what BoardAirship set: vehicle type, speed, both aloft flags and the music. The party
// stays on the cell below the airship.
void TLcfgParty::Land(TLcfgShip& airship) {
  aboard = false;
  facing = kDirDown;
  vehicleType = kVehicleNone;
  speed = walkingSpeed;
  aloft = airship.aloft = false;
  airship.ResetDirection();
  ReturnToMapMusic();
}

bool TLcfgParty::CanLand() const {
  const TLcfChipSetItem* chips = map ? map->ChipSet() : nullptr;
  if (!chips) return false;
  const TLcfGroundItem* terrain = DataBase().terrains.Find(TerrainId());
  if (!terrain || !terrain->airshipLand) return false;
  // Events with a page block the landing on whatever layer they lie; LeaveBoat minds those on the
  // party's layer alone.
  if (HasEventWithPage(x, y, true) || HasEventWithPage(x, y, false)) return false;
  for (int t : {kVehicleBoat, kVehicleShip})
    if (const TLcfgShip* v = Vehicle(t); v && v->active && v->mapId == mapId && v->x == x && v->y == y) return false;
  // One open direction is enough, but both the lower and the upper tile must have one.
  return (chips->LowerFlagsOfTile(map->LowerTile(x, y)) & kPassDirections) != 0 &&
         (chips->UpperFlagsOfTile(map->UpperTile(x, y)) & kPassDirections) != 0;
}

}  // namespace qav
