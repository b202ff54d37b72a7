// Actors, classes, skills and items: curves, rank and flag lists, commands and lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/data/LD_Item.h"
#include "player/data/LD_Job.h"
#include "player/data/LD_Player.h"
#include "player/data/LD_Skill.h"
#include "tests/data/ChunkCodes.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

using test::Bytes;
using test::Cat;

// The message a lookup by ID raises, or "" when it finds the record.
template <class C>
std::string LookupMessage(const C& catalog, int32_t id) {
  // Only Error is caught, so any other exception still fails the calling test.
  try {
    catalog.ById(id);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Actor, WithoutCurveChunkHasClearedCurvesAndZeroOutsideLevels) {
  TLcfPlayerItem actor(1);
  // The record is just the closing code 0. Cleared curves hold 1, except curve 1, which holds 0.
  // Levels outside 1 to 99 and curves outside 0 to 5 also answer 0 instead of reading past the
  // table.
  test::LoadBytes(actor, {0x00});
  struct Case { int curve, level, value; };
  for (const Case& c : {Case{0, 1, 1}, Case{0, 99, 1}, Case{1, 1, 0}, Case{1, 50, 0}, Case{2, 7, 1},
                        Case{5, 99, 1}, Case{0, 0, 0}, Case{3, 100, 0}, Case{6, 1, 0}, Case{-1, 1, 0}})
    EXPECT_EQ(actor.Curve(c.curve, c.level), c.value) << "curve " << c.curve << " level " << c.level;
}

TEST(Actor, CurveChunkOfTheRightSizeLoadsAndAWrongSizeIsIgnored) {
  // Six curves of 99 levels with two bytes each make 1188 bytes, low byte first, so F4 01 is 500.
  // Curve 5 at level 99 is entry 5 * 99 + 98 = 593, which starts at byte 1186.
  Bytes curves(1188, 0);
  curves[0] = 0xF4, curves[1] = 0x01;  // max HP at level 1: 500
  curves[1186] = 7;                     // agility at level 99
  TLcfPlayerItem actor(1);
  // The size is a compressed integer with seven bits per byte: 89 24 gives 9 * 128 + 36 = 1188.
  test::LoadBytes(actor, Cat({{0x1F, 0x89, 0x24}, curves, {0x00}}));
  EXPECT_EQ(actor.Curve(0, 1), 500);
  EXPECT_EQ(actor.Curve(5, 99), 7);
  EXPECT_EQ(actor.Curve(5, 98), 0);

  // The same actor is loaded again, so the answer 1 instead of 500 also shows that a load clears
  // the old curves first.
  test::LoadBytes(actor, {0x1F, 0x02, 0x05, 0x00, 0x00});
  EXPECT_EQ(actor.Curve(0, 1), 1) << "a curve chunk of 2 bytes keeps the cleared curves";
}

TEST(Actor, ShortRankListsAnswerRankCBeyondTheirEnd) {
  TLcfPlayerItem actor(1);
  // states: size 3, ranks A B D; attributes: size 1, rank E
  test::LoadBytes(actor, {0x47, 0x01, 0x03, 0x48, 0x03, 0x00, 0x01, 0x03, 0x49, 0x01, 0x01, 0x4A, 0x01, 0x04, 0x00});
  struct Case { int id, state, attribute; };
  // IDs count from 1, so ID 1 reads entry 0 and state 3 reads the last byte, rank 3. ID 0 has no
  // entry and gets rank 2 (C), just like an ID past the end.
  for (const Case& c : {Case{0, 2, 2}, Case{1, 0, 4}, Case{2, 1, 2}, Case{3, 3, 2}, Case{4, 2, 2}}) {
    EXPECT_EQ(actor.StateRank(c.id), c.state) << "state " << c.id;
    EXPECT_EQ(actor.AttributeRank(c.id), c.attribute) << "attribute " << c.id;
  }
}

TEST(Actor, RankListIsBoundedByBothItsSizeFieldAndTheBytesHeld) {
  TLcfPlayerItem actor(1);
  // The smaller of the two limits decides. Here the size field says 5 but the bytes stop after
  // state 2; in the second load two bytes are held but the size field admits only state 1.
  test::LoadBytes(actor, {0x47, 0x01, 0x05, 0x48, 0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(actor.StateRank(2), 0);
  EXPECT_EQ(actor.StateRank(3), 2) << "size 5 but only 2 bytes held";
  test::LoadBytes(actor, {0x47, 0x01, 0x01, 0x48, 0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(actor.StateRank(2), 2) << "size 1 with 2 bytes held";
}

TEST(Actor, BattleCommandsAnswerSlotsZeroToFive) {
  TLcfPlayerItem actor(1);
  TLcfJobItem job(1);
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(actor.battleCommands[slot], -1);
  EXPECT_EQ(job.battleCommands[5], -1);
  EXPECT_EQ(job.battleCommands[6], 0) << "a cleared class holds 0 in the seventh slot";

  // Code 80 with 28 bytes: seven 32-bit values, written low byte first by the loop below.
  Bytes chunk = {0x50, 0x1C};
  for (int32_t v : {1, 2, 3, 4, 5, 6, 7})
    for (int b = 0; b < 4; ++b) chunk.push_back(static_cast<uint8_t>(v >> (8 * b)));
  chunk.push_back(0x00);
  test::LoadBytes(actor, chunk);
  EXPECT_EQ(actor.BattleCommand(0), 1);
  EXPECT_EQ(actor.BattleCommand(5), 6);
  EXPECT_EQ(actor.BattleCommand(6), -1) << "the seventh slot is never used";
  EXPECT_EQ(actor.BattleCommand(-1), -1);
}

TEST(Actor, InitialEquipmentBySlot) {
  TLcfPlayerItem actor(1);
  // Ten bytes hold five 16-bit item IDs, low byte first, so the last pair 2C 01 is 300. Slots
  // outside 0 to 4 answer 0.
  test::LoadBytes(actor, {0x33, 0x0A, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x2C, 0x01, 0x00});
  EXPECT_EQ(actor.InitialEquipment(0), 1);
  EXPECT_EQ(actor.InitialEquipment(4), 300);
  EXPECT_EQ(actor.InitialEquipment(5), 0);
  EXPECT_EQ(actor.InitialEquipment(-1), 0);
}

TEST(Actor, FilledRecordRoundTripsThroughItsTable) {
  TLcfPlayerItem actor(3);
  actor.name = "Ann";
  actor.charsetTransparent = true;
  actor.criticalHits = false;
  actor.finalLevel = 50;
  actor.curves[10] = 999;
  actor.initialEquipment = {1, 2, 3, 4, 5};
  actor.classId = 2;
  actor.stateRanks = {0, 4};
  // The count is kept apart from the list and also limits the lookup, so both must be set for
  // state 2 to answer 4 after loading.
  actor.stateRankCount = 2;
  actor.learning.GetOrCreate(2).skillId = 9;
  actor.battleCommands = {1, -1, 3, -1, -1, -1, -1};
  actor.unknown67 = "x";
  Bytes saved = test::SaveBytes(actor);
  TLcfPlayerItem back(3);
  test::LoadBytes(back, saved);
  // Equal bytes alone would not reveal a field that the writer leaves out, since it would be
  // absent from both saves. The checks below therefore read single fields back.
  EXPECT_EQ(test::SaveBytes(back), saved);
  EXPECT_EQ(back.name, "Ann");
  EXPECT_FALSE(back.criticalHits);
  // Entry 10 of the flat curve table is curve 0 at level 11, as levels count from 1.
  EXPECT_EQ(back.Curve(0, 11), 999);
  EXPECT_EQ(back.learning.Find(2)->skillId, 9);
  EXPECT_EQ(back.StateRank(2), 4);
}

TEST(Class, SavedWithAllRankCListsWritesListSizeZero) {
  TLcfJobItem job(1);
  job.stateRanks = {2, 2, 2};
  job.stateRankCount = 3;
  job.attributeRanks = {1, 2, 0, 2, 2};
  job.attributeRankCount = 5;
  // The attribute list is first cut to {1, 2} and then loses its trailing 2, leaving {1}. Without
  // the cut, the 0 in third place would stop the trimming at three entries.
  job.ShortenLists(10, 2);
  EXPECT_EQ(job.stateRankCount, 0);
  EXPECT_TRUE(job.stateRanks.empty());
  EXPECT_EQ(job.attributeRanks, (std::vector<uint8_t>{1})) << "cut to the database's 2 attributes, then trailing C";
  Bytes saved = test::SaveBytes(job);
  EXPECT_FALSE(test::HasChunk(saved, 71)) << "list size 0 is the default";
  EXPECT_TRUE(test::HasChunk(saved, 72));
  TLcfJobItem back(1);
  test::LoadBytes(back, saved);
  // Nothing is lost by shortening, because a state without an entry answers rank 2 again after
  // loading.
  EXPECT_EQ(back.StateRank(1), 2);
  EXPECT_EQ(back.AttributeRank(1), 1);
}

TEST(Skill, DefaultsFlagsAndNormalTypes) {
  TLcfSkillItem skill(1);
  test::LoadBytes(skill, {0x29, 0x01, 0x02, 0x2A, 0x02, 0x01, 0x00, 0x00});
  EXPECT_EQ(skill.magicalRate, 3);
  EXPECT_EQ(skill.variance, 4);
  EXPECT_EQ(skill.pose, -1);
  EXPECT_EQ(skill.sound.fileName, "(OFF)");
  // The record has no battler data chunk, so this entry with ID 1 comes from the defaults.
  ASSERT_EQ(skill.battlerData.Count(), 1u);
  EXPECT_EQ(skill.battlerData.ItemAt(0)->ID, 1);
  EXPECT_EQ(skill.battlerData.ItemAt(0)->battleAnimation, 1);
  EXPECT_EQ(skill.battlerData.ItemAt(0)->pose, 3);
  EXPECT_EQ(skill.StateFlag(1), 1);
  EXPECT_EQ(skill.StateFlag(2), 0);
  // Past the end of a flag list the answer is 0, unlike rank lists, which answer 2 there.
  EXPECT_EQ(skill.StateFlag(3), 0);
  EXPECT_EQ(skill.AttributeFlag(1), 0);
  struct Case { uint8_t type; bool normal; };
  // Of the types tried only 1 and 3 are not normal; an unlisted value such as 9 counts as normal.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{3, false}, Case{4, true}, Case{9, true}}) {
    skill.type = c.type;
    EXPECT_EQ(skill.IsNormal(), c.normal) << int(c.type);
  }
}

TEST(Skill, BattlerDataFromTheFileReplacesTheDefaultEntry) {
  TLcfSkillItem skill(1);
  // code 50: catalog of one entry, ID 2, weapon display 1
  test::LoadBytes(skill, {0x32, 0x06, 0x01, 0x02, 0x03, 0x01, 0x01, 0x00, 0x00});
  ASSERT_EQ(skill.battlerData.Count(), 1u);
  // The entry is found by its ID 2, not by its position. The default entry with ID 1 is gone, so
  // looking it up raises the error.
  EXPECT_EQ(skill.battlerData.ById(2).weaponDisplay, 1);
  EXPECT_EQ(LookupMessage(skill.battlerData, 1), "指定的CBAData為無效。");
}

TEST(Item, UsabilityListsAnswerUsableBeyondTheirEnd) {
  TLcfItemItem item(1);
  // actors: size 2 {0, 1}; classes: size 3 {0, 1, 0}
  test::LoadBytes(item, {0x3D, 0x01, 0x02, 0x3E, 0x02, 0x00, 0x01, 0x48, 0x01, 0x03, 0x49, 0x03, 0x00, 0x01, 0x00, 0x00});
  // Actor IDs are shifted by one against the list: actor 1 reads entry 0 and actor 2 entry 1.
  // Actor 3 lies past the end and may use the item.
  EXPECT_EQ(item.UsableByActor(1), 0);
  EXPECT_EQ(item.UsableByActor(2), 1);
  EXPECT_EQ(item.UsableByActor(3), 1);
  struct Case { int classId, usable; };
  // entry k belongs to class k (entry 0: actors without a class)
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{-1, 1}, Case{INT32_MAX, 1}})
    EXPECT_EQ(item.UsableByClass(c.classId), c.usable) << "class " << c.classId;
}

TEST(Item, TypesGiveSlotsWeaponsArmourAndTwoHandedWeapons) {
  TLcfItemItem item(1);
  struct Case { uint8_t type; int slot; bool weapon, armour; };
  // For the equipment types tried the slot is the type minus one, so 1 gives 0 and 5 gives 4.
  // Types that are not worn give -1.
  for (const Case& c : {Case{0, -1, false, false}, Case{1, 0, true, false}, Case{2, 1, false, true},
                        Case{5, 4, false, true}, Case{6, -1, false, false}, Case{10, -1, false, false}}) {
    item.type = c.type;
    EXPECT_EQ(item.EquipmentSlot(), c.slot) << int(c.type);
    EXPECT_EQ(item.IsWeapon(), c.weapon) << int(c.type);
    EXPECT_EQ(item.IsArmour(), c.armour) << int(c.type);
  }
  // type 1 with code 15 = 1: a two-handed weapon; type 7 teaches the skill of code 53
  test::LoadBytes(item, {0x03, 0x01, 0x01, 0x0F, 0x01, 0x01, 0x00});
  EXPECT_TRUE(item.IsTwoHanded());
  test::LoadBytes(item, {0x03, 0x01, 0x07, 0x0F, 0x01, 0x01, 0x35, 0x01, 0x0C, 0x00});
  // Code 15 is 1 here too, but the two-handed flag counts only for weapons, and this item has type
  // 7.
  EXPECT_FALSE(item.IsTwoHanded());
  EXPECT_EQ(item.type, static_cast<uint8_t>(TItemType::Book));
  EXPECT_EQ(item.skillId, 12);
}

TEST(Lookup, MissingActorClassSkillRaiseTheirMessagesAndItemsGiveNothing) {
  TLcfPlayer actors;
  TLcfJob classes;
  TLcfSkill skills;
  TLcfItem items;
  // Resizing to 2 creates the records with IDs 1 and 2, so 3, 0 and -1 below try the lookup past
  // the end, at zero and below it.
  actors.Resize(2), classes.Resize(2), skills.Resize(2), items.Resize(2);
  EXPECT_EQ(LookupMessage(actors, 2), "");
  EXPECT_EQ(LookupMessage(actors, 3), "指定的主角為無效。");
  EXPECT_EQ(LookupMessage(classes, 0), "指定的職業為無效。");
  EXPECT_EQ(LookupMessage(skills, -1), "指定的特殊技能為無效。");
  // Find reports a missing item with a null pointer, so callers must test the result, whereas ById
  // raises an error.
  EXPECT_EQ(items.Find(0), nullptr);
  EXPECT_EQ(items.Find(3), nullptr);
  EXPECT_EQ(items.Find(2)->ID, 2);
}

}  // namespace
}  // namespace qav
