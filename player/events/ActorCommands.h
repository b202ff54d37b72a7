// Handlers of the actor commands: experience, levels, parameters, skills, equipment, HP, SP,
// states, recovery, simulated attacks, names, titles, graphics, classes and battle commands.
#pragma once
#include "player/events/ScriptCommands.h"

namespace qav {

class TLcfgPlayerItem;
struct TEventWorld;
struct TLcfEventScriptLine;

// Carries out one actor line (10410..10500, 1008, 1009) on one selected actor.
void RunActorCommand(const TLcfEventScriptLine& line, TEventWorld& world, TLcfgPlayerItem& actor);

// The slot `item` goes to when equipped by `actor`: its type's slot, the second hand for
// a one-handed weapon beside another one-handed weapon of a two-weapon actor; -1 for an
// item that is no equipment.
int EquipSlotFor(const TLcfgPlayerItem& actor, int item);

// 10410..10500, 1008, 1009: the line runs once per selected actor; then, on the field, the
// game-over check (not when nobody was selected).
void CmdActorChange(TCommandContext& c);
// 10610..10650: the actor (or vehicle) is p0, always a constant.
void CmdChangeActorName(TCommandContext& c);
void CmdChangeActorTitle(TCommandContext& c);
void CmdChangeMapGraphic(TCommandContext& c);
void CmdChangeFace(TCommandContext& c);
void CmdChangeVehicleGraphic(TCommandContext& c);

// The rows of the actor commands in the command table (ascending by code).
inline constexpr TScriptCommand kActorCommands[] = {
    {1008, "change class", TMessageGate::None, CmdActorChange},
    {1009, "change battle commands", TMessageGate::None, CmdActorChange},
    {10410, "change experience", TMessageGate::None, CmdActorChange},
    {10420, "change level", TMessageGate::None, CmdActorChange},
    {10430, "change parameters", TMessageGate::None, CmdActorChange},
    {10440, "change skills", TMessageGate::None, CmdActorChange},
    {10450, "change equipment", TMessageGate::None, CmdActorChange},
    {10460, "change HP", TMessageGate::None, CmdActorChange},
    {10470, "change SP", TMessageGate::None, CmdActorChange},
    {10480, "change state", TMessageGate::None, CmdActorChange},
    {10490, "full recovery", TMessageGate::None, CmdActorChange},
    {10500, "simulated attack", TMessageGate::None, CmdActorChange},
    {10610, "change actor name", TMessageGate::None, CmdChangeActorName},
    {10620, "change actor title", TMessageGate::None, CmdChangeActorTitle},
    {10630, "change actor map graphic", TMessageGate::None, CmdChangeMapGraphic},
    {10640, "change actor face", TMessageGate::None, CmdChangeFace},
    {10650, "change vehicle graphic", TMessageGate::None, CmdChangeVehicleGraphic},
};

}  // namespace qav
