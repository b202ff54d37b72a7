// The event command table: every family's rows joined into one table sorted by code.
#include "player/events/ScriptCommands.h"

#include <algorithm>
#include <array>

#include "player/events/ActorCommands.h"
#include "player/events/AudioCommands.h"
#include "player/events/BattleCommands.h"
#include "player/events/CharacterCommands.h"
#include "player/events/CoreCommands.h"
#include "player/events/FlowCommands.h"
#include "player/events/MapCommands.h"
#include "player/events/MessageCommands.h"
#include "player/events/PartyCommands.h"
#include "player/events/PictureCommands.h"
#include "player/events/ScreenCommands.h"
#include "player/events/VariableCommands.h"

namespace qav {
namespace {

// The families' rows in one array, ascending by code.
template <size_t... N>
consteval auto JoinRows(const TScriptCommand (&... families)[N]) {
  std::array<TScriptCommand, (N + ...)> all{};
  size_t at = 0;
  ((std::copy(std::begin(families), std::end(families), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  std::sort(all.begin(), all.end(), [](const TScriptCommand& a, const TScriptCommand& b) { return a.code < b.code; });
  return all;
}

// A row without a handler is a command the player does not run yet: the interpreter passes
// over it like an unknown code, with its indented block and its branch lines (none of its
// branches runs).
constexpr auto kCommands = JoinRows(kCoreCommands, kMessageCommands, kVariableCommands, kFlowCommands, kMapCommands,
                                    kScreenCommands, kPictureCommands, kCharacterCommands, kAudioCommands,
                                    kPartyCommands, kActorCommands, kBattleCommands);

// The lookup searches by halves: no code may be in two rows.
consteval bool CodesUnique() {
  for (size_t i = 1; i < kCommands.size(); ++i)
    if (kCommands[i - 1].code == kCommands[i].code) return false;
  return true;
}
static_assert(CodesUnique(), "a command code is in two rows of the command table");

}  // namespace

std::span<const TScriptCommand> ScriptCommands() { return kCommands; }

const TScriptCommand* FindScriptCommand(int32_t code) {
  auto it = std::lower_bound(kCommands.begin(), kCommands.end(), code,
                             [](const TScriptCommand& c, int32_t v) { return c.code < v; });
  return it != kCommands.end() && it->code == code ? &*it : nullptr;
}

std::string DescribeCommand(int32_t code) {
  const TScriptCommand* command = FindScriptCommand(code);
  return std::to_string(code) + " " + (command ? command->name : "unknown command");
}

}  // namespace qav
