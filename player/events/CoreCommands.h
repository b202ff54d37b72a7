// Handlers of the interpreter's own commands: the end line, waits, ending a list, calls
// of events and common events, and comments.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdEndOfList(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdWait(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdEndList(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdCallEvent(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdCallCommonEvent(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
// Comments and other lines that only carry text.
void CmdNothing(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);

}  // namespace qav
