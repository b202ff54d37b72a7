// Enemies, troops and their battle event pages, terrains, attributes and states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/data/LD_Attrib.h"
#include "player/data/LD_BattlePlacement.h"
#include "player/data/LD_Ground.h"
#include "player/data/LD_MonGroup.h"
#include "player/data/LD_Monster.h"
#include "player/data/LD_Status.h"
#include "tests/data/ChunkCodes.h"
#include "tests/data/Fixtures.h"

namespace qav {
namespace {

using test::Bytes;

// Returns the text of the error raised for a missing ID, or an empty text when the ID is found, so
// a test can compare both outcomes in one line.
template <class C>
std::string LookupMessage(const C& catalog, int32_t id) {
  try {
    catalog.ById(id);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Enemy, TwoEntryRankListsAnswerRankBForStatesAndCForAttributesBeyond) {
  TLcfMonsterItem enemy(1);
  // states: size 2 {A, E}; attributes: size 2 {A, B}
  test::LoadBytes(enemy, {0x1F, 0x01, 0x02, 0x20, 0x02, 0x00, 0x04, 0x21, 0x01, 0x02, 0x22, 0x02, 0x00, 0x01, 0x00});
  struct Case { int id, state, attribute; };
  // Entry id - 1 holds the rank: state 2 reads the second byte, 4. ID 0 and IDs past the list fall
  // back to 1 for states and 2 for attributes.
  for (const Case& c : {Case{0, 1, 2}, Case{1, 0, 0}, Case{2, 4, 1}, Case{3, 1, 2}, Case{5, 1, 2}}) {
    EXPECT_EQ(enemy.StateRank(c.id), c.state) << "state " << c.id;
    EXPECT_EQ(enemy.AttributeRank(c.id), c.attribute) << "attribute " << c.id;
  }
}

TEST(Enemy, ClearedHoldsOneActionAndTheFileReplacesIt) {
  TLcfMonsterItem enemy(1);
  test::LoadBytes(enemy, {0x00});
  ASSERT_EQ(enemy.actions.Count(), 1u);
  EXPECT_EQ(enemy.actions.ItemAt(0)->ID, 1);
  EXPECT_EQ(enemy.actions.ItemAt(0)->rating, 50);
  EXPECT_EQ(enemy.maxHP, 10);
  EXPECT_EQ(enemy.dropChance, 100);
  // code 42: two actions, the first with rating 10, the second a skill (kind 1) of skill 5
  test::LoadBytes(enemy, {0x2A, 0x0E, 0x02, 0x01, 0x0D, 0x01, 0x0A, 0x00,
                          0x02, 0x01, 0x01, 0x01, 0x03, 0x01, 0x05, 0x00, 0x00});
  // Two items and not three: the action left by clearing is replaced, not added to. The second
  // action has no rating chunk and so shows the default 50.
  ASSERT_EQ(enemy.actions.Count(), 2u);
  EXPECT_EQ(enemy.actions.ById(1).rating, 10);
  EXPECT_EQ(enemy.actions.ById(2).kind, 1);
  EXPECT_EQ(enemy.actions.ById(2).skillId, 5);
  EXPECT_EQ(enemy.actions.ById(2).rating, 50);
}

TEST(Enemy, WriterTrimsRankListsToTheirLastEntryThatIsNotTheDefault) {
  TLcfMonsterItem enemy(1);
  enemy.stateRanks = {0, 1, 1, 3};
  enemy.stateRankCount = 4;
  enemy.attributeRanks = {2, 2};
  enemy.attributeRankCount = 2;
  // The limits are the numbers of states and attributes. States {0, 1, 1, 3} are cut to {0, 1, 1},
  // then lose both trailing 1s. Attributes {2, 2} are all default and vanish. Lookups do not
  // change for the IDs that remain, because an entry beyond the list answers with the same
  // default.
  enemy.ShortenLists(3, 5);
  EXPECT_EQ(enemy.stateRanks, (std::vector<uint8_t>{0})) << "cut to 3 states, then trailing B";
  EXPECT_EQ(enemy.stateRankCount, 1);
  EXPECT_TRUE(enemy.attributeRanks.empty());
  EXPECT_EQ(enemy.attributeRankCount, 0);
}

TEST(Troop, WithoutTerrainListIsMetEverywhere) {
  TLcfMonGroupItem troop(1);
  test::LoadBytes(troop, {0x00});
  for (int32_t terrain : {0, 1, 100}) EXPECT_TRUE(troop.MetOnTerrain(terrain)) << terrain;
  EXPECT_EQ(troop.members.Count(), 0u);
  // Members start empty, unlike pages, which start with one; asking for an item past the end gives
  // null.
  EXPECT_EQ(troop.members.ItemAt(0), nullptr);
  ASSERT_EQ(troop.pages.Count(), 1u);
  EXPECT_EQ(troop.pages.Find(2), nullptr);

  // Two entries, 0 and 1: terrain 1 is barred and terrain 2 allowed. Terrain 3 lies beyond the
  // list and counts as allowed.
  test::LoadBytes(troop, {0x04, 0x01, 0x02, 0x05, 0x02, 0x00, 0x01, 0x00});
  EXPECT_FALSE(troop.MetOnTerrain(1));
  EXPECT_TRUE(troop.MetOnTerrain(2));
  EXPECT_TRUE(troop.MetOnTerrain(3));
}

TEST(Troop, MembersLoadWithTheirPositions) {
  TLcfMonGroupItem troop(1);
  // code 2: two members: enemy 4 at (100, 80) hidden; enemy 1 at (200, 0)
  test::LoadBytes(troop, {0x02, 0x15, 0x02, 0x01, 0x01, 0x01, 0x04, 0x02, 0x01, 0x64, 0x03, 0x01, 0x50,
                          0x04, 0x01, 0x01, 0x00, 0x02, 0x02, 0x02, 0x81, 0x48, 0x00, 0x00});
  ASSERT_EQ(troop.members.Count(), 2u);
  const auto& a = *troop.members.ItemAt(0);
  EXPECT_EQ(a.enemyId, 4);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 80);
  EXPECT_TRUE(a.hidden);
  const auto& b = *troop.members.ItemAt(1);
  // The file gives this member only an x, so enemy 1 and the cleared hidden flag are defaults.
  EXPECT_EQ(b.enemyId, 1);
  EXPECT_EQ(b.x, 200);
  EXPECT_FALSE(b.hidden);
}

TEST(BattleEventPage, FlagWordZeroNeverStartsWhateverItsOtherFields) {
  TLcfBattleEventPageItem page(1);
  test::LoadBytes(page, {0x00});
  EXPECT_FALSE(page.trigger.CanStart());
  ASSERT_EQ(page.commands.Count(), 1u);
  EXPECT_EQ(page.commands.Line(0)->code, 0);

  // trigger: flags 0, switch A 5
  test::LoadBytes(page, {0x02, 0x08, 0x01, 0x02, 0x00, 0x00, 0x02, 0x01, 0x05, 0x00, 0x00});
  EXPECT_EQ(page.trigger.switchA, 5);
  // Switch 5 is loaded but does not count, because no flag selects it; a page needs at least one
  // flag to start.
  EXPECT_FALSE(page.trigger.CanStart());

  // trigger: flags 0x0200 (little-endian), actor 3 used command 7
  test::LoadBytes(page, {0x02, 0x0B, 0x01, 0x02, 0x00, 0x02, 0x16, 0x01, 0x03, 0x17, 0x01, 0x07, 0x00, 0x00});
  EXPECT_TRUE(page.trigger.CanStart());
  EXPECT_TRUE(page.trigger.Has(kTriggerCommand));
  EXPECT_FALSE(page.trigger.Has(kTriggerSwitchA));
  EXPECT_EQ(page.trigger.commandActorId, 3);
  EXPECT_EQ(page.trigger.commandId, 7);
  EXPECT_EQ(page.trigger.exhaustionHigh, 100);
}

TEST(Terrain, DefaultsIncludeTheBattleGrid) {
  TLcfGroundItem terrain(1);
  test::LoadBytes(terrain, {0x00});
  EXPECT_EQ(terrain.encounterRate, 100);
  EXPECT_TRUE(terrain.airshipPass);
  EXPECT_TRUE(terrain.airshipLand);
  EXPECT_FALSE(terrain.boatPass);
  EXPECT_EQ(terrain.footstep.fileName, "(OFF)");
  EXPECT_EQ(terrain.firstStrikeChance, 15);
  EXPECT_EQ(terrain.pincerChance, 5);
  // The default fields are passed through the conversion, so the test covers the stored numbers
  // and the values derived from them together.
  const TBattleGrid grid = TerrainBattleGrid(terrain.gridTop, terrain.gridAngle, terrain.gridWidth);
  EXPECT_EQ(grid.Top, 120);
  EXPECT_DOUBLE_EQ(grid.Angle, 0.392);
  EXPECT_DOUBLE_EQ(grid.Width, 16.0);
}

TEST(Attribute, RateByRank) {
  TLcfAttribItem attribute(1);
  // Only rank 1 is changed from its default, so 150 shows that the rate comes from the record.
  // Ranks outside 0 to 4 answer 0.
  attribute.rateB = 150;
  struct Case { int rank, rate; };
  for (const Case& c : {Case{0, 300}, Case{1, 150}, Case{2, 100}, Case{3, 50}, Case{4, 0}, Case{5, 0}, Case{-1, 0}})
    EXPECT_EQ(attribute.Rate(c.rank), c.rate) << c.rank;
}

TEST(State, KnockOutStateClearsToItsOwnValues) {
  TLcfStatusItem ko(1);
  TLcfStatusItem other(2);
  // Both records load nothing but an end mark, so the differences below come from the ID given to
  // the constructor.
  test::LoadBytes(ko, {0x00});
  test::LoadBytes(other, {0x00});
  EXPECT_EQ(ko.persistence, 1);
  EXPECT_EQ(ko.color, 5);
  EXPECT_EQ(ko.priority, 100);
  EXPECT_EQ(ko.restriction, 1);
  EXPECT_EQ(other.persistence, 0);
  EXPECT_EQ(other.color, 6);
  EXPECT_EQ(other.priority, 50);
  EXPECT_EQ(other.restriction, 0);
  EXPECT_EQ(ko.SuccessRate(1), 80);
  EXPECT_EQ(ko.SuccessRate(5), 0);
}

TEST(State, KnockOutStateEmptiesItsAlreadyHeldAndEachTurnMessages) {
  // codes 51 to 55, one letter each
  const Bytes messages = {0x33, 0x01, 'a', 0x34, 0x01, 'b', 0x35, 0x01, 'c', 0x36, 0x01, 'd', 0x37, 0x01, 'e', 0x00};
  TLcfStatusItem ko(1);
  TLcfStatusItem other(2);
  // The same bytes go into both states; only the ID decides that codes 53 and 54 are emptied.
  test::LoadBytes(ko, messages);
  test::LoadBytes(other, messages);
  EXPECT_EQ(ko.messageAlly, "a");
  EXPECT_EQ(ko.messageEnemy, "b");
  EXPECT_EQ(ko.messageAlready, "");
  EXPECT_EQ(ko.messageTurn, "");
  EXPECT_EQ(ko.messageRecovered, "e");
  EXPECT_EQ(other.messageAlready, "c");
  EXPECT_EQ(other.messageTurn, "d");
}

TEST(State, WriterLeavesOutTheKnockOutStatesOwnValuesOnly) {
  struct Case {
    int32_t id;
    uint8_t persistence;
    int32_t color;
    std::vector<int32_t> written;  // among codes 2 to 5
  };
  // State 1 writes none of the four codes at its own values 1 and 5, and both 2 and 3 once they
  // are changed. State 2 writes 2 and 5 even at its cleared values, and adds 3 when its color is
  // no longer 6.
  for (const Case& c : {Case{1, 1, 5, {}}, Case{1, 0, 6, {2, 3}}, Case{2, 0, 6, {2, 5}}, Case{2, 1, 5, {2, 3, 5}}}) {
    TLcfStatusItem state(c.id);
    state.persistence = c.persistence;
    state.color = c.color;
    const Bytes saved = test::SaveBytes(state);
    std::vector<int32_t> written;
    for (int32_t code : test::ChunkCodes(saved))
      if (code >= 2 && code <= 5) written.push_back(code);
    // The cast makes the number print as a number; a uint8_t would print as a character.
    EXPECT_EQ(written, c.written) << "state " << c.id << " persistence " << int(c.persistence);
    // The reader must be given the same ID as the writer, since values left out are restored from
    // the defaults of that ID.
    TLcfStatusItem back(c.id);
    test::LoadBytes(back, saved);
    EXPECT_EQ(back.persistence, c.persistence);
    EXPECT_EQ(back.color, c.color);
  }
}

TEST(Lookup, MissingEnemyTroopTerrainAttributeStateRaiseTheirMessages) {
  TLcfMonster enemies;
  TLcfMonGroup troops;
  TLcfGround terrains;
  TLcfAttrib attributes;
  TLcfStatus states;
  // These catalogs are built on their own and start empty, so even ID 1 is missing.
  EXPECT_EQ(LookupMessage(enemies, 1), "指定的敵方角色為無效。");
  EXPECT_EQ(LookupMessage(troops, 1), "指定的敵方群體為無效。");
  EXPECT_EQ(LookupMessage(terrains, 1), "指定的地形為無效。");
  EXPECT_EQ(LookupMessage(attributes, 1), "指定的屬性為無效。");
  EXPECT_EQ(LookupMessage(states, 1), "指定的狀態為無效。");
  // Items made by Resize get their ID before their defaults are chosen, so the first one clears as
  // state 1.
  states.Resize(1);
  EXPECT_EQ(LookupMessage(states, 1), "");
  EXPECT_EQ(states.ById(1).priority, 100) << "a catalog's state 1 is the knock-out state";
}

}  // namespace
}  // namespace qav
