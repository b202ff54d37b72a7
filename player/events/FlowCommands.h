// Handlers of the flow commands: conditional branches, labels and jumps, loops, erasing
// the event, key input, and the requests that leave the field (save screen, main menu,
// game over, title) with the save and menu permissions.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdConditionalBranch(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdElseBranch(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdJumpToLabel(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdLoopEnd(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdBreakLoop(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdEraseEvent(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdKeyInput(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdOpenSaveMenu(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdAllowSaving(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdOpenMainMenu(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdAllowMainMenu(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdGameOver(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);
void CmdReturnToTitle(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line);

}  // namespace qav
