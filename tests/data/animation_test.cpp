// Battle animations and their kept bytes, battler animation sets and the battle layout.
#include <gtest/gtest.h>

#include <string>

#include "player/data/LD_Animation.h"
#include "player/data/LD_Battle.h"
#include "player/data/LD_BattleMyCharacter.h"
#include "tests/data/ChunkCodes.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

using test::Bytes;

// Runs a lookup that should fail and returns the text of the Error it throws. A lookup that
// succeeds gives an empty string, so comparing the result with a message fails in that case too.
template <class F>
std::string MessageOf(F lookup) {
  try {
    lookup();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// A catalog of one animation: ID `id`, named `name` (one letter), plus `extra` chunks.
Bytes OneAnimation(int id, char name, Bytes extra = {}) {
  // The count 1 and the ID come first, then chunk code 1 of length 1 with the name. `extra` has to
  // stand before the final zero, which closes the record's chunk list. The ID must stay below 128,
  // since a larger one takes more than one byte in compressed form.
  return test::Cat({{0x01, static_cast<uint8_t>(id), 0x01, 0x01, static_cast<uint8_t>(name)}, extra, {0x00}});
}

TEST(Animation, ClearedRecordHasTwentyFramesAndTheBottomPosition) {
  TLcfAnimationItem anim(1);
  ASSERT_EQ(anim.frames.Count(), 20u);
  EXPECT_EQ(anim.frames.ItemAt(19)->ID, 20);
  EXPECT_EQ(anim.position, 2);
  EXPECT_TRUE(anim.IsFresh());
  TLcfAnimationTimingItem timing(1);
  EXPECT_EQ(timing.flashStrength, 31);
  EXPECT_EQ(timing.sound.fileName, "(OFF)");
  TLcfAnimationCellItem cell(1);
  EXPECT_TRUE(cell.visible);
  EXPECT_EQ(cell.zoom, 100);
  EXPECT_EQ(cell.transparency, 0);
}

TEST(Animation, RecordLoadedTwiceIntoTheSameCatalogIsParsedOnlyTheFirstTime) {
  TLcfAnimation catalog;
  catalog.Resize(1);
  const Bytes file = OneAnimation(1, 'A');
  test::LoadBytes(catalog, file);
  EXPECT_EQ(catalog.ById(1).name, "A");
  EXPECT_FALSE(catalog.ById(1).IsFresh());

  catalog.ById(1).name = "kept";  // not marked: the kept bytes still stand for the record
  test::LoadBytes(catalog, file);
  EXPECT_EQ(catalog.ById(1).name, "kept") << "the same bytes are stepped over, not parsed";
  // The save gives "A" although the field says "kept": a changed field does not reach the file
  // while the record is unmarked.
  EXPECT_EQ(test::SaveBytes(catalog), file) << "an unmarked record writes its kept bytes";

  test::LoadBytes(catalog, OneAnimation(1, 'B'));
  EXPECT_EQ(catalog.ById(1).name, "B") << "different bytes under the same ID are parsed";
}

TEST(Animation, CatalogLoadLeavesNoStaleRecordWhenTheFileIdsDiffer) {
  TLcfAnimation catalog;
  catalog.Resize(1);  // the reset state: one cleared record with ID 1
  test::LoadBytes(catalog, OneAnimation(3, 'C'));
  ASSERT_EQ(catalog.Count(), 1u);
  EXPECT_EQ(catalog.Find(1), nullptr);
  EXPECT_EQ(catalog.ById(3).name, "C");

  // The cleared records have IDs 1 to 3, so ID 5 in the file matches none of them and the second
  // position must take over the file's ID.
  catalog.Resize(3);
  // two records, IDs 1 and 5
  test::LoadBytes(catalog, {0x02, 0x01, 0x01, 0x01, 'A', 0x00, 0x05, 0x01, 0x01, 'E', 0x00});
  ASSERT_EQ(catalog.Count(), 2u);
  EXPECT_EQ(catalog.ItemAt(0)->name, "A");
  EXPECT_EQ(catalog.ItemAt(1)->ID, 5);

  catalog.Resize(3);
  test::LoadBytes(catalog, {0x02, 0x01, 0x01, 0x01, 'A', 0x00, 0x02, 0x01, 0x01, 'B', 0x00});
  ASSERT_EQ(catalog.Count(), 2u) << "records beyond the file's count are deleted from the end";
  EXPECT_EQ(catalog.ById(2).name, "B");
}

TEST(Animation, KeptBytesKeepUnknownChunksUntilTheRecordIsMarked) {
  TLcfAnimation catalog;
  const Bytes file = OneAnimation(1, 'A', {0x63, 0x01, 0x07});  // unknown code 99
  test::LoadBytes(catalog, file);
  EXPECT_EQ(test::SaveBytes(catalog), file);

  catalog.ById(1).MarkFresh();
  TWriteStream record;
  catalog.SaveItemAt(0, record);
  // Code 99 is missing from the list because no field holds it: marking a record gives up the
  // chunks its reader did not know.
  const auto codes = test::ChunkCodes(record.Bytes());
  EXPECT_EQ(codes, (std::vector<int32_t>{1, 6, 9, 10, 12})) << "serialised from the fields";
}

TEST(Animation, LoadingOneRecordByIndexAlwaysParses) {
  TLcfAnimation catalog;
  test::LoadBytes(catalog, OneAnimation(1, 'A'));
  catalog.ById(1).name = "changed";
  // A single record has neither count nor ID in front; the index chooses the target, which keeps
  // its ID 1. These bytes equal the ones already kept, yet they are parsed and "changed" is
  // overwritten.
  const Bytes record = {0x01, 0x01, 'A', 0x00};
  TReadStream s(record);
  catalog.LoadItemAt(0, s);
  EXPECT_EQ(catalog.ById(1).name, "A");
}

TEST(Animation, TruncatedCatalogIsLeftEmpty) {
  TLcfAnimation catalog;
  catalog.Resize(2);
  // The count promises two records, but the data ends after the first one's chunk header (code 1,
  // length 1). The two records made by Resize must go as well.
  EXPECT_THROW(test::LoadBytes(catalog, {0x02, 0x01, 0x01, 0x01}), EReadError);
  EXPECT_EQ(catalog.Count(), 0u);
}

TEST(BattleLayout, CodeFifteenAloneSetsTheDefeatSettingAndTheWriterWritesBoth) {
  TLcfBattle layout;
  test::LoadBytes(layout, {0x0F, 0x01, 0x01, 0x00});
  EXPECT_EQ(layout.defeatContinues, 1);
  test::LoadBytes(layout, {0x04, 0x01, 0x01, 0x00});
  EXPECT_EQ(layout.defeatContinues, 1);
  const auto codes = test::ChunkCodes(test::SaveBytes(layout));
  EXPECT_NE(std::find(codes.begin(), codes.end(), 4), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), 15), codes.end());
  layout.defeatContinues = 0;
  // Code 10, the command list, is written even when it holds just the default command.
  EXPECT_EQ(test::ChunkCodes(test::SaveBytes(layout)), (std::vector<int32_t>{10})) << "defaults leave both out";
}

TEST(BattleLayout, CommandsDefaultLookupsAndSkillSubsets) {
  TLcfBattle layout;
  ASSERT_EQ(layout.commands.Count(), 1u);
  EXPECT_EQ(MessageOf([&] { layout.commands.ById(2); }), "指定的戰鬥指令為無效。");
  EXPECT_EQ(MessageOf([&] { layout.commands.ByIndex(1); }), "指定的戰鬥指令為無效。");
  // a command's name is written even when empty: command 1 is ID 1, code 1 length 0, end
  const Bytes saved = test::SaveBytes(layout);
  // Chunk 10 has length 5: count 1, ID 1, name code 1 with length 0, and the zero closing the
  // command. The last zero closes the layout.
  EXPECT_EQ(saved, (Bytes{0x0A, 0x05, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00}));

  layout.commands.Resize(5);
  // Commands of type 2 are numbered in list order starting from skill type 4, so commands 2 and 4
  // give 4 and 5. Other types give -1, and so does ID 6, which is past the five commands and does
  // not throw here.
  const int32_t types[] = {0, 2, 1, 2, 6};
  for (int i = 0; i < 5; ++i) layout.commands.ByIndex(i).type = types[i];
  struct Case { int32_t id, skillType; };
  for (const Case& c : {Case{1, -1}, Case{2, 4}, Case{3, -1}, Case{4, 5}, Case{5, -1}, Case{6, -1}})
    EXPECT_EQ(layout.SubsetSkillType(c.id), c.skillType) << "command " << c.id;
}

TEST(BattlerAnimation, ClearedSetHasNamedPosesAndWeaponPictures) {
  TLcfAnimation2Item set(1);
  ASSERT_EQ(set.poses.Count(), 32u);
  ASSERT_EQ(set.weapons.Count(), 32u);
  EXPECT_EQ(set.speed, 20);
  EXPECT_EQ(set.poses.ByIndex(0).name, "\xB0\xF2\xA5\xBB\xB0\xCA\xA7@(\xAB\xDD\xBE\xF7)");
  EXPECT_EQ(set.poses.ByIndex(11).name, "\xAA\xAB\xAB~");
  EXPECT_EQ(set.poses.ByIndex(12).name, "");
  EXPECT_EQ(set.poses.ByIndex(31).battleAnimation, 1);
  EXPECT_EQ(MessageOf([&] { set.poses.ByIndex(32); }), "指定的battle my char. 為無效。");
  EXPECT_EQ(MessageOf([&] { set.weapons.ByIndex(32); }), "指定的CBAWeapon為無效。");

  // the file's pose list replaces the 32 cleared poses
  test::LoadBytes(set, {0x0A, 0x08, 0x01, 0x01, 0x02, 0x01, 'p', 0x03, 0x01, 0x02, 0x00, 0x00});
  ASSERT_EQ(set.poses.Count(), 1u);
  // The file's pose has no name chunk, so its name is empty and not the default name the cleared
  // pose 1 had.
  EXPECT_EQ(set.poses.ByIndex(0).name, "");
  EXPECT_EQ(set.poses.ByIndex(0).fileName, "p");
  EXPECT_EQ(set.poses.ByIndex(0).stripIndex, 2);

  TLcfAnimation2 sets;
  EXPECT_EQ(MessageOf([&] { sets.ById(1); }), "指定的戰鬥動畫為無效。");
}

}  // namespace
}  // namespace qav
