// The party and the map events it starts, the terrain's effects of each step, and
// random encounters.
#include "player/world/LGD_Party.h"

#include <algorithm>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_ChipSet.h"
#include "player/data/LD_Ground.h"
#include "player/data/LD_MapTree.h"
#include "player/data/LD_MonGroup.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/core/Random.h"
#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// Both tables share one index: 0 to 3 are up, right, down and left, 4 to 7 the diagonals from
// up-right clockwise to up-left. y grows downward, so up is -1.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
// The decision key reaches over counters: the cell in front and up to three beyond.
constexpr int kCounterReach = 4;

// Starts every event of the list on (x, y) that has a page, lies on the wanted layers
// and has the trigger; true when one was started.
bool StartEventsAt(const TLcfgMap& map, int32_t x, int32_t y, bool sameLayer, int trigger, bool byKey) {
  const TMapEventList* events = map.EventList();
  if (!events) return false;
  bool started = false;
  for (size_t i = 0; i < events->Count(); ++i) {
    TLcfgCharacter* e = events->At(i);
    if (!e || !e->active || !e->HasPage() || e->x != x || e->y != y) continue;
    // With sameLayer false, events below and events above the party both qualify; the test asks
    // only whether the layer is kLayerSame.
    if ((e->layer == kLayerSame) != sameLayer || e->Trigger() != trigger) continue;
    // The loop goes on after a start, so several matching events on one cell are started together,
    // in list order.
    e->Start(byKey);
    started = true;
  }
  return started;
}

// The result may be null for an id without a record; the callers here test for that before they
// read from it.
const TLcfGroundItem* TerrainOf(int32_t id) { return DataBase().terrains.Find(id); }

}  // namespace

// The trigger plays no part here: an event with a page counts whatever would start it. LeaveBoat
// and CanLand use this to see whether a cell is occupied. Without a map or an event list the
// answer is false.
bool TLcfgParty::HasEventWithPage(int32_t cx, int32_t cy, bool sameLayer) const {
  const TMapEventList* events = map ? map->EventList() : nullptr;
  if (!events) return false;
  for (size_t i = 0; i < events->Count(); ++i) {
    const TLcfgCharacter* e = events->At(i);
    if (e && e->active && e->HasPage() && e->x == cx && e->y == cy && (e->layer == kLayerSame) == sameLayer)
      return true;
  }
  return false;
}

bool TLcfgParty::StartEventsHere(int trigger, bool byKey) {
  if (OnAirship() || !map) return false;
  if (!StartEventsAt(*map, x, y, false, trigger, byKey)) return false;
  // The event goes before a battle that CheckEncounter has flagged. That check already set
  // encounterSteps to 0, so the dropped battle also costs the party its built-up chance and
  // counting begins anew.
  encounterPending = false;
  return true;
}

// Looks for events on the party's own layer, one cell further at each turn of the loop, and stops
// at the first cell where one starts.
bool TLcfgParty::StartEventsInFront(int trigger, bool byKey) {
  if (OnAirship() || !map) return false;
  // moveDirection indexes the eight-entry tables, so a value outside 0 to 7 is pulled back into
  // range first.
  const int d = std::clamp<int>(moveDirection, 0, 7);
  int32_t cx = x, cy = y;
  for (int n = 0; n < kCounterReach; ++n) {
    // The map edge is tested with the unwrapped neighbour; wrapping comes after it, so cx and cy
    // hold a wrapped cell for the tile lookup and for the next turn.
    if (!map->InMap(cx + kDx[d], cy + kDy[d])) return false;
    cx = map->WrapX(cx + kDx[d]);
    cy = map->WrapY(cy + kDy[d]);
    if (StartEventsAt(*map, cx, cy, true, trigger, byKey)) return true;
    // Only the decision key reaches across a counter to the event behind it.
    const TLcfChipSetItem* chips = map->ChipSet();
    // A touch trigger ends after the first cell. With the decision key and counters on the first
    // three cells, the fourth is still searched, and then the loop ends whatever lies there.
    if (trigger != kTriggerKey || !chips || (chips->UpperFlagsOfTile(map->UpperTile(cx, cy)) & kPassCounter) == 0)
      return false;
  }
  return false;
}

// Applies the terrain under the party to its members. An airship passenger or a party that is
// aloft is left out, and so is a cell whose terrain has no record.
void TLcfgParty::StepEffects() {
  if (OnAirship() || aloft || !map) return;
  const TLcfGroundItem* terrain = TerrainOf(TerrainId());
  if (!terrain) return;
  bool hurt = false;
  if (TLcfgPartyInfo* info = partyInfo) {
    for (int i = 0; i < info->MemberCount(); ++i) {
      TLcfgPlayerItem* member = info->Member(i);
      if (!member) continue;
      // The sign chooses the effect: a damage of 5 takes up to 5 HP, -5 gives 5 HP through GainHp,
      // and 0 does neither.
      if (terrain->damage > 0) {
        // The fallen are not hurt again (the field never kills: at worst 1 HP is left).
        if (member->hp <= 0 || member->NoTerrainDamage()) continue;
        member->LoseHp(terrain->damage, false);
        // One member harmed is enough to set this; it decides on the flash and on footsteps that
        // sound on damage.
        hurt = true;
      } else if (terrain->damage < 0) {
        member->GainHp(-terrain->damage);
      }
    }
  }
  // Placed after the loop so that the screen flashes once per step, not once per member.
  if (hurt) PartyLink().Flash(31, 10, 10, 20, 6);
  TLcfgSystem* system = (map ? map->system : nullptr);
  // Terrain with footstepOnDamage set is heard only when someone was hurt, so a party immune to
  // the damage walks over it silently.
  if (system && terrain->footstep.fileName != kSoundOff && (!terrain->footstepOnDamage || hurt))
    system->StartSound(terrain->footstep);
}

void TLcfgParty::CheckEncounter() {
  if (!map || aloft) return;
  const TMultiInput* input = Runtime().Input;
  // Holding Ctrl in test play leaves before the step is counted, so the chance of a battle does
  // not build up meanwhile.
  if (Runtime().TestPlay && input && input->IsHeld(TInputButton::Ctrl)) return;
  const int32_t steps = map->EncounterSteps();
  // Zero or less turns random battles off for the map, and it also keeps the division by steps
  // below from meeting zero.
  if (steps <= 0) return;
  const TLcfGroundItem* terrain = TerrainOf(TerrainId());
  // Missing terrain and negative rates count as 0. The chance p is then 0 as well, and no draw can
  // be below it.
  const int32_t rate = terrain ? std::max(terrain->encounterRate, 0) : 0;
  // The sum is made in 64 bits and capped at INT32_MAX, so a long walk cannot overflow the
  // counter.
  encounterSteps = static_cast<int32_t>(std::min<int64_t>(int64_t{encounterSteps} + rate, INT32_MAX));
  // The longer no battle came, the likelier the next one.
  const int64_t a = encounterSteps, s = steps;
  // Example with steps 25 and rate 100: the count grows by 100 a step. Up to 400 the factor is
  // 1/16 and p is 0.0025; from 500 it is 1/8; from 2500 it is 2, with p 0.08; from 4500 the
  // initial 16 stays, with p 0.64.
  double factor = 16;
  if (a < 20 * s) factor = 1.0 / 16;
  else if (a < 40 * s) factor = 1.0 / 8;
  else if (a < 60 * s) factor = 1.0 / 4;
  else if (a < 100 * s) factor = 1.0 / 2;
  else if (a < 140 * s) factor = 2;
  else if (a < 160 * s) factor = 4;
  else if (a < 180 * s) factor = 8;
  const double p = rate * factor / steps / 100.0;
  // p is compared as a share of 65536: 0.0025 gives 163.84, so the draws 0 to 163 bring a battle.
  // This merely flags it; StartEncounter sets it up later, unless StartEventsHere clears the flag
  // first.
  if (p * 65536 > Random(65536)) {
    encounterSteps = 0;
    encounterPending = true;
  }
}

bool TLcfgParty::StartEncounter() {
  // Cleared before the early returns, so an attempt that finds no troop is not repeated for the
  // same step.
  encounterPending = false;
  const int32_t terrainId = TerrainId();
  std::vector<int32_t> troops;
  // Candidates without a troop record or not met on this terrain are dropped. The draw below is
  // even over list entries, so an id listed twice would be twice as likely.
  for (int32_t id : MapTree().EncounterCandidates(mapId, x, y))
    if (const TLcfMonGroupItem* troop = DataBase().troops.Find(id); troop && troop->MetOnTerrain(terrainId))
      troops.push_back(id);
  if (troops.empty()) return false;
  if (!battleStart) return false;
  TBattleStart& battle = *battleStart;
  // Reset to the defaults first, so that no setting from the previous battle carries over into
  // this one.
  battle = TBattleStart{};
  battle.troopId = troops[static_cast<size_t>(Random(static_cast<int32_t>(troops.size())))];
  const TLcfgSystem* system = (map ? map->system : nullptr);
  // A backdrop set for the map wins over the terrain's. Backdrop and terrain id are taken from the
  // same source, so the two stay matched.
  if (system && !system->mapBattleBackdrop.empty()) {
    battle.backdrop = system->mapBattleBackdrop;
    battle.terrainId = system->mapBattleTerrain;
  } else {
    const TLcfGroundItem* terrain = TerrainOf(terrainId);
    battle.backdrop = terrain ? terrain->backdrop : std::string();
    battle.terrainId = terrainId;
  }
  // One battle in 32 on average gets the first strike.
  battle.firstStrike = Random(32) == 0;
  if (map && map->fieldLink) map->fieldLink->StartBattle();
  return true;
}

}  // namespace qav
