// Handlers of the flow commands: conditional branches, labels and jumps, loops, erasing
// the event, key input, and the requests that leave the field (save screen, main menu,
// game over, title) with the save and menu permissions.
#pragma once
#include "player/events/CoreCommands.h"
#include "player/events/ScriptCommands.h"

namespace qav {

// A branching line's outcome byte becomes 0 when `holds`, else 1; the branch is entered
// (the byte marks it) or passed over.
void EnterBranchIf(TCommandContext& c, bool holds);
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

// The rows of the flow commands in the command table (ascending by code).
inline constexpr TScriptCommand kFlowCommands[] = {
    {11610, "key input", TMessageGate::None, CmdKeyInput},
    {11910, "open save menu", TMessageGate::Window, CmdOpenSaveMenu},
    {11930, "allow or forbid saving", TMessageGate::None, CmdAllowSaving},
    {11950, "open main menu", TMessageGate::Window, CmdOpenMainMenu},
    {11960, "allow or forbid main menu", TMessageGate::None, CmdAllowMainMenu},
    {12010, "conditional branch", TMessageGate::None, CmdConditionalBranch},
    {12110, "label", TMessageGate::None, CmdNothing},
    {12120, "jump to label", TMessageGate::None, CmdJumpToLabel},
    {12210, "loop start", TMessageGate::None, CmdNothing},
    {12220, "break loop", TMessageGate::None, CmdBreakLoop},
    {12320, "erase event", TMessageGate::None, CmdEraseEvent},
    {12420, "game over", TMessageGate::Window, CmdGameOver},
    {12510, "return to title", TMessageGate::Window, CmdReturnToTitle},
    {22010, "else branch", TMessageGate::None, CmdElseBranch},
    {22210, "loop end", TMessageGate::None, CmdLoopEnd},
};

}  // namespace qav
