// The message commands (messages, options, faces, choices, number input) and how a
// show-message line gathers what follows it: its continuation lines, and a choice or
// number input that fits into the same window.
#pragma once
#include <cstddef>

#include "player/data/LD_EventScript.h"
#include "player/events/CoreCommands.h"
#include "player/events/ScriptCommands.h"

namespace qav {

inline constexpr int kCodeMessage = 10110;
inline constexpr int kCodeMessageLine = 20110;
inline constexpr int kCodeChoices = 10140;
inline constexpr int kCodeChoiceBranch = 20140;
inline constexpr int kCodeInputNumber = 10150;

// The index after the continuation lines that directly follow the message at `index`.
size_t MessageEnd(const TLcfEventScriptList& list, size_t index);

// The choice lines a show-choices line at `index` offers: the branch lines at its indent
// that follow it (up to the first line of that indent with another code), less the
// cancel branch (choice p0 = 5).
int ChoiceLineCount(const TLcfEventScriptList& list, size_t index);

// True when the line at `next` (just after a message holding `lineCount` lines) is a
// choice or number input that joins the message's window.
bool JoinsMessage(const TLcfEventScriptList& list, size_t next, int lineCount);

// Handlers (10110, 10120, 10130, 10140, 20140, 10150). Without a message window or a
// system state the message commands do nothing.
void CmdShowMessage(TCommandContext& c);
void CmdMessageOptions(TCommandContext& c);
void CmdFaceGraphic(TCommandContext& c);
void CmdShowChoices(TCommandContext& c);
void CmdChoiceBranch(TCommandContext& c);
void CmdInputNumber(TCommandContext& c);

// The rows of the message commands in the command table (ascending by code).
inline constexpr TScriptCommand kMessageCommands[] = {
    {10110, "show message", TMessageGate::Message, CmdShowMessage},
    {10120, "message options", TMessageGate::Message, CmdMessageOptions},
    {10130, "face graphic", TMessageGate::Message, CmdFaceGraphic},
    {10140, "show choices", TMessageGate::Message, CmdShowChoices},
    {10150, "input number", TMessageGate::Message, CmdInputNumber},
    {20110, "message continuation line", TMessageGate::None, CmdNothing},
    {20140, "choice branch", TMessageGate::None, CmdChoiceBranch},
};

}  // namespace qav
