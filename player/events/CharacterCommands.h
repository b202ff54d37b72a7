// Handlers of the character commands: showing the party character, flashes, move routes and
// waiting for or stopping them.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdShowOrHidePartyCharacter(TCommandContext& c);
void CmdFlashCharacter(TCommandContext& c);
void CmdSetMoveRoute(TCommandContext& c);
void CmdWaitForAllMovement(TCommandContext& c);
void CmdStopAllMovement(TCommandContext& c);

// The rows of the character commands in the command table (ascending by code).
inline constexpr TScriptCommand kCharacterCommands[] = {
    {11310, "show or hide party character", TMessageGate::None, CmdShowOrHidePartyCharacter},
    {11320, "flash character", TMessageGate::None, CmdFlashCharacter},
    {11330, "set move route", TMessageGate::None, CmdSetMoveRoute},
    {11340, "wait for all movement", TMessageGate::None, CmdWaitForAllMovement},
    {11350, "stop all movement", TMessageGate::None, CmdStopAllMovement},
};

}  // namespace qav
