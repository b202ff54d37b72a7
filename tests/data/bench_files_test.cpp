// The loading benchmarks' large files, shaped like a finished game's, load and save back
// to the same bytes; records cleared after holding values equal fresh ones.
#include <gtest/gtest.h>

#include "bench/data/BenchGame.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

TEST(BenchFiles, LargeDatabaseAndMapSaveBackTheSameBytesAlsoWhenLoadedAgain) {
  const std::vector<uint8_t> dbBytes = bench::RealisticDataBase();
  TLcfDataBase db;
  db.LoadFromBytes(dbBytes);
  EXPECT_EQ(db.SaveToBytes(), dbBytes);
  EXPECT_EQ(db.commonEvents.Count(), 500u);
  db.LoadFromBytes(dbBytes);  // over the loaded sections, as a reload of an unchanged file
  EXPECT_EQ(db.SaveToBytes(), dbBytes);

  const std::vector<uint8_t> mapBytes = bench::RealisticMap();
  TLcfMap map;
  map.LoadFromBytes(mapBytes);
  EXPECT_EQ(map.SaveToBytes(), mapBytes);
  map.LoadFromBytes(mapBytes);
  EXPECT_EQ(map.SaveToBytes(), mapBytes);

  // A file refused at its signature leaves the map cleared, not half the old one.
  EXPECT_THROW(map.LoadFromBytes(test::Cat({test::Text("LcfMapTree"), {0}})), EReadError);
  EXPECT_EQ(map.SaveToBytes(), TLcfMap().SaveToBytes());
  EXPECT_THROW(map.LoadFromBytes(std::vector<uint8_t>{0x05, 'L'}), EReadError);
  EXPECT_EQ(map.events.Count(), 0u);
}

// Clearing copies each record class's initial bytes learnt on its first clear: a record
// that holds other values everywhere must come back equal to a fresh one.
TEST(BenchFiles, LoadedRecordsClearedEqualFreshOnes) {
  TLcfDataBase db;
  db.LoadFromBytes(bench::RealisticDataBase());
  const TLcfDataBase fresh;
  for (size_t i = 0; i < db.Sections().size(); ++i) {
    const TDataBaseSection& section = db.Sections()[i];
    const TDataBaseSection& clean = fresh.Sections()[i];
    if (section.record) {
      section.record->Clear();
      TWriteStream a, b;
      section.record->SaveToStream(a);
      clean.record->SaveToStream(b);
      EXPECT_EQ(a.Bytes(), b.Bytes()) << section.name;
    }
    if (section.catalog) {
      for (size_t k = 0; k < section.catalog->Count(); ++k) {
        TCatalogItem* item = section.catalog->ItemAt(k);
        item->Clear();
        TWriteStream a, b;
        item->SaveToStream(a);
        section.catalog->NewItem(item->ID)->SaveToStream(b);
        ASSERT_EQ(a.Bytes(), b.Bytes()) << section.name << " item " << item->ID;
      }
    }
  }
}

}  // namespace
}  // namespace qav
