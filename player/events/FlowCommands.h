// Handlers of the flow commands: conditional branches, labels and jumps, loops, erasing
// the event, key input, and the requests that leave the field (save screen, main menu,
// game over, title) with the save and menu permissions.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdConditionalBranch(TCommandContext& c);
void CmdElseBranch(TCommandContext& c);
void CmdJumpToLabel(TCommandContext& c);
void CmdLoopEnd(TCommandContext& c);
void CmdBreakLoop(TCommandContext& c);
void CmdEraseEvent(TCommandContext& c);
void CmdKeyInput(TCommandContext& c);
void CmdOpenSaveMenu(TCommandContext& c);
void CmdAllowSaving(TCommandContext& c);
void CmdOpenMainMenu(TCommandContext& c);
void CmdAllowMainMenu(TCommandContext& c);
void CmdGameOver(TCommandContext& c);
void CmdReturnToTitle(TCommandContext& c);

}  // namespace qav
