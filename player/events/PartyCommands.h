// Handlers of the party commands: gold, items and members, and the scenes they open (battle,
// shop, inn, name input) with their branch lines.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// The rows of the party commands in the command table (ascending by code).
inline constexpr TScriptCommand kPartyCommands[] = {
    {10310, "change gold", TMessageGate::None, nullptr},
    {10320, "change items", TMessageGate::None, nullptr},
    {10330, "change party members", TMessageGate::None, nullptr},
    {10710, "start battle", TMessageGate::Window, nullptr},
    {10720, "open shop", TMessageGate::Window, nullptr},
    {10730, "inn", TMessageGate::None, nullptr},
    {10740, "name input", TMessageGate::Window, nullptr},
    {20710, "battle branch: victory", TMessageGate::None, nullptr},
    {20711, "battle branch: escape", TMessageGate::None, nullptr},
    {20712, "battle branch: defeat", TMessageGate::None, nullptr},
    {20720, "shop branch: traded", TMessageGate::None, nullptr},
    {20721, "shop branch: nothing traded", TMessageGate::None, nullptr},
    {20730, "inn branch: stayed", TMessageGate::None, nullptr},
    {20731, "inn branch: did not stay", TMessageGate::None, nullptr},
};

}  // namespace qav
