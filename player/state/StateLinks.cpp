// The game state's answers to the map world and to the party.
#include "player/state/StateLinks.h"

#include "player/events/EventWorld.h"
#include "player/events/LGD_Event.h"
#include "player/events/LGD_Scripter.h"
#include "player/state/SaveData.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LGD_Party.h"

namespace qav {

// Adapters that let the map and the party query and change the game state through narrow
// interfaces. They keep only references and no state of their own, so answers reflect the objects
// at the moment of the call, and the game state must outlive them. Requests pass straight on to
// the party character, events, screen or message pool.
TLcfgCharacter* TStatePartyLink::Party() { return &party_; }
TLcfgCharacter* TStatePartyLink::Vehicle(int type) { return party_.Vehicle(type); }

void TStatePartyLink::MoveParty(int32_t mapId, int32_t x, int32_t y) {
  party_.SetPosition(mapId, x, y);
  // Set after the position, so the party faces down on arrival whatever direction it had before.
  party_.moveDirection = party_.facing = kDirDown;
}

void TStatePartyLink::LeaveVehicle() { party_.LeaveVehicle(); }
void TStatePartyLink::RefreshSprite() { party_.RefreshSprite(); }

void TStatePartyLink::SetCameraAnchor(int32_t x, int32_t y) {
  party_.SetAnchorX(x);
  party_.SetAnchorY(y);
}

bool TStateEventsLink::EventRunning() { return world_.scripter.IsRunning(); }
// The qualifier is needed: inside the class the bare name finds this method, which takes no
// argument, and hides the free function.
bool TStateEventsLink::EventStartPending() { return qav::EventStartPending(world_); }
void TStateEventsLink::RefreshPages() { world_.events.RefreshAll(); }

int TGamePartyLink::SceneIndex() { return static_cast<int>(game_.system.SceneIndex); }
bool TGamePartyLink::TeleportAllowed() { return game_.system.teleportAllowed; }
bool TGamePartyLink::EscapeAllowed() { return game_.system.escapeAllowed; }
int TGamePartyLink::TeleportTargetCount() { return static_cast<int>(game_.teleport.Count()); }
// The escape entry can exist without a target, as loading creates entry 0 when it is absent; map
// ID 0 marks it as unset.
bool TGamePartyLink::EscapePointSet() { return game_.teleport.EscapePoint().mapId != 0; }
bool TGamePartyLink::AboardVehicle() { return game_.party.vehicleType != kVehicleNone; }
void TGamePartyLink::RecheckPages() { game_.events.RefreshAll(); }
void TGamePartyLink::QueueMessage(const std::string& line) { Ui().Pool.Push(line); }
void TGamePartyLink::PartyChanged() { game_.party.RefreshSprite(); }
void TGamePartyLink::Flash(int red, int green, int blue, int strength, int frames) {
  game_.screen.SetFlash(red, green, blue, strength, frames, 0);
}

}  // namespace qav
