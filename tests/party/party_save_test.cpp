// The party's and the actors' saved fields: round trips and the repair of damaged lists.
#include <gtest/gtest.h>

#include "../data/Fixtures.h"
#include "PartyFixture.h"

namespace qav::test {
namespace {

using PartySave = PartyTest;

// Every kind of field gets a value other than its default before saving, so a field that is
// dropped or swapped shows up. Saving the copy again must give the same bytes, which also covers
// fields not compared one by one.
TEST_F(PartySave, PartyRoundTripsThroughItsChunkList) {
  party->AddMember(3);
  party->AddMember(1);
  party->GainItem(7, 4);
  party->GainItem(2, 1);
  Item(7).uses = 3;
  party->UseItemCharge(7);
  party->GainGold(1234);
  party->SetTimer(1, 5);
  party->StartTimer(1, true, true);
  party->CountBattle();
  party->CountVictory();
  party->CountStep();
  Bytes bytes = SaveBytes(*party);

  link.facesLoaded = link.partyChanges = 0;  // counted from the load on
  const int& faces = link.facesLoaded;
  const int& refreshes = link.partyChanges;
  TLcfgPartyInfo copy;
  LoadBytes(copy, bytes);
  EXPECT_EQ(copy.members, party->members);
  ASSERT_EQ(copy.ItemEntryCount(), 2);
  EXPECT_EQ(copy.ItemAt(1), 7);
  EXPECT_EQ(copy.ItemCountAt(1), 4);
  EXPECT_EQ(copy.ItemUsesAt(1), 1);
  EXPECT_EQ(copy.gold, 1234);
  // Five seconds are stored as 5 * 60 + 59 frames.
  EXPECT_EQ(copy.Timer(1).frames, 359);
  EXPECT_TRUE(copy.Timer(1).inBattle);
  EXPECT_EQ(copy.battles, 1);
  EXPECT_EQ(copy.victories, 1);
  EXPECT_EQ(copy.steps, 1);
  // Four faces are loaded although the party has two members, and the party change is reported
  // once for the whole load.
  EXPECT_EQ(faces, 4);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(SaveBytes(copy), bytes);
}

TEST_F(PartySave, DamagedListsAreBoundedAndRepairedOnLoad) {
  // Each record is an id, a length and its data, and a 0 id ends the list. List entries take two
  // bytes, low byte first, while plain numbers are written in groups of seven bits, highest first:
  // 98 B5 00 is 24 * 16384 + 53 * 128 + 0 = 400000.
  const Bytes file = {
      0x01, 0x01, 0x05,                                            // member count 5 ...
      0x02, 0x08, 0x02, 0x00, 0x02, 0x00, 0x09, 0x00, 0x01, 0x00,  // ... but 4 held: 2, 2 again, 9 unknown, 1
      0x0B, 0x01, 0x04,                                            // 4 item entries, only 3 held
      0x0C, 0x06, 0x05, 0x00, 0x02, 0x00, 0x05, 0x00,              // 5, 2, 5 again
      0x0D, 0x03, 0x32, 0x07, 0x3C,                                // counts 50, 7, 60
      0x0E, 0x03, 0x01, 0x00, 0x00,                                // uses
      0x17, 0x03, 0x98, 0xB5, 0x00,                                // timer 1: 400000 frames
      0x00,
  };
  LoadBytes(*party, file);
  // The repeated 2 and the unknown 9 are dropped, and the order of the others is kept.
  EXPECT_EQ(party->members, (std::vector<int32_t>{2, 1}));
  ASSERT_EQ(party->ItemEntryCount(), 2);
  EXPECT_EQ(party->ItemAt(0), 2);
  EXPECT_EQ(party->ItemCountAt(0), 7);
  EXPECT_EQ(party->ItemAt(1), 5);
  // The two entries for item 5 are merged: 50 + 60 is 110, held to 99. The result is also sorted,
  // so item 2 comes first.
  EXPECT_EQ(party->ItemCountAt(1), 99);
  EXPECT_EQ(party->Timer(0).frames, 359999);
}

TEST_F(PartySave, ActorRoundTripsAndRepairsItsLists) {
  TLcfgPlayerItem& a = Actor(2);
  a.SetName("Rena");
  a.level = 7;
  a.experience = 4321;
  a.LearnSkill(3);
  a.LearnSkill(1);
  a.AddState(4);
  a.hp = 33;
  a.row = 1;
  a.ChangeCommand(1, true);
  Bytes bytes = SaveBytes(a);
  TLcfgPlayerItem copy(2);
  LoadBytes(copy, bytes);
  EXPECT_EQ(copy.GetName(), "Rena");
  EXPECT_EQ(copy.level, 7);
  EXPECT_EQ(copy.experience, 4321);
  EXPECT_EQ(copy.skills, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(copy.StateTurns(4), 1);
  EXPECT_EQ(copy.hp, 33);
  EXPECT_EQ(copy.row, 1);
  EXPECT_EQ(copy.Command(0), 1);
  EXPECT_EQ(SaveBytes(copy), bytes);

  // A fresh actor writes its name as the database marker.
  Bytes fresh = SaveBytes(Actor(3));
  // Stops here when the output is too short for the three bytes read next.
  ASSERT_GE(fresh.size(), 3u);
  EXPECT_EQ(fresh[0], 0x01);
  EXPECT_EQ(fresh[1], 0x01);
  EXPECT_EQ(fresh[2], 0x01);

  // The skill list is repaired to known skills, ascending and without repeats. HP is written as BE
  // 40, or 62 * 128 + 64 = 8000, and is cut to the actor's maximum.
  const Bytes damaged = {
      0x1F, 0x01, 0x63,                                // level 99
      0x33, 0x01, 0x09,                                // 9 skills ...
      0x34, 0x08, 0x03, 0x00, 0x01, 0x00, 0x03, 0x00, 0x07, 0x00,  // ... 4 held: 3, 1, 3 again, 7 unknown
      0x47, 0x02, 0xBE, 0x40,                          // HP 8000, above the maximum of 100
      0x00,
  };
  LoadBytes(copy, damaged);
  EXPECT_EQ(copy.skills, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(copy.hp, 100);
}

TEST_F(PartySave, ActorsCatalogGainsMissingActorsOnLoad) {
  Actor(1).level = 5;
  // This catalog holds actor 1 alone, like a save made when the database had fewer actors. Loading
  // fills in 2 to 4 in their new-game state and keeps the saved level of actor 1.
  TLcfgPlayer one;
  one.GetOrCreate(1).level = 5;
  Bytes bytes = SaveBytes(one);
  TLcfgPlayer loaded;
  LoadBytes(loaded, bytes);
  EXPECT_EQ(loaded.Count(), 4u);
  EXPECT_EQ(loaded.Actor(1).level, 5);
  EXPECT_EQ(loaded.Actor(4).level, 1);
  EXPECT_THROW(loaded.Actor(9), Error);
}

}  // namespace
}  // namespace qav::test
