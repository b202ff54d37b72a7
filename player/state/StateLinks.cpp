// The game state's answers to the map world.
#include "player/state/StateLinks.h"

#include "player/events/EventWorld.h"
#include "player/events/LGD_Event.h"
#include "player/events/LGD_Scripter.h"
#include "player/world/LGD_Party.h"

namespace qav {

TLcfgCharacter* TStatePartyLink::Party() { return &party_; }
TLcfgCharacter* TStatePartyLink::Vehicle(int type) { return party_.Vehicle(type); }

void TStatePartyLink::MoveParty(int32_t mapId, int32_t x, int32_t y) {
  party_.SetPosition(mapId, x, y);
  party_.moveDirection = party_.facing = kDirDown;
}

void TStatePartyLink::LeaveVehicle() { party_.LeaveVehicle(); }
void TStatePartyLink::RefreshSprite() { party_.RefreshSprite(); }

void TStatePartyLink::SetCameraAnchor(int32_t x, int32_t y) {
  party_.SetAnchorX(x);
  party_.SetAnchorY(y);
}

bool TStateEventsLink::EventRunning() { return world_.scripter.IsRunning(); }
bool TStateEventsLink::EventStartPending() { return qav::EventStartPending(world_); }
void TStateEventsLink::RefreshPages() { world_.events.RefreshAll(); }

}  // namespace qav
