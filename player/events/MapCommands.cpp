// The map commands: teleports and the memorized position, vehicle and event positions, cell
// queries, the map's overrides, the teleport list and the travel permissions.
#include "player/events/MapCommands.h"

#include <utility>

#include "player/data/LD_ChipSet.h"
#include "player/data/LD_EventScript.h"
#include "player/engine/LGD_System.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_Scripter.h"
#include "player/events/ScripterHost.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Party.h"
#include "player/world/LGD_Teleport.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// A parallel interpreter only asks: the field scene carries the request out later in
// the frame. Any other carries it out at once; when the party changed map, the running
// list goes on without an event of the old map.
void Teleport(TCommandContext& c, int32_t mapId, int32_t x, int32_t y, int32_t direction) {
  TFieldHost& field = c.host.Field();
  field.RequestTeleport(mapId, x, y, direction, &c.scripter);
  if (dynamic_cast<TLcfgRegularScripter*>(&c.scripter)) return;
  const int32_t before = field.PartyPlace().mapId;
  field.DoTeleport();
  if (field.PartyPlace().mapId != before) c.scripter.DetachFrames();
}

}  // namespace

void CmdTeleport(TCommandContext& c) {
  Teleport(c, c.line.Param(0), c.line.Param(1), c.line.Param(2), c.line.ParamCount() >= 4 ? c.line.Param(3) : 0);
}

void CmdMemorizePosition(TCommandContext& c) {
  TScripterHost& host = c.host;
  const TPartyPlace place = host.Field().PartyPlace();
  host.SetVariable(c.line.Param(0), place.mapId);
  host.SetVariable(c.line.Param(1), place.x);
  host.SetVariable(c.line.Param(2), place.y);
}

void CmdTeleportToMemorized(TCommandContext& c) {
  TScripterHost& host = c.host;
  Teleport(c, host.Variable(c.line.Param(0)), host.Variable(c.line.Param(1)), host.Variable(c.line.Param(2)),
           c.line.ParamCount() >= 4 ? c.line.Param(3) : 0);
}

namespace {

// Direction 1..4 of a command (up, right, down, left) as the character's move direction,
// its facing following; anything else leaves both.
void TurnTo(TLcfgCharacter& character, int32_t direction) {
  if (direction < 1 || direction > 4) return;
  constexpr uint8_t kDirections[] = {kDirUp, kDirRight, kDirDown, kDirLeft};
  character.moveDirection = kDirections[direction - 1];
  character.UpdateFacing();
}

// Map events are placed with map id 0 (they live on the current map); the party and the
// vehicles keep their own map, since map id 0 would take them off every map.
void PlaceOnMap(TCommandContext& c, TLcfgCharacter& character, int32_t x, int32_t y) {
  bool mapEvent = true;
  if (c.world) {
    const TLcfgMap& map = c.world->map;
    mapEvent = &character != map.PartyCharacter();
    for (int type = 1; type <= 3; ++type) mapEvent = mapEvent && &character != map.VehicleCharacter(type);
  }
  character.SetPosition(mapEvent ? 0 : character.mapId, x, y);
}


// The cell (p1, p2), or the cell in the variables they name when p0 is set.
std::pair<int32_t, int32_t> QueriedCell(TCommandContext& c) {
  if (c.Param(0) != 0) return {c.host.Variable(c.Param(1)), c.host.Variable(c.Param(2))};
  return {c.Param(1), c.Param(2)};
}

// Chips a substitution table holds (lower and upper layer alike).
constexpr int32_t kSubstitutedChips = 144;

}  // namespace

void CmdBoardOrLeaveVehicle(TCommandContext& c) {
  if (c.world) c.world->party.TryVehicle();
}

void CmdSetVehiclePosition(TCommandContext& c) {
  const int32_t vehicle = c.Param(0);
  if (!c.world || vehicle < 0 || vehicle > 2) return;
  TLcfgParty& party = c.world->party;
  int32_t mapId = c.Param(2), x = c.Param(3), y = c.Param(4);
  if (c.Param(1) == 1) {
    mapId = c.host.Variable(c.Param(2));
    x = c.host.Variable(c.Param(3));
    y = c.host.Variable(c.Param(4));
  }
  const int32_t direction = c.Param(1) == 0 && c.line.ParamCount() >= 6 ? c.Param(5) : 0;
  if (party.vehicleType == vehicle + 1) {
    // The party rides it: the party moves. A parallel interpreter runs inside the field's
    // event pass, which must not have its map entered again under it: the field carries
    // the change of map out once the pass is over, as it does a teleport.
    if (mapId != party.mapId && dynamic_cast<TLcfgRegularScripter*>(&c.scripter)) {
      c.host.Field().RequestTeleport(mapId, x, y, direction, &c.scripter);
      return;
    }
    party.SetPosition(mapId, x, y);
    TurnTo(party, direction);
    return;
  }
  TLcfgCharacter* character = c.world->map.VehicleCharacter(vehicle + 1);
  if (!character) return;
  character->SetPosition(mapId, x, y);
  TurnTo(*character, direction);
}

void CmdSetEventPosition(TCommandContext& c) {
  TLcfgCharacter& character = c.host.Field().TargetCharacter(c.Param(0), c.frame);
  if (c.Param(1) == 0)
    PlaceOnMap(c, character, c.Param(2), c.Param(3));
  else
    PlaceOnMap(c, character, c.host.Variable(c.Param(2)), c.host.Variable(c.Param(3)));
  if (c.line.ParamCount() >= 5) TurnTo(character, c.Param(4));
}

void CmdSwapEventPositions(TCommandContext& c) {
  TLcfgCharacter& a = c.host.Field().TargetCharacter(c.Param(0), c.frame);
  TLcfgCharacter& b = c.host.Field().TargetCharacter(c.Param(1), c.frame);
  const int32_t ax = a.x, ay = a.y;
  PlaceOnMap(c, a, b.x, b.y);
  PlaceOnMap(c, b, ax, ay);
}

void CmdGetTerrainId(TCommandContext& c) {
  if (!c.world) return;
  const TLcfgMap& map = c.world->map;
  const auto [x, y] = QueriedCell(c);
  int32_t terrain = 0;
  if (map.ChipSet() && map.InMap(x, y)) terrain = map.ChipSet()->TerrainOfTile(map.LowerTile(x, y));
  c.host.SetVariable(c.Param(3), terrain);
}

void CmdGetEventId(TCommandContext& c) {
  if (!c.world) return;
  const auto [x, y] = QueriedCell(c);
  c.host.SetVariable(c.Param(3), c.world->map.EventIdAt(x, y));
}

void CmdChangeChipSet(TCommandContext& c) {
  if (c.world) c.world->map.SetChipSet(c.Param(0));
}

void CmdChangePanorama(TCommandContext& c) {
  if (c.world)
    c.world->map.SetPanorama(c.line.text, c.Param(0) != 0, c.Param(1) != 0, c.Param(2) != 0, c.Param(3),
                             c.Param(4) != 0, c.Param(5));
}

void CmdSetEncounterSteps(TCommandContext& c) {
  if (c.world) c.world->map.SetEncounterSteps(c.Param(0));
}

// A chip index past the table would be drawn on every later frame: such a change is ignored.
void CmdChangeTile(TCommandContext& c) {
  const int32_t layer = c.Param(0), from = c.Param(1), to = c.Param(2);
  if (!c.world || layer < 0 || layer > 1 || from < 0 || from >= kSubstitutedChips || to < 0 || to >= kSubstitutedChips) return;
  c.world->map.SubstituteTile(layer, from, to);
}

// Map id 0 is the escape point's record, never a destination.
void CmdSetTeleportDestination(TCommandContext& c) {
  if (!c.world || c.Param(1) < 1) return;
  if (c.Param(0) != 0)
    c.world->teleport.RemoveDestination(c.Param(1));
  else
    c.world->teleport.SetDestination(c.Param(1), c.Param(2), c.Param(3), c.Param(4) != 0, c.Param(5));
}

void CmdSetEscapePoint(TCommandContext& c) {
  if (!c.world) return;
  TLcfgTeleportItem& escape = c.world->teleport.EscapePoint();
  escape.mapId = c.Param(0);
  escape.x = c.Param(1);
  escape.y = c.Param(2);
  escape.switchFlag = c.Param(3) != 0;
  escape.switchId = c.Param(4);
}

void CmdAllowTeleport(TCommandContext& c) {
  if (c.world) c.world->system.teleportAllowed = c.Param(0) != 0;
}

void CmdAllowEscape(TCommandContext& c) {
  if (c.world) c.world->system.escapeAllowed = c.Param(0) != 0;
}

}  // namespace qav
