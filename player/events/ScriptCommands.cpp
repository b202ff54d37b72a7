// The event command table: code, name, message gate and handler of every known command.
#include "player/events/ScriptCommands.h"

#include <algorithm>
#include <array>

#include "player/events/ActorCommands.h"
#include "player/events/CoreCommands.h"
#include "player/events/FlowCommands.h"
#include "player/events/MapCommands.h"
#include "player/events/MessageCommands.h"
#include "player/events/PartyCommands.h"
#include "player/events/VariableCommands.h"

namespace qav {
namespace {

// Ascending by code. A row without a handler is a command the player does not run yet:
// the interpreter passes over it like an unknown code, with its indented block and its
// branch lines (none of its branches runs).
constexpr TScriptCommand kCommands[] = {
    {0, "end of list", TMessageGate::None, CmdEndOfList},
    {1005, "call common event (battle)", TMessageGate::None, CmdCallCommonEvent},
    {1006, "make battlers flee", TMessageGate::None, nullptr},
    {1007, "repeat an actor's battle command", TMessageGate::None, nullptr},
    {1008, "change class", TMessageGate::None, CmdActorChange},
    {1009, "change battle commands", TMessageGate::None, CmdActorChange},
    {10110, "show message", TMessageGate::Message, CmdShowMessage},
    {10120, "message options", TMessageGate::Message, CmdMessageOptions},
    {10130, "face graphic", TMessageGate::Message, CmdFaceGraphic},
    {10140, "show choices", TMessageGate::Message, CmdShowChoices},
    {10150, "input number", TMessageGate::Message, CmdInputNumber},
    {10210, "control switches", TMessageGate::None, CmdControlSwitches},
    {10220, "control variables", TMessageGate::None, CmdControlVariables},
    {10230, "timer", TMessageGate::None, CmdTimer},
    {10310, "change gold", TMessageGate::None, CmdChangeGold},
    {10320, "change items", TMessageGate::None, CmdChangeItems},
    {10330, "change party members", TMessageGate::None, CmdChangeMembers},
    {10410, "change experience", TMessageGate::None, CmdActorChange},
    {10420, "change level", TMessageGate::None, CmdActorChange},
    {10430, "change parameters", TMessageGate::None, CmdActorChange},
    {10440, "change skills", TMessageGate::None, CmdActorChange},
    {10450, "change equipment", TMessageGate::None, CmdActorChange},
    {10460, "change HP", TMessageGate::None, CmdActorChange},
    {10470, "change SP", TMessageGate::None, CmdActorChange},
    {10480, "change state", TMessageGate::None, CmdActorChange},
    {10490, "full recovery", TMessageGate::None, CmdActorChange},
    {10500, "simulated attack", TMessageGate::None, CmdActorChange},
    {10610, "change actor name", TMessageGate::None, CmdChangeActorName},
    {10620, "change actor title", TMessageGate::None, CmdChangeActorTitle},
    {10630, "change actor map graphic", TMessageGate::None, CmdChangeMapGraphic},
    {10640, "change actor face", TMessageGate::None, CmdChangeFace},
    {10650, "change vehicle graphic", TMessageGate::None, CmdChangeVehicleGraphic},
    {10660, "change system music", TMessageGate::None, nullptr},
    {10670, "change system sound", TMessageGate::None, nullptr},
    {10680, "change system graphic", TMessageGate::None, nullptr},
    {10690, "change screen transition", TMessageGate::None, nullptr},
    {10710, "start battle", TMessageGate::Window, CmdStartBattle},
    {10720, "open shop", TMessageGate::Window, CmdOpenShop},
    {10730, "inn", TMessageGate::None, CmdInn},
    {10740, "name input", TMessageGate::Window, CmdNameInput},
    {10810, "teleport", TMessageGate::Window, CmdTeleport},
    {10820, "memorize position", TMessageGate::None, CmdMemorizePosition},
    {10830, "teleport to memorized position", TMessageGate::Window, CmdTeleportToMemorized},
    {10840, "board or leave vehicle", TMessageGate::None, nullptr},
    {10850, "set vehicle position", TMessageGate::None, nullptr},
    {10860, "set event position", TMessageGate::None, nullptr},
    {10870, "swap event positions", TMessageGate::None, nullptr},
    {10910, "get terrain id", TMessageGate::None, nullptr},
    {10920, "get event id", TMessageGate::None, nullptr},
    {11010, "hide screen", TMessageGate::Window, nullptr},
    {11020, "show screen", TMessageGate::Window, nullptr},
    {11030, "tint screen", TMessageGate::None, nullptr},
    {11040, "flash screen", TMessageGate::None, nullptr},
    {11050, "shake screen", TMessageGate::None, nullptr},
    {11060, "pan camera", TMessageGate::None, nullptr},
    {11070, "weather", TMessageGate::None, nullptr},
    {11110, "show picture", TMessageGate::Window, nullptr},
    {11120, "move picture", TMessageGate::Window, nullptr},
    {11130, "erase picture", TMessageGate::Window, nullptr},
    {11210, "show animation", TMessageGate::None, nullptr},
    {11310, "show or hide party character", TMessageGate::None, nullptr},
    {11320, "flash character", TMessageGate::None, nullptr},
    {11330, "set move route", TMessageGate::None, nullptr},
    {11340, "wait for all movement", TMessageGate::None, nullptr},
    {11350, "stop all movement", TMessageGate::None, nullptr},
    {11410, "wait", TMessageGate::None, CmdWait},
    {11510, "play music", TMessageGate::None, nullptr},
    {11520, "fade out music", TMessageGate::None, nullptr},
    {11530, "memorize music", TMessageGate::None, nullptr},
    {11540, "play memorized music", TMessageGate::None, nullptr},
    {11550, "play sound", TMessageGate::None, nullptr},
    {11560, "play movie", TMessageGate::Window, nullptr},
    {11610, "key input", TMessageGate::None, CmdKeyInput},
    {11710, "change chipset", TMessageGate::None, nullptr},
    {11720, "change panorama", TMessageGate::None, nullptr},
    {11740, "set encounter steps", TMessageGate::None, nullptr},
    {11750, "change tile", TMessageGate::None, nullptr},
    {11810, "set or remove teleport destination", TMessageGate::None, nullptr},
    {11820, "set escape point", TMessageGate::None, nullptr},
    {11830, "allow or forbid teleport", TMessageGate::None, nullptr},
    {11840, "allow or forbid escape", TMessageGate::None, nullptr},
    {11910, "open save menu", TMessageGate::Window, CmdOpenSaveMenu},
    {11930, "allow or forbid saving", TMessageGate::None, CmdAllowSaving},
    {11950, "open main menu", TMessageGate::Window, CmdOpenMainMenu},
    {11960, "allow or forbid main menu", TMessageGate::None, CmdAllowMainMenu},
    {12010, "conditional branch", TMessageGate::None, CmdConditionalBranch},
    {12110, "label", TMessageGate::None, CmdNothing},
    {12120, "jump to label", TMessageGate::None, CmdJumpToLabel},
    {12210, "loop start", TMessageGate::None, CmdNothing},
    {12220, "break loop", TMessageGate::None, CmdBreakLoop},
    {12310, "end list", TMessageGate::None, CmdEndList},
    {12320, "erase event", TMessageGate::None, CmdEraseEvent},
    {12330, "call event", TMessageGate::None, CmdCallEvent},
    {12410, "comment", TMessageGate::None, CmdNothing},
    {12420, "game over", TMessageGate::Window, CmdGameOver},
    {12510, "return to title", TMessageGate::Window, CmdReturnToTitle},
    {13110, "change enemy HP", TMessageGate::None, nullptr},
    {13120, "change enemy SP", TMessageGate::None, nullptr},
    {13130, "change enemy state", TMessageGate::None, nullptr},
    {13150, "make enemy appear", TMessageGate::None, nullptr},
    {13210, "change battle background", TMessageGate::None, nullptr},
    {13260, "show battle animation", TMessageGate::None, nullptr},
    {13310, "battle conditional branch", TMessageGate::None, nullptr},
    {13410, "abort battle", TMessageGate::None, nullptr},
    {20110, "message continuation line", TMessageGate::None, CmdNothing},
    {20140, "choice branch", TMessageGate::None, CmdChoiceBranch},
    {20710, "battle branch: victory", TMessageGate::None, CmdOutcomeBranch<kBattleVictory>},
    {20711, "battle branch: escape", TMessageGate::None, CmdOutcomeBranch<kBattleEscape>},
    {20712, "battle branch: defeat", TMessageGate::None, CmdOutcomeBranch<kBattleDefeat>},
    {20720, "shop branch: traded", TMessageGate::None, CmdOutcomeBranch<kShopTraded>},
    {20721, "shop branch: nothing traded", TMessageGate::None, CmdOutcomeBranch<kShopNothingTraded>},
    {20730, "inn branch: stayed", TMessageGate::None, CmdOutcomeBranch<kInnStayed>},
    {20731, "inn branch: did not stay", TMessageGate::None, CmdOutcomeBranch<kInnLeft>},
    {22010, "else branch", TMessageGate::None, CmdElseBranch},
    {22210, "loop end", TMessageGate::None, CmdLoopEnd},
    {22410, "comment continuation line", TMessageGate::None, CmdNothing},
    {23310, "battle else branch", TMessageGate::None, nullptr},
};

// The lookup searches by halves: the codes must be unique and ascending.
consteval bool CodesAscend() {
  for (size_t i = 1; i < std::size(kCommands); ++i)
    if (kCommands[i - 1].code >= kCommands[i].code) return false;
  return true;
}
static_assert(CodesAscend(), "the command table's codes must be unique and ascending");

}  // namespace

std::span<const TScriptCommand> ScriptCommands() { return kCommands; }

const TScriptCommand* FindScriptCommand(int32_t code) {
  auto it = std::lower_bound(std::begin(kCommands), std::end(kCommands), code,
                             [](const TScriptCommand& c, int32_t v) { return c.code < v; });
  return it != std::end(kCommands) && it->code == code ? &*it : nullptr;
}

std::string DescribeCommand(int32_t code) {
  const TScriptCommand* command = FindScriptCommand(code);
  return std::to_string(code) + " " + (command ? command->name : "unknown command");
}

}  // namespace qav
