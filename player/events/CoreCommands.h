// Handlers of the interpreter's own commands: the end line, waits, ending a list, calls
// of events and common events, and comments.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdEndOfList(TCommandContext& c);
void CmdWait(TCommandContext& c);
void CmdEndList(TCommandContext& c);
void CmdCallEvent(TCommandContext& c);
void CmdCallCommonEvent(TCommandContext& c);
// Comments and other lines that only carry text.
void CmdNothing(TCommandContext& c);

// The rows of the interpreter's own commands in the command table (ascending by code).
inline constexpr TScriptCommand kCoreCommands[] = {
    {0, "end of list", TMessageGate::None, CmdEndOfList},
    {1005, "call common event (battle)", TMessageGate::None, CmdCallCommonEvent},
    {11410, "wait", TMessageGate::None, CmdWait},
    {12310, "end list", TMessageGate::None, CmdEndList},
    {12330, "call event", TMessageGate::None, CmdCallEvent},
    {12410, "comment", TMessageGate::None, CmdNothing},
    {22410, "comment continuation line", TMessageGate::None, CmdNothing},
};

}  // namespace qav
