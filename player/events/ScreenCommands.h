// Handlers of the screen commands: hiding and showing the screen, tint, flash, shake, camera,
// weather, animations on the map, the system graphic and the screen transitions.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

void CmdChangeSystemGraphic(TCommandContext& c);
void CmdChangeScreenTransition(TCommandContext& c);
void CmdHideScreen(TCommandContext& c);
void CmdShowScreen(TCommandContext& c);
void CmdTintScreen(TCommandContext& c);
void CmdFlashScreen(TCommandContext& c);
void CmdShakeScreen(TCommandContext& c);
void CmdPanCamera(TCommandContext& c);
void CmdWeather(TCommandContext& c);
void CmdShowAnimation(TCommandContext& c);

// The rows of the screen commands in the command table (ascending by code).
inline constexpr TScriptCommand kScreenCommands[] = {
    {10680, "change system graphic", TMessageGate::None, CmdChangeSystemGraphic},
    {10690, "change screen transition", TMessageGate::None, CmdChangeScreenTransition},
    {11010, "hide screen", TMessageGate::Window, CmdHideScreen},
    {11020, "show screen", TMessageGate::Window, CmdShowScreen},
    {11030, "tint screen", TMessageGate::None, CmdTintScreen},
    {11040, "flash screen", TMessageGate::None, CmdFlashScreen},
    {11050, "shake screen", TMessageGate::None, CmdShakeScreen},
    {11060, "pan camera", TMessageGate::None, CmdPanCamera},
    {11070, "weather", TMessageGate::None, CmdWeather},
    {11210, "show animation", TMessageGate::None, CmdShowAnimation},
};

}  // namespace qav
