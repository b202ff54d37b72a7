// The actor commands: experience, level, parameters, skills, equipment, HP, SP, states,
// recovery, simulated attacks, class and battle commands, names and graphics.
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

}  // namespace qav
