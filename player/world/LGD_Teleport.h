// TLcfgTeleport: the escape point (record 0) and the teleport destinations (keyed by map id).
#pragma once
#include <cstdint>

#include "player/data/FieldTable.h"

namespace qav {

class TLcfgSystem;

class TLcfgTeleportItem : public TTableRecord<TLcfgTeleportItem, TCatalogItem> {
public:
  explicit TLcfgTeleportItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  int32_t mapId = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool switchFlag = false;
  int32_t switchId = 0;
};

class TLcfgTeleport : public TCatalogOf<TLcfgTeleportItem> {
public:
  TLcfgTeleport() : TCatalogOf("Assertion failure (LGD_Teleport)") { Reset(); }
  // Empties the list and creates record 0.
  void Reset();
  TLcfgTeleportItem& EscapePoint();
  // By list index / by map id; a missing record is a fatal assertion of unit LGD_Teleport.
  TLcfgTeleportItem& Item(size_t index) const;
  TLcfgTeleportItem& ItemById(int32_t mapId) const;
  void SetDestination(int32_t mapId, int32_t x, int32_t y, bool switchFlag, int32_t switchId);
  void RemoveDestination(int32_t mapId);
  size_t Count() const { return TCatalog::Count(); }
  // The system state whose switch a destination may turn on; not owned, set by the
  // owner of both. Null: none.
  TLcfgSystem* system = nullptr;
  // Escape or teleport skill: the party goes to the item's map (an area's parent map).
  void TeleportTo(const TLcfgTeleportItem& item);
};

}  // namespace qav
