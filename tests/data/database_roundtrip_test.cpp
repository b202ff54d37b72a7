// A generated database that fills every field of every section reads back and writes the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "player/data/DataBaseObj.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

void FillRecord(TCatalogBaseItem& record, int seed, int depth);

void FillCatalog(TCatalog& catalog, int seed, int depth) {
  catalog.Resize(2);
  catalog.GetOrCreate(4);  // IDs need not be dense
  for (size_t i = 0; i < catalog.Count(); ++i) FillRecord(*catalog.ItemAt(i), seed + static_cast<int>(i), depth + 1);
}

// Gives every field the record describes a value other than its default.
void FillRecord(TCatalogBaseItem& record, int seed, int depth) {
  for (int32_t code = 1; code <= 999; ++code) {
    TCatalogVarData d;
    record.DescribeField(code, d, true);
    const int step = 1 + (seed + code) % 90;
    switch (d.kind) {
      case TFieldKind::Int: StoreIntField(d.data, d.intWidth, d.defaultInt + step); break;
      case TFieldKind::Bool: *static_cast<bool*>(d.data) = !d.defaultFlag; break;
      case TFieldKind::Real: *static_cast<double*>(d.data) = d.defaultReal + step / 4.0; break;
      case TFieldKind::Str: *static_cast<std::string*>(d.data) = "s" + std::to_string(code * 10 + seed); break;
      case TFieldKind::Bytes: {
        auto* p = static_cast<uint8_t*>(d.data);
        for (uint32_t i = 0; i < d.size; ++i) p[i] = static_cast<uint8_t>(step + i);
        break;
      }
      case TFieldKind::Blob:
        *static_cast<std::vector<uint8_t>*>(d.data) = {static_cast<uint8_t>(step), 0, 3};
        break;
      case TFieldKind::Item: FillRecord(*static_cast<TCatalogBaseItem*>(d.data), seed + 1, depth + 1); break;
      case TFieldKind::Catalog:
        if (depth < 3) FillCatalog(*static_cast<TCatalog*>(d.data), seed + 1, depth);
        break;
      case TFieldKind::None: break;
    }
  }
}

TEST(DataBaseRoundTrip, GeneratedDatabaseFillingEverySectionWritesTheSameBytesAgain) {
  TLcfDataBase db;
  for (const auto& section : db.Sections()) {
    if (section.catalog) FillCatalog(*section.catalog, section.code, 0);
    if (section.record) FillRecord(*section.record, section.code, 0);
  }
  // The knock-out state keeps no "already held" and "each turn" messages after loading.
  db.states.ById(1).messageAlready.clear();
  db.states.ById(1).messageTurn.clear();

  const std::vector<uint8_t> saved = db.SaveToBytes();
  TLcfDataBase back;
  back.LoadFromBytes(saved);
  EXPECT_EQ(back.SaveToBytes(), saved);

  // A few fields deep inside the sections of this issue, to show they were read, not defaulted.
  EXPECT_EQ(back.actors.ById(4).learning.Count(), 3u);
  EXPECT_EQ(back.skills.ById(2).battlerData.ById(4).pose, db.skills.ById(2).battlerData.ById(4).pose);
  EXPECT_EQ(back.troops.ById(1).pages.ById(2).trigger.flags, db.troops.ById(1).pages.ById(2).trigger.flags);
  EXPECT_EQ(back.animations.ById(4).frames.ById(2).cells.ById(4).zoom,
            db.animations.ById(4).frames.ById(2).cells.ById(4).zoom);
  EXPECT_EQ(back.battlerAnimations.ById(1).poses.ByIndex(2).fileName, db.battlerAnimations.ById(1).poses.ByIndex(2).fileName);
  EXPECT_EQ(back.states.ById(2).messageTurn, db.states.ById(2).messageTurn);
  EXPECT_EQ(back.battle.defeatContinues, db.battle.defeatContinues);
  EXPECT_NE(back.battle.defeatContinues, 0);
}

}  // namespace
}  // namespace qav
