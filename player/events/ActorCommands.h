// Handlers of the actor commands: experience, levels, parameters, skills, equipment, HP, SP,
// states, recovery, names, titles, graphics, classes and battle commands.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// The rows of the actor commands in the command table (ascending by code).
inline constexpr TScriptCommand kActorCommands[] = {
    {1008, "change class", TMessageGate::None, nullptr},
    {1009, "change battle commands", TMessageGate::None, nullptr},
    {10410, "change experience", TMessageGate::None, nullptr},
    {10420, "change level", TMessageGate::None, nullptr},
    {10430, "change parameters", TMessageGate::None, nullptr},
    {10440, "change skills", TMessageGate::None, nullptr},
    {10450, "change equipment", TMessageGate::None, nullptr},
    {10460, "change HP", TMessageGate::None, nullptr},
    {10470, "change SP", TMessageGate::None, nullptr},
    {10480, "change state", TMessageGate::None, nullptr},
    {10490, "full recovery", TMessageGate::None, nullptr},
    {10500, "simulated attack", TMessageGate::None, nullptr},
    {10610, "change actor name", TMessageGate::None, nullptr},
    {10620, "change actor title", TMessageGate::None, nullptr},
    {10630, "change actor map graphic", TMessageGate::None, nullptr},
    {10640, "change actor face", TMessageGate::None, nullptr},
    {10650, "change vehicle graphic", TMessageGate::None, nullptr},
};

}  // namespace qav
