// A generated database that fills every field of every section reads back and writes the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Errors.h"
#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "tests/data/Fixtures.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

// A record can hold catalogs and a catalog holds records, so the two fillers call each other and
// one must be declared ahead.
void FillRecord(TCatalogBaseItem& record, int seed, int depth);

// Leaves three items with IDs 1, 2 and 4, which is why the test below expects 3 learning entries
// in actor 4. Each item gets its own seed, so items swapped on loading would show.
void FillCatalog(TCatalog& catalog, int seed, int depth) {
  catalog.Resize(2);
  catalog.GetOrCreate(4);  // IDs need not be dense
  for (size_t i = 0; i < catalog.Count(); ++i) FillRecord(*catalog.ItemAt(i), seed + static_cast<int>(i), depth + 1);
}

// Gives every field the record describes a value other than its default.
void FillRecord(TCatalogBaseItem& record, int seed, int depth) {
  // Each code in the range is asked for instead of a fixed list of fields, so a field added to a
  // table is filled without a change here as long as its code is at most 999.
  for (int32_t code = 1; code <= 999; ++code) {
    TCatalogVarData d;
    record.DescribeField(code, d, true);
    // The step lies between 1 and 90, so it is never zero and an integer always moves off its
    // default. With seed 11 and code 3 it is 1 + 14 = 15.
    const int step = 1 + (seed + code) % 90;
    switch (d.kind) {
      case TFieldKind::Int: StoreIntField(d.data, d.intWidth, d.defaultInt + step); break;
      case TFieldKind::Bool: *static_cast<bool*>(d.data) = !d.defaultFlag; break;
      // Quarters have an exact binary form: step 3 adds 0.75 without rounding.
      case TFieldKind::Real: *static_cast<double*>(d.data) = d.defaultReal + step / 4.0; break;
      case TFieldKind::Str: *static_cast<std::string*>(d.data) = "s" + std::to_string(code * 10 + seed); break;
      case TFieldKind::Bytes: {
        auto* p = static_cast<uint8_t*>(d.data);
        // Values count up from the step and wrap past 255: with step 90, entry 166 holds 0.
        for (uint32_t i = 0; i < d.size; ++i) p[i] = static_cast<uint8_t>(step + i);
        break;
      }
      // The zero in the middle would expose code that treats the block as text ending at the first
      // zero.
      case TFieldKind::Blob:
        *static_cast<std::vector<uint8_t>*>(d.data) = {static_cast<uint8_t>(step), 0, 3};
        break;
      case TFieldKind::Item: FillRecord(*static_cast<TCatalogBaseItem*>(d.data), seed + 1, depth + 1); break;
      case TFieldKind::Catalog:
        // Only catalogs are bounded, since they multiply the records by three at each level.
        // Animations start at depth 0, their frames at 1 and the cells at 2, so the cells are
        // still filled; a catalog inside a cell would arrive with depth 3 and stay as it was.
        if (depth < 3) FillCatalog(*static_cast<TCatalog*>(d.data), seed + 1, depth);
        break;
      case TFieldKind::None: break;
    }
  }
}

// Every section filled; the knock-out state without the two messages it drops on loading.
void FillDataBase(TLcfDataBase& db) {
  for (const auto& section : db.Sections()) {
    // The section code serves as the seed, so equal record types in different sections hold
    // different values.
    if (section.catalog) FillCatalog(*section.catalog, section.code, 0);
    if (section.record) FillRecord(*section.record, section.code, 0);
  }
  // State 1 loses these two texts when it is read, so leaving them filled would make the second
  // save shorter than the first. This has to follow the filling loop.
  db.states.ById(1).messageAlready.clear();
  db.states.ById(1).messageTurn.clear();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(DataBaseRoundTrip, GeneratedDatabaseFillingEverySectionWritesTheSameBytesAgain) {
  TLcfDataBase db;
  FillDataBase(db);

  const std::vector<uint8_t> saved = db.SaveToBytes();
  TLcfDataBase back;
  back.LoadFromBytes(saved);
  // Equal bytes alone would miss a field that the writer leaves out both times, so the checks
  // below also compare loaded values with the ones filled in.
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
  // Without this check the equality above would also hold if both values were zero.
  EXPECT_NE(back.battle.defeatContinues, 0);
}

TEST(DataBaseRoundTrip, ThroughAFileTheBytesStayTheSame) {
  TLcfDataBase db;
  FillDataBase(db);
  const std::vector<uint8_t> saved = db.SaveToBytes();
  test::TempFolder dir;
  WriteDataFile(dir.File("QAV_RT.ldb"), saved);
  const std::vector<uint8_t> read = ReadDataFile(dir.File("QAV_RT.ldb"));
  EXPECT_EQ(read, saved);
  TLcfDataBase back;
  back.LoadFromBytes(read);
  EXPECT_EQ(back.SaveToBytes(), saved);

  // An empty file is a valid read with no bytes, while a missing one or a folder raises.
  dir.Write("empty.ldb", {});
  EXPECT_TRUE(ReadDataFile(dir.File("empty.ldb")).empty());
  EXPECT_THROW(ReadDataFile(dir.File("missing.ldb")), Error);
  EXPECT_THROW(ReadDataFile(dir.Path()), Error);  // a folder is not a file
}

TEST(DataBaseRoundTrip, GeneratedDatabaseComesBackFromDumpAndBuildWithEveryChunkNamed) {
  TLcfDataBase db;
  FillDataBase(db);
  const std::vector<uint8_t> saved = db.SaveToBytes();
  test::TempFolder dir;
  dir.Write("QAV_RT.ldb", saved);
  const char* bin = std::getenv("QAV_BIN");
  const std::string tool = std::string(bin ? bin : "build/bin") + "/qavtool";
  const std::string in = dir.File("QAV_RT.ldb"), json = in + ".json", err = in + ".err", out = in + ".out";
  // A failed dump ends the test here and prints what the tool reported, as the build needs its
  // JSON.
  ASSERT_EQ(std::system((tool + " dump " + in + " > " + json + " 2> " + err).c_str()), 0) << ReadText(err);
  EXPECT_EQ(ReadText(err), "") << "no unknown codes and nothing kept raw";
  ASSERT_EQ(std::system((tool + " build " + json + " " + out).c_str()), 0);
  const std::string rebuilt = ReadText(out);
  EXPECT_EQ(std::vector<uint8_t>(rebuilt.begin(), rebuilt.end()), saved);
  EXPECT_NE(ReadText(json).find("\"defeatContinuesCopy\""), std::string::npos);
}

}  // namespace
}  // namespace qav
