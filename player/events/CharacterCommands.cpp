// The character commands: the party's visibility, character flashes, move routes and
// waiting for every forced route to finish.
#include "player/events/CharacterCommands.h"

#include <vector>

#include "player/data/LD_MoveRoute.h"
#include "player/events/CommandContext.h"
#include "player/events/CommandWaits.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_Scripter.h"
#include "player/events/ScripterHost.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Party.h"

namespace qav {

namespace {

// Parameters 0 to 3 hold the target, the value handed on to ForceRoute, and the repeat and skip
// options; the route's bytes follow.
constexpr size_t kRouteFirstParam = 4;

// The character a move route aims at; a vehicle the party rides means the party.
TLcfgCharacter& MovedCharacter(TCommandContext& c, int32_t code) {
  TLcfgCharacter& target = c.host.Field().TargetCharacter(code, c.frame);
  // Codes 10002 to 10004 stand for vehicle types 1 to 3, so 10003 turns into the party only while
  // vehicleType is 2. Otherwise the vehicle itself gets the route.
  if (c.world && code >= 10002 && code <= 10004 && c.world->party.vehicleType == code - 10001)
    return c.world->party;
  return target;
}

}  // namespace

void CmdShowOrHidePartyCharacter(TCommandContext& c) {
  if (c.world) c.world->party.SetHidden(c.Param(0) == 0);
}

void CmdFlashCharacter(TCommandContext& c) {
  TLcfgCharacter& character = c.host.Field().TargetCharacter(c.Param(0), c.frame);
  // A value of 5 gives 30 frames. Flash and wait share this count, but WaitFrames raises 0 to 1,
  // so a zero-length flash with the wait option still holds the interpreter for one frame.
  const int32_t frames = TenthsToFrames(c.Param(5));
  character.SetFlash(c.Param(1), c.Param(2), c.Param(3), c.Param(4), frames);
  if (c.Param(6) != 0) WaitFrames(c.scripter, frames);
}

void CmdSetMoveRoute(TCommandContext& c) {
  TLcfgCharacter& character = MovedCharacter(c, c.Param(0));
  std::vector<uint8_t> bytes;
  // Each parameter supplies one byte and keeps only its low 8 bits, so 300 would become 44.
  for (size_t i = kRouteFirstParam; i < c.line.ParamCount(); ++i) bytes.push_back(static_cast<uint8_t>(c.Param(i)));
  TLcfMoveRoute route;
  route.SetFromBlock(bytes);
  // Set after the block is read, so the line's own options are the ones that reach ForceRoute.
  route.repeat = c.Param(2) != 0;
  route.skip = c.Param(3) != 0;
  character.ForceRoute(route, c.Param(1));
}

// Only raises the flag and returns; the waiting itself is up to the interpreter.
void CmdWaitForAllMovement(TCommandContext& c) { c.scripter.routeWait = true; }

void CmdStopAllMovement(TCommandContext& c) {
  if (!c.world) return;
  TLcfgMap& map = c.world->map;
  for (size_t i = 0; i < map.CharacterCount(); ++i)
    if (TLcfgCharacter* character = map.Character(i)) character->EndForcedRoute();
}

}  // namespace qav
