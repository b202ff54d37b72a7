// The map commands: teleport, memorize the party's position, teleport back to it.
#include "player/events/MapCommands.h"

#include "player/data/LD_EventScript.h"
#include "player/events/CommandContext.h"
#include "player/events/LGD_Scripter.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// A parallel interpreter only asks: the field scene carries the request out later in
// the frame. Any other carries it out at once; when the party changed map, the running
// list goes on without an event of the old map.
void Teleport(TCommandContext& c, int32_t mapId, int32_t x, int32_t y, int32_t direction) {
  TFieldHost& field = c.host.Field();
  field.RequestTeleport(mapId, x, y, direction, &c.scripter);
  if (dynamic_cast<TLcfgRegularScripter*>(&c.scripter)) return;
  const int32_t before = field.PartyPlace().mapId;
  field.DoTeleport();
  if (field.PartyPlace().mapId != before) c.scripter.DetachFrames();
}

}  // namespace

void CmdTeleport(TCommandContext& c) {
  Teleport(c, c.line.Param(0), c.line.Param(1), c.line.Param(2), c.line.ParamCount() >= 4 ? c.line.Param(3) : 0);
}

void CmdMemorizePosition(TCommandContext& c) {
  TScripterHost& host = c.host;
  const TPartyPlace place = host.Field().PartyPlace();
  host.SetVariable(c.line.Param(0), place.mapId);
  host.SetVariable(c.line.Param(1), place.x);
  host.SetVariable(c.line.Param(2), place.y);
}

void CmdTeleportToMemorized(TCommandContext& c) {
  TScripterHost& host = c.host;
  Teleport(c, host.Variable(c.line.Param(0)), host.Variable(c.line.Param(1)), host.Variable(c.line.Param(2)),
           c.line.ParamCount() >= 4 ? c.line.Param(3) : 0);
}

}  // namespace qav
