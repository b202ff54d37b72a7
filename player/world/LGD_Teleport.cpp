// The escape point and teleport destinations, and the move a teleport makes.
#include "player/world/LGD_Teleport.h"

#include "player/data/LD_MapTree.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {
// Keeps one record per map id, with record 0 as the escape point, and carries out the move to a
// chosen record. The lookups fail on a missing record, so Reset creates record 0 at once and
// removal refuses it. TeleportTo works through the world links in a fixed order and skips those
// that are not set.
constexpr const char* kUnit = "LGD_Teleport";
}

const TFieldTable& TLcfgTeleportItem::Fields() {
  static const TFieldTable table{
      IntField<&TLcfgTeleportItem::mapId>(1, "mapId", 0),
      IntField<&TLcfgTeleportItem::x>(2, "x", 0),
      IntField<&TLcfgTeleportItem::y>(3, "y", 0),
      BoolField<&TLcfgTeleportItem::switchFlag>(4, "switchFlag", false),
      IntField<&TLcfgTeleportItem::switchId>(5, "switchId", 0),
  };
  return table;
}

void TLcfgTeleport::Reset() {
  Clear();
  GetOrCreate(0);
}

TLcfgTeleportItem& TLcfgTeleport::EscapePoint() { return ItemById(0); }

TLcfgTeleportItem& TLcfgTeleport::Item(size_t index) const {
  TLcfgTeleportItem* item = ItemAt(index);
  if (!item) Fail(kUnit, "teleport record " + std::to_string(index) + " does not exist");
  return *item;
}

TLcfgTeleportItem& TLcfgTeleport::ItemById(int32_t mapId) const {
  TLcfgTeleportItem* item = Find(mapId);
  if (!item) Fail(kUnit, "no teleport record for map " + std::to_string(mapId));
  return *item;
}

void TLcfgTeleport::SetDestination(int32_t mapId, int32_t x, int32_t y, bool switchFlag, int32_t switchId) {
  // The map id is both key and value, so a second call for the same map overwrites its
  // destination.
  TLcfgTeleportItem& item = GetOrCreate(mapId);
  item.mapId = mapId;
  item.x = x;
  item.y = y;
  item.switchFlag = switchFlag;
  item.switchId = switchId;
}

void TLcfgTeleport::RemoveDestination(int32_t mapId) {
  // The escape point is never removed.
  if (mapId == 0 || !Find(mapId)) return;
  TLcfgTeleport kept;
  // A new list already holds record 0; it is emptied so that the result consists only of copied
  // records.
  kept.Clear();
  for (size_t i = 0; i < Count(); ++i) {
    const TLcfgTeleportItem* item = ItemAt(i);
    if (item->ID != mapId) kept.GetOrCreate(item->ID).Assign(*item);
  }
  Assign(kept);
}

void TLcfgTeleport::TeleportTo(const TLcfgTeleportItem& target) {
  // The target may be a record of this list, so a copy keeps its values steady while the links
  // run.
  const TLcfgTeleportItem item = [&] {
    TLcfgTeleportItem copy(target.ID);
    copy.Assign(target);
    return copy;
  }();
  TWorldLinks& links = WorldLinks();
  if (links.leaveVehicle) links.leaveVehicle();
  const int32_t mapId = MapTree().TeleportMap(item.mapId);
  if (links.moveParty) links.moveParty(mapId, item.x, item.y);
  // The switch is set before the page refresh, which would otherwise still see its old value.
  if (item.switchFlag && system) system->SetSwitch(item.switchId, true);
  if (links.refreshPages) links.refreshPages();
}

}  // namespace qav
