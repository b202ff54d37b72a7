// A game state on its own: its interpreters, map events and page conditions work over
// its own objects, with nothing installed process-wide, and two game states share nothing.
#include <gtest/gtest.h>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/state/SaveData.h"
#include "tests/events/ScriptBuilder.h"

namespace qav::test {
namespace {

// A 6 x 4 map whose event 1 has two pages: page 2 only while switch 1 is on.
class GameStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    DataBase().chipsets.GetOrCreate(1);
    file.chipsetId = 1;
    file.Resize(6, 4);
    TLcfEventItem& event = file.events.GetOrCreate(1);
    event.x = 2;
    event.y = 1;
    event.pages.GetOrCreate(1);
    event.pages.GetOrCreate(2).condition.flags = kConditionSwitchA;
    event.pages.ById(2).condition.switchA = 1;
  }
  void TearDown() override { DataBase().Reset(); }

  // The game state enters the map: its map state over the file, the events made from it.
  static void Enter(TLcfgSaveData& game, TLcfMap& map) {
    game.map.Attach(&map, &game.panorama);
    game.events.Rebuild(map);
  }

  TLcfMap file{1};
};

TEST_F(GameStateTest, ItsInterpreterRunsOverItsOwnStateWithNothingInstalled) {
  ASSERT_FALSE(GameStateInstalled());
  TLcfgSaveData game;
  Enter(game, file);
  EXPECT_EQ(game.events.ItemById(1).PageId(), 1);

  game.scripter.StartList(0, Script({{10210, 0, "", {1, 1, 1, 0}},      // switch 1 on
                                     {10220, 0, "", {0, 3, 0, 1, 0, 7}},  // variable 3 += 7
                                     {0}}));
  game.scripter.RunFrame();
  EXPECT_FALSE(game.scripter.IsRunning());
  EXPECT_TRUE(game.system.GetSwitch(1));
  EXPECT_EQ(game.system.GetVariable(3), 7);
  EXPECT_EQ(game.events.ItemById(1).PageId(), 2) << "the switch command made the event choose again";
  EXPECT_EQ(game.map.Character(0), &game.events.ItemById(1));
  EXPECT_EQ(game.events.ItemById(1).map, &game.map);
  EXPECT_EQ(game.map.PartyCharacter(), &game.party);
  EXPECT_EQ(game.map.VehicleCharacter(3), &game.airship);
}

TEST_F(GameStateTest, TwoGameStatesShareNothing) {
  TLcfgSaveData first, second;
  TLcfMap otherFile{1};
  otherFile.Assign(file);
  Enter(first, file);
  Enter(second, otherFile);
  first.scripter.StartList(0, Script({{10210, 0, "", {1, 1, 1, 0}}, {0}}));
  first.scripter.RunFrame();
  EXPECT_TRUE(first.system.GetSwitch(1));
  EXPECT_FALSE(second.system.GetSwitch(1));
  EXPECT_EQ(first.events.ItemById(1).PageId(), 2);
  EXPECT_EQ(second.events.ItemById(1).PageId(), 1);
  first.partyInfo.GainGold(50);
  EXPECT_EQ(second.partyInfo.gold, 0);
  EXPECT_EQ(first.party.partyInfo, &first.partyInfo);
  EXPECT_EQ(second.party.partyInfo, &second.partyInfo);
}

}  // namespace
}  // namespace qav::test
