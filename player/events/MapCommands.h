// Handlers of the map commands: teleports and the memorized position.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdTeleport(TCommandContext& c);
void CmdMemorizePosition(TCommandContext& c);
void CmdTeleportToMemorized(TCommandContext& c);

}  // namespace qav
