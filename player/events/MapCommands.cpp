// The map commands: teleport, memorize the party's position, teleport back to it.
#include "player/events/MapCommands.h"

#include "player/data/LD_EventScript.h"
#include "player/events/LGD_Scripter.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// A parallel interpreter only asks: the field scene carries the request out later in
// the frame. Any other carries it out at once; when the party changed map, the running
// list goes on without an event of the old map.
void Teleport(TLcfgBaseScripter& s, int32_t mapId, int32_t x, int32_t y, int32_t direction) {
  TScripterHost& host = s.Host();
  host.RequestTeleport(mapId, x, y, direction, &s);
  if (dynamic_cast<TLcfgRegularScripter*>(&s)) return;
  const int32_t before = host.PartyPlace().mapId;
  host.DoTeleport();
  if (host.PartyPlace().mapId != before) s.DetachFrames();
}

}  // namespace

void CmdTeleport(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  Teleport(s, line.Param(0), line.Param(1), line.Param(2), line.ParamCount() >= 4 ? line.Param(3) : 0);
}

void CmdMemorizePosition(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  const TPartyPlace place = host.PartyPlace();
  host.SetVariable(line.Param(0), place.mapId);
  host.SetVariable(line.Param(1), place.x);
  host.SetVariable(line.Param(2), place.y);
}

void CmdTeleportToMemorized(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  Teleport(s, host.Variable(line.Param(0)), host.Variable(line.Param(1)), host.Variable(line.Param(2)),
           line.ParamCount() >= 4 ? line.Param(3) : 0);
}

}  // namespace qav
