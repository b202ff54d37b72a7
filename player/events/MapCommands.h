// Handlers of the map commands: teleports and the memorized position.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdTeleport(TCommandContext& c);
void CmdMemorizePosition(TCommandContext& c);
void CmdTeleportToMemorized(TCommandContext& c);

// The rows of the map commands in the command table (ascending by code).
inline constexpr TScriptCommand kMapCommands[] = {
    {10810, "teleport", TMessageGate::Window, CmdTeleport},
    {10820, "memorize position", TMessageGate::None, CmdMemorizePosition},
    {10830, "teleport to memorized position", TMessageGate::Window, CmdTeleportToMemorized},
    {10840, "board or leave vehicle", TMessageGate::None, nullptr},
    {10850, "set vehicle position", TMessageGate::None, nullptr},
    {10860, "set event position", TMessageGate::None, nullptr},
    {10870, "swap event positions", TMessageGate::None, nullptr},
    {10910, "get terrain id", TMessageGate::None, nullptr},
    {10920, "get event id", TMessageGate::None, nullptr},
    {11710, "change chipset", TMessageGate::None, nullptr},
    {11720, "change panorama", TMessageGate::None, nullptr},
    {11740, "set encounter steps", TMessageGate::None, nullptr},
    {11750, "change tile", TMessageGate::None, nullptr},
    {11810, "set or remove teleport destination", TMessageGate::None, nullptr},
    {11820, "set escape point", TMessageGate::None, nullptr},
    {11830, "allow or forbid teleport", TMessageGate::None, nullptr},
    {11840, "allow or forbid escape", TMessageGate::None, nullptr},
};

}  // namespace qav
