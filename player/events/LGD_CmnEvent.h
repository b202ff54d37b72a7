// Common events at run time: one record per database common event with its own parallel
// interpreter, saved for the whole game; the autorun check and the per-frame parallel run.
#pragma once
#include <cstdint>

#include "player/data/LD_CmnEvent.h"
#include "player/events/EventPages.h"
#include "player/events/LGD_Scripter.h"

namespace qav {

inline constexpr const char* kInvalidCommonEventMessage = "指定的公用事件為無效。";

// The record of the common event with the same id.
class TLcfgCommonEventItem : public TTableRecord<TLcfgCommonEventItem, TCatalogItem> {
public:
  explicit TLcfgCommonEventItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  // One frame of a parallel common event whose switch condition holds: its interpreter
  // is started on the list when idle (event id 0), then runs one frame.
  void RunParallel(const TLcfCommonEventItem& source, const TPageFacts& facts);

  TLcfgRegularScripter scripter;
};

class TLcfgCommonEvent : public TCatalogOf<TLcfgCommonEventItem> {
public:
  TLcfgCommonEvent() : TCatalogOf(kInvalidCommonEventMessage) {}
  // Empty, then one record for each database common event (ids 1..count).
  void Reset();
  // After a saved list: a record for every database common event that lacks one.
  void LoadFromStream(TReadStream& s) override;
  // By list position; raises "指定的公用事件為無效。" when missing.
  TLcfgCommonEventItem& Item(size_t index) const { return ByIndex(index); }

  // Each frame: every parallel common event of `events` runs one frame of its record's
  // interpreter (the record is made when missing).
  void RunParallel(const TLcfCommonEvent& events, const TPageFacts& facts);
  // The same over the database's common events and the page facts set below.
  void RunParallel();
  // The first common event (in id order) that is due as autorun; null when none.
  static const TLcfCommonEventItem* FirstAutorunDue(const TLcfCommonEvent& events, const TPageFacts& facts);
  // The same over the database's common events and the page facts set below.
  const TLcfCommonEventItem* FirstAutorunDue() const;

  // The game state the switch conditions read (none: every condition fails). Belongs to
  // the caller and must outlive the list.
  void SetPageFacts(const TPageFacts* facts) { facts_ = facts; }

private:
  const TPageFacts* facts_ = nullptr;
};

}  // namespace qav
