// Handlers of the battle commands: enemies, the backdrop, battle animations, battle branches,
// aborting and fleeing, repeated commands.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// The rows of the battle commands in the command table (ascending by code).
inline constexpr TScriptCommand kBattleCommands[] = {
    {1006, "make battlers flee", TMessageGate::None, nullptr, kBattleOnly},
    {1007, "repeat an actor's battle command", TMessageGate::None, nullptr, kBattleOnly},
    {13110, "change enemy HP", TMessageGate::None, nullptr, kBattleOnly},
    {13120, "change enemy SP", TMessageGate::None, nullptr, kBattleOnly},
    {13130, "change enemy state", TMessageGate::None, nullptr, kBattleOnly},
    {13150, "make enemy appear", TMessageGate::None, nullptr, kBattleOnly},
    {13210, "change battle background", TMessageGate::None, nullptr, kBattleOnly},
    {13260, "show battle animation", TMessageGate::None, nullptr, kBattleOnly},
    {13310, "battle conditional branch", TMessageGate::None, nullptr, kBattleOnly},
    {13410, "abort battle", TMessageGate::None, nullptr, kBattleOnly},
    {23310, "battle else branch", TMessageGate::None, nullptr, kBattleOnly},
};

}  // namespace qav
