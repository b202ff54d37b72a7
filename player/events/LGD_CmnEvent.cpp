// Common events at run time: records, reset and load from the database, parallel runs
// and the autorun check.
#include "player/events/LGD_CmnEvent.h"

#include "player/data/DataBaseObj.h"

namespace qav {

// Keeps a live record beside each database common event, holding the interpreter that runs its
// commands when it is parallel. The list walks the database entries, finds the record by id and
// passes it the entry and the page facts. Records store no commands, so Reset or a load must match
// them to the database. Autoruns are only looked up here, not run.
const TFieldTable& TLcfgCommonEventItem::Fields() {
  static const TFieldTable table{
      ItemField<&TLcfgCommonEventItem::scripter>(1, "scripter"),
  };
  return table;
}

void TLcfgCommonEventItem::RunParallel(const TLcfCommonEventItem& source, const TPageFacts& facts) {
  // Returning here leaves a half-run interpreter untouched, so it resumes where it stopped once
  // the switch is on again.
  if (source.switchCondition && !facts.switchOn(source.switchId)) return;
  if (source.trigger != kCommonParallel) return;
  // A finished list starts over on the next call, so the event repeats while its condition holds.
  if (!scripter.IsRunning()) scripter.StartList(0, source.commands);
  scripter.RunParallel();
}


void TLcfgCommonEvent::Reset() { Resize(static_cast<int32_t>(DataBase().commonEvents.Count())); }

void TLcfgCommonEvent::LoadFromStream(TReadStream& s) {
  TCatalog::LoadFromStream(s);
  const int32_t count = static_cast<int32_t>(DataBase().commonEvents.Count());
  for (int32_t id = 1; id <= count; ++id) GetOrCreate(id);
}

void TLcfgCommonEvent::RunParallel(const TLcfCommonEvent& events, const TPageFacts& facts) {
  for (size_t i = 0; i < events.Count(); ++i) {
    const TLcfCommonEventItem& source = *events.ItemAt(i);
    if (source.trigger != kCommonParallel) continue;
    GetOrCreate(source.ID).RunParallel(source, facts);
  }
}

namespace {
const TPageFacts& NoFacts() {
  static const TPageFacts none;
  return none;
}
}  // namespace

void TLcfgCommonEvent::RunParallel() { RunParallel(DataBase().commonEvents, facts_ ? *facts_ : NoFacts()); }

const TLcfCommonEventItem* TLcfgCommonEvent::FirstAutorunDue(const TLcfCommonEvent& events, const TPageFacts& facts) {
  // The catalog is sorted by id: the first due one is the lowest id.
  for (size_t i = 0; i < events.Count(); ++i)
    if (const TLcfCommonEventItem* e = events.ItemAt(i); AutorunDue(*e, facts)) return e;
  return nullptr;
}

const TLcfCommonEventItem* TLcfgCommonEvent::FirstAutorunDue() const {
  return FirstAutorunDue(DataBase().commonEvents, facts_ ? *facts_ : NoFacts());
}

}  // namespace qav
