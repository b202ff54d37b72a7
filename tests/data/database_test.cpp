// The database file: sections, reset state, lookups and system records.
#include <gtest/gtest.h>

#include "player/data/DataBaseObj.h"
#include "tests/data/Fixtures.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

using test::Bytes;
using test::Cat;

// File images here are this signature followed by section chunks; no end mark is needed after the
// last section.
const Bytes kSignature = test::Text("LcfDataBase");

// A section chunk: code, length, data.
Bytes Section(uint8_t code, const Bytes& data) { return Cat({{code, static_cast<uint8_t>(data.size())}, data}); }

TEST(DataBase, SignatureAloneGivesOneClearedRecordPerCatalog) {
  TLcfDataBase db;
  // These changes come before Reset so that the checks prove it clears old values, rather than
  // finding a new database untouched.
  db.switches.Resize(5);
  db.system.partySize = 4;
  db.Reset();
  db.LoadFromBytes(kSignature);
  // Sections holding a single record have no catalog and are passed over; each catalog must be
  // back to one item with ID 1.
  for (const auto& sec : db.Sections()) {
    if (!sec.catalog) continue;
    ASSERT_EQ(sec.catalog->Count(), 1u) << sec.name;
    EXPECT_EQ(sec.catalog->ItemAt(0)->ID, 1) << sec.name;
  }
  EXPECT_EQ(db.Sections().size(), 18u);
  EXPECT_EQ(db.system.PartyCount(), 1);
  EXPECT_EQ(db.system.PartyMember(0), 1) << "no code 22: a party of actor 1";
  EXPECT_EQ(db.chipsets.ById(1).terrain[0], 1);
}

TEST(DataBase, SectionsLoadInAnyOrderAndUnknownOnesAreSkipped) {
  // Code 21 gives the party size 2 and code 22 its entries as two bytes each, low byte first: 03
  // 00 is 3 and 07 00 is 7. Section writes the length as one byte, so the data passed to it must
  // stay under 128 bytes.
  Bytes system = {21, 0x01, 0x02, 22, 0x04, 0x03, 0x00, 0x07, 0x00, 0x00};  // party 3, 7
  // Count 2, then item 1 with only its end mark, then item 2 with one byte 0xAA under code 5.
  Bytes actors = {0x02, 0x01, 0x00, 0x02, 0x05, 0x01, 0xAA, 0x00};           // two placeholder items
  Bytes switches = {0x01, 0x04, 0x01, 0x02, 'S', '4', 0x00};
  TLcfDataBase db;
  // Section 31 is passed over by its length alone. If its two 0xFF bytes were read as chunks, the
  // sections behind it would be lost.
  db.LoadFromBytes(Cat({kSignature, Section(22, system), Section(31, {0xFF, 0xFF}), Section(11, actors),
                        Section(23, switches)}));
  EXPECT_EQ(db.system.PartyCount(), 2);
  EXPECT_EQ(db.system.PartyMember(1), 7);
  EXPECT_EQ(db.actors.Count(), 2u);
  EXPECT_EQ(db.switches.ById(4).name, "S4");
  EXPECT_EQ(db.switches.Find(1), nullptr) << "a loaded section replaces the reset record";
  // No variables section is in the file, so the catalog keeps the single record it started with.
  EXPECT_EQ(db.variables.Count(), 1u);
}

TEST(DataBase, BadSignatureAndTruncatedSectionsAreReadErrors) {
  TLcfDataBase db;
  try {
    db.LoadFromBytes(test::Text("LcfMapTree"));
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "無效的簽署。");
  }
  // The section claims 9 bytes and only one follows.
  EXPECT_THROW(db.LoadFromBytes(Cat({kSignature, {23, 0x09, 0x01}})), EReadError);
  // The section itself is whole, but its catalog claims 5 items and ends after item 1. That item
  // is dropped too, as the empty catalog below shows.
  EXPECT_THROW(db.LoadFromBytes(Cat({kSignature, {23, 0x03, 0x05, 0x01, 0x00}})), EReadError);
  EXPECT_EQ(db.switches.Count(), 0u) << "a catalog that failed is left empty";
}

TEST(DataBase, LookupsRaiseTheirFixedMessages) {
  TLcfDataBase db;
  struct Case {
    const TCatalog* catalog;
    const char* message;
  };
  const Case cases[] = {
      {&db.switches, "指定的開關為無效。"},      {&db.variables, "指定的變數為無效。"},
      {&db.chipsets, "指定的地圖元件為無效。"},  {&db.commonEvents, "指定的公用事件為無效。"},
      {&db.actors, "指定的主角為無效。"},        {&db.troops, "指定的敵方群體為無效。"},
  };
  for (const auto& c : cases) {
    try {
      // IDs start at 1, so 0 is missing from each catalog. ById raises before the next line, which
      // is reached only if the lookup wrongly succeeds.
      c.catalog->ById(0);
      ADD_FAILURE() << c.message;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Find answers null for a missing ID where ById raises, so callers of Find must test the result.
  EXPECT_EQ(db.items.Find(0), nullptr);
  EXPECT_NE(db.items.Find(1), nullptr);
}

TEST(DataBase, SavedFileLoadsBackToTheSameBytes) {
  TLcfDataBase db;
  db.system.titlePicture = "Title1";
  db.system.titleMusic.fileName = "Theme";
  db.system.battleTestParty.Resize(2);
  db.vocabulary.texts[vocab::kVictory] = "Won!";
  db.vocabulary.shops[1].texts[TLcfVocabularyShop::kBuy] = "Buy";
  db.switches.Resize(3);
  // The list has a negative parameter and closes with an empty line of code 0; both must survive
  // the save.
  db.commonEvents.ById(1).commands.lines = {{10, 0, "x", {1, -2}}, {}};
  Bytes file = db.SaveToBytes();
  TLcfDataBase back;
  back.LoadFromBytes(file);
  EXPECT_EQ(back.system.titleMusic.fileName, "Theme");
  EXPECT_EQ(back.vocabulary.Text(vocab::kVictory), "Won!");
  // The text set through shops[1] can be read in two ways, by its flat code 56 and through
  // Shop(1).
  EXPECT_EQ(back.vocabulary.Text(56), "Buy");
  EXPECT_EQ(back.vocabulary.Shop(1)->Text(TLcfVocabularyShop::kBuy), "Buy");
  // Shop and Inn give null for a number outside their range, so the pointer has to be tested
  // before use.
  EXPECT_EQ(back.vocabulary.Shop(3), nullptr);
  EXPECT_EQ(back.vocabulary.Inn(2), nullptr);
  EXPECT_EQ(back.commonEvents.ById(1).commands.lines, db.commonEvents.ById(1).commands.lines);
  EXPECT_EQ(back.SaveToBytes(), file);
}

TEST(Vocabulary, HoldsAllItsCodesWrittenEvenWhenEmpty) {
  TLcfVocabulary v;
  Bytes b = test::SaveBytes(v);
  // Each empty chunk is a code and a zero length: 125 * 2 = 250. The 19 codes from 128 up add a
  // byte each, and the end mark makes 270.
  EXPECT_EQ(b.size(), 125u * 2 + 19 + 1) << "125 empty chunks (codes from 128 take two bytes) and code 0";
  test::LoadBytes(v, {11, 0x02, 'o', 'k', 40, 0x01, 'x', 0x00});
  EXPECT_EQ(v.Text(11), "ok") << "kept though never shown";
  EXPECT_EQ(v.Text(40), "") << "not a vocabulary code";
  EXPECT_EQ(v.Text(999), "");
}

TEST(System, PartyAndMenuBlocksAreBoundedByTheBytesHeld) {
  TLcfSystem sys;
  // Party size 3 with one entry held; menu of 2 commands with an odd byte.
  test::LoadBytes(sys, {21, 0x01, 0x03, 22, 0x02, 0x05, 0x00, 26, 0x01, 0x02, 27, 0x03, 0x01, 0x00, 0x04, 0x00});
  // The count is the smaller of the size claimed and the whole entries held: size 3 with two bytes
  // gives 1, and a menu size of 2 with three bytes also gives 1.
  EXPECT_EQ(sys.PartyCount(), 1);
  EXPECT_EQ(sys.PartyMember(0), 5);
  // Indexes outside the count, negative ones included, answer 0 instead of raising.
  EXPECT_EQ(sys.PartyMember(1), 0);
  EXPECT_EQ(sys.PartyMember(-1), 0);
  EXPECT_EQ(sys.MenuCommandCount(), 1);
  EXPECT_EQ(sys.MenuCommand(1), 0);
  Bytes saved = test::SaveBytes(sys);
  TLcfSystem back;
  test::LoadBytes(back, saved);
  EXPECT_EQ(back.party, (Bytes{0x05, 0x00})) << "the writer writes the bytes held";
  // The odd third byte belongs to no whole entry, yet it must survive the save.
  EXPECT_EQ(back.menu, (Bytes{0x01, 0x00, 0x04}));
}

TEST(System, BattleTestEquipmentKeepsLowSixteenBits) {
  TLcfTestPlayerItem p(1);
  // The bytes 84 80 07 carry seven bits each: 4 * 16384 + 0 * 128 + 7 = 65543, whose low sixteen
  // bits are 7. Codes 11 and 15 fill slots 0 and 4; slot 5 does not exist and answers 0.
  test::LoadBytes(p, {11, 0x03, 0x84, 0x80, 0x07, 15, 0x01, 0x09, 0x00});
  EXPECT_EQ(p.Equipment(0), 7);
  EXPECT_EQ(p.Equipment(4), 9);
  EXPECT_EQ(p.Equipment(5), 0);
}

TEST(DataBase, UnchangedFileKeepsSectionsChangedFileResetsThem) {
  test::TempFolder dir;
  Bytes file = Cat({kSignature, Section(23, {0x01, 0x02, 0x00})});
  dir.Write("QAV_RT.ldb", file);
  TLcfDataBase db;
  db.LoadDatabase(dir.Path());
  EXPECT_EQ(db.switches.ItemAt(0)->ID, 2);
  // Four variables act as a mark: they remain if the load keeps the sections, and a reset would
  // bring them back to one.
  db.variables.Resize(4);
  db.LoadDatabase(dir.Path());
  EXPECT_EQ(db.variables.Count(), 4u) << "same size and date: no reset";
  // Two more bytes make the change visible by size, so the test does not depend on the file date
  // moving between two quick writes.
  file.push_back(31), file.push_back(0x00);  // an unknown empty section: changes the size
  dir.Write("QAV_RT.ldb", file);
  db.LoadDatabase(dir.Path());
  EXPECT_EQ(db.variables.Count(), 1u);
  EXPECT_THROW(db.LoadDatabase(dir.File("missing")), Error);
}

}  // namespace
}  // namespace qav
