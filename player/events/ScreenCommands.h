// Handlers of the screen commands: hiding and showing the screen, tint, flash, shake, camera,
// weather, animations on the map, the system graphic and the screen transitions.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// The rows of the screen commands in the command table (ascending by code).
inline constexpr TScriptCommand kScreenCommands[] = {
    {10680, "change system graphic", TMessageGate::None, nullptr},
    {10690, "change screen transition", TMessageGate::None, nullptr},
    {11010, "hide screen", TMessageGate::Window, nullptr},
    {11020, "show screen", TMessageGate::Window, nullptr},
    {11030, "tint screen", TMessageGate::None, nullptr},
    {11040, "flash screen", TMessageGate::None, nullptr},
    {11050, "shake screen", TMessageGate::None, nullptr},
    {11060, "pan camera", TMessageGate::None, nullptr},
    {11070, "weather", TMessageGate::None, nullptr},
    {11210, "show animation", TMessageGate::None, nullptr},
};

}  // namespace qav
