// Handlers of the map commands: teleports and the memorized position.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdTeleport(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdMemorizePosition(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdTeleportToMemorized(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);

}  // namespace qav
