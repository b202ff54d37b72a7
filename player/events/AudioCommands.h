// Handlers of the audio commands: music, sounds, movies and the system's music and sounds.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// The rows of the audio commands in the command table (ascending by code).
inline constexpr TScriptCommand kAudioCommands[] = {
    {10660, "change system music", TMessageGate::None, nullptr},
    {10670, "change system sound", TMessageGate::None, nullptr},
    {11510, "play music", TMessageGate::None, nullptr},
    {11520, "fade out music", TMessageGate::None, nullptr},
    {11530, "memorize music", TMessageGate::None, nullptr},
    {11540, "play memorized music", TMessageGate::None, nullptr},
    {11550, "play sound", TMessageGate::None, nullptr},
    {11560, "play movie", TMessageGate::Window, nullptr},
};

}  // namespace qav
