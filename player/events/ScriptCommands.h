// The table of event command codes: each code's name, whether it waits for the message
// window, and the handler that runs it (null for codes the player does not run yet).
//
// Each command family (FlowCommands.h, MessageCommands.h, PartyCommands.h, ...) declares its
// handlers and its rows; ScriptCommands.cpp joins the rows into one table sorted by code.
// Adding a command: write its handler (a free function of the THandler shape, in the file
// of its command family) and put it into the code's row there. Nothing else changes: the
// interpreter, traces, `qavtool commands` and `qavtool scan` all read this table.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qav {

struct TCommandContext;

// How a command waits for the message window before it runs.
enum class TMessageGate : uint8_t {
  None,     // runs at once
  Message,  // waits while the window shows, unless it is closing and may reopen at once
  Window,   // waits while the window shows
};

// Runs one command line with what it works on (the interpreter, its frame, the line, the
// host and the game's state). The frame's line index already points past the line.
// Returns nothing: a command that has to wait sets the interpreter's wait state.
using THandler = void (*)(TCommandContext& context);

struct TScriptCommand {
  int32_t code = 0;
  const char* name = "";
  TMessageGate gate = TMessageGate::None;
  THandler handler = nullptr;
  bool battleOnly = false;  // exists for battle event pages only
};

inline constexpr bool kBattleOnly = true;

// Every known code, ascending.
std::span<const TScriptCommand> ScriptCommands();
// The row of `code`; null for an unknown code.
const TScriptCommand* FindScriptCommand(int32_t code);
// "code name" for traces and errors ("12330 call event"; "4711 unknown command").
std::string DescribeCommand(int32_t code);

}  // namespace qav
