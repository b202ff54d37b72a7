// Handlers of the map commands: teleports and the memorized position, vehicle and event
// positions, cell queries, the map's overrides and the teleport list.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

// Takes map id, x and y from p0 to p2; the direction p3 is read only from lines with at least four
// parameters, otherwise it is 0.
void CmdTeleport(TCommandContext& c);
void CmdMemorizePosition(TCommandContext& c);
// p0 to p2 are variable numbers in the order CmdMemorizePosition fills them: map id, x, y.
void CmdTeleportToMemorized(TCommandContext& c);
void CmdBoardOrLeaveVehicle(TCommandContext& c);
// Vehicle p0 runs 0..2 and becomes type p0 + 1. With p1 = 1 the place comes from variables, and
// the direction p5 counts only when p1 is 0.
void CmdSetVehiclePosition(TCommandContext& c);
void CmdSetEventPosition(TCommandContext& c);
// The first event's cell is saved before it moves: from (3,4) and (7,1), the second still gets
// (3,4).
void CmdSwapEventPositions(TCommandContext& c);
// A cell outside the map, or a map without a chipset, stores 0 in variable p3.
void CmdGetTerrainId(TCommandContext& c);
void CmdGetEventId(TCommandContext& c);
void CmdChangeChipSet(TCommandContext& c);
void CmdChangePanorama(TCommandContext& c);
void CmdSetEncounterSteps(TCommandContext& c);
// The layer must be 0 or 1 and both chip indexes 0..143.
void CmdChangeTile(TCommandContext& c);
// A nonzero p0 removes map p1 from the list; zero sets its destination.
void CmdSetTeleportDestination(TCommandContext& c);
void CmdSetEscapePoint(TCommandContext& c);
void CmdAllowTeleport(TCommandContext& c);
void CmdAllowEscape(TCommandContext& c);

// The rows of the map commands in the command table (ascending by code).
inline constexpr TScriptCommand kMapCommands[] = {
    {10810, "teleport", TMessageGate::Window, CmdTeleport},
    {10820, "memorize position", TMessageGate::None, CmdMemorizePosition},
    {10830, "teleport to memorized position", TMessageGate::Window, CmdTeleportToMemorized},
    {10840, "board or leave vehicle", TMessageGate::None, CmdBoardOrLeaveVehicle},
    {10850, "set vehicle position", TMessageGate::None, CmdSetVehiclePosition},
    {10860, "set event position", TMessageGate::None, CmdSetEventPosition},
    {10870, "swap event positions", TMessageGate::None, CmdSwapEventPositions},
    {10910, "get terrain id", TMessageGate::None, CmdGetTerrainId},
    {10920, "get event id", TMessageGate::None, CmdGetEventId},
    {11710, "change chipset", TMessageGate::None, CmdChangeChipSet},
    {11720, "change panorama", TMessageGate::None, CmdChangePanorama},
    {11740, "set encounter steps", TMessageGate::None, CmdSetEncounterSteps},
    {11750, "change tile", TMessageGate::None, CmdChangeTile},
    {11810, "set or remove teleport destination", TMessageGate::None, CmdSetTeleportDestination},
    {11820, "set escape point", TMessageGate::None, CmdSetEscapePoint},
    {11830, "allow or forbid teleport", TMessageGate::None, CmdAllowTeleport},
    {11840, "allow or forbid escape", TMessageGate::None, CmdAllowEscape},
};

}  // namespace qav
