// Handlers of the party commands: gold, items and members, and the scenes they open (battle,
// shop, inn, name input) with their branch lines; the value and actor selections they share.
#pragma once
#include <cstdint>
#include <functional>

#include "player/events/ScriptCommands.h"

namespace qav {

class TLcfgSystem;
class TLcfgPlayerItem;
struct TEventWorld;
struct TLcfEventScriptLine;

// A constant-or-variable value: selector 0 the parameter itself, 1 the variable with that
// number, any other selector 0.
int32_t SelectedValue(int32_t selector, int32_t parameter, const TLcfgSystem& system);

// The gold, item and member changes of a line (10310, 10320, 10330) on the world's party;
// the callers refresh what depends on them. A member leaving a running battle takes its
// place in the ready queue with it; the others keep their turns in their order.
void ChangeGold(const TLcfEventScriptLine& line, TEventWorld& world);
void ChangeItems(const TLcfEventScriptLine& line, TEventWorld& world);
void ChangeMembers(const TLcfEventScriptLine& line, TEventWorld& world);

// Runs `run` for the actors a line selects with p0 and p1: 0 every member in party
// order, 1 the actor with id p1, 2 the actor whose id is in variable p1. An id the
// actors do not hold selects nobody. Returns the number of runs.
int ForSelectedActors(const TLcfEventScriptLine& line, TEventWorld& world,
                      const std::function<void(TLcfgPlayerItem&)>& run);

// Handlers: after the items and members, the map events choose their pages again; after
// the members, the party character takes the first member's sprite and, on the field,
// the game-over check runs.
void CmdChangeGold(TCommandContext& c);
void CmdChangeItems(TCommandContext& c);
void CmdChangeMembers(TCommandContext& c);

// Outcome bytes the battle, the shop and the inn write.
inline constexpr uint8_t kBattleVictory = 0, kBattleEscape = 1, kBattleDefeat = 2, kBattleAbort = 3;
inline constexpr uint8_t kShopTraded = 0, kShopNothingTraded = 1;
inline constexpr uint8_t kInnStayed = 0, kInnLeft = 1;

// The commands that open another scene or ask the inn's question.
void CmdStartBattle(TCommandContext& c);
void CmdOpenShop(TCommandContext& c);
void CmdInn(TCommandContext& c);
void CmdNameInput(TCommandContext& c);

// A branch line entered when its indent's outcome byte is `outcome` (then 255), skipped
// otherwise.
void EnterBranchOn(TCommandContext& c, uint8_t outcome);
template <uint8_t Outcome>
void CmdOutcomeBranch(TCommandContext& c) {
  EnterBranchOn(c, Outcome);
}

// The rows of the party commands in the command table (ascending by code).
inline constexpr TScriptCommand kPartyCommands[] = {
    {10310, "change gold", TMessageGate::None, CmdChangeGold},
    {10320, "change items", TMessageGate::None, CmdChangeItems},
    {10330, "change party members", TMessageGate::None, CmdChangeMembers},
    {10710, "start battle", TMessageGate::Window, CmdStartBattle},
    {10720, "open shop", TMessageGate::Window, CmdOpenShop},
    {10730, "inn", TMessageGate::None, CmdInn},
    {10740, "name input", TMessageGate::Window, CmdNameInput},
    {20710, "battle branch: victory", TMessageGate::None, CmdOutcomeBranch<kBattleVictory>},
    {20711, "battle branch: escape", TMessageGate::None, CmdOutcomeBranch<kBattleEscape>},
    {20712, "battle branch: defeat", TMessageGate::None, CmdOutcomeBranch<kBattleDefeat>},
    {20720, "shop branch: traded", TMessageGate::None, CmdOutcomeBranch<kShopTraded>},
    {20721, "shop branch: nothing traded", TMessageGate::None, CmdOutcomeBranch<kShopNothingTraded>},
    {20730, "inn branch: stayed", TMessageGate::None, CmdOutcomeBranch<kInnStayed>},
    {20731, "inn branch: did not stay", TMessageGate::None, CmdOutcomeBranch<kInnLeft>},
};

}  // namespace qav
