// The save counts kept with the party: a save made before the map or the database was
// saved again in the editor keeps the map's events, the running event and the common
// events fresh, and restores everything else.
#include <gtest/gtest.h>

#include "tests/state/SaveFixture.h"

using namespace qav;
using namespace qav::test;

TEST_F(SaveOnMapTest, EventsAndTheRunningEventComeBackOnlyWhileTheMapIsUnchanged) {
  TLcfgSaveData& events = state;
  ASSERT_EQ(events.events.Count(), 1u);
  events.events.ItemById(1).x = 7;
  events.scripter.StartList(1, Waiting());
  party.GainGold(50);
  SaveGame(1);

  events.events.ItemById(1).x = 0;
  events.scripter.Reset();
  ASSERT_TRUE(LoadGame(1));
  EXPECT_EQ(events.events.ItemById(1).x, 7);
  EXPECT_TRUE(events.scripter.IsRunning());

  // The editor saved the map again: party and inventory come back, the map's events and
  // the running event start fresh from the file.
  WriteMap(2);
  ASSERT_TRUE(LoadGame(1));
  EXPECT_EQ(party.gold, 50);
  EXPECT_EQ(state.party.x, 5);
  EXPECT_EQ(events.events.ItemById(1).x, 3);
  EXPECT_FALSE(events.scripter.IsRunning());
  EXPECT_TRUE(state.map.readSavedEvents) << "the next load reads events again";
}

TEST_F(SaveOnMapTest, CommonEventsComeBackOnlyWhileTheDatabaseIsUnchanged) {
  TLcfgSaveData& events = state;
  ASSERT_EQ(events.commonEvents.Count(), 1u);
  events.commonEvents.Item(0).scripter.StartList(0, Waiting());
  SaveGame(1);
  ASSERT_TRUE(LoadGame(1));
  EXPECT_TRUE(events.commonEvents.Item(0).scripter.IsRunning());

  DataBase().system.saveCount += 1;
  ASSERT_TRUE(LoadGame(1));
  EXPECT_FALSE(events.commonEvents.Item(0).scripter.IsRunning());
  EXPECT_EQ(events.events.ItemById(1).x, 3) << "the map itself is unchanged";
}
