// Handlers of the character commands: showing the party character, flashes, move routes and
// waiting for or stopping them.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// The rows of the character commands in the command table (ascending by code).
inline constexpr TScriptCommand kCharacterCommands[] = {
    {11310, "show or hide party character", TMessageGate::None, nullptr},
    {11320, "flash character", TMessageGate::None, nullptr},
    {11330, "set move route", TMessageGate::None, nullptr},
    {11340, "wait for all movement", TMessageGate::None, nullptr},
    {11350, "stop all movement", TMessageGate::None, nullptr},
};

}  // namespace qav
