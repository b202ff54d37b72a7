// Handlers of the picture commands: show, move and erase a picture.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdShowPicture(TCommandContext& c);
void CmdMovePicture(TCommandContext& c);
void CmdErasePicture(TCommandContext& c);

// The rows of the picture commands in the command table (ascending by code).
inline constexpr TScriptCommand kPictureCommands[] = {
    {11110, "show picture", TMessageGate::Window, CmdShowPicture},
    {11120, "move picture", TMessageGate::Window, CmdMovePicture},
    {11130, "erase picture", TMessageGate::Window, CmdErasePicture},
};

}  // namespace qav
