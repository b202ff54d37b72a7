// Handlers of the audio commands: music, sounds, movies and the system's music and sounds.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdChangeSystemMusic(TCommandContext& c);
void CmdChangeSystemSound(TCommandContext& c);
void CmdPlayMusic(TCommandContext& c);
void CmdFadeOutMusic(TCommandContext& c);
void CmdMemorizeMusic(TCommandContext& c);
void CmdPlayMemorizedMusic(TCommandContext& c);
void CmdPlaySound(TCommandContext& c);
void CmdPlayMovie(TCommandContext& c);

// The rows of the audio commands in the command table (ascending by code).
inline constexpr TScriptCommand kAudioCommands[] = {
    {10660, "change system music", TMessageGate::None, CmdChangeSystemMusic},
    {10670, "change system sound", TMessageGate::None, CmdChangeSystemSound},
    {11510, "play music", TMessageGate::None, CmdPlayMusic},
    {11520, "fade out music", TMessageGate::None, CmdFadeOutMusic},
    {11530, "memorize music", TMessageGate::None, CmdMemorizeMusic},
    {11540, "play memorized music", TMessageGate::None, CmdPlayMemorizedMusic},
    {11550, "play sound", TMessageGate::None, CmdPlaySound},
    {11560, "play movie", TMessageGate::Window, CmdPlayMovie},
};

}  // namespace qav
