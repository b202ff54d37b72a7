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

}  // namespace qav
