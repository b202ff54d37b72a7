// The party: inventory limits and order, item charges, gold, timers, members,
// averages, exhaustion, item use by scene and the saved fields.
#include <gtest/gtest.h>

#include "PartyFixture.h"

namespace qav::test {
namespace {

using Party = PartyTest;

// The second gain of item 5 would make 110 and stops at 99. Item 0 and a negative gain of an item
// not held add no entry, which leaves 2, 5 and 9.
TEST_F(Party, InventoryCapsCountsAndKeepsItemsAscending) {
  party->GainItem(5, 50);
  party->GainItem(5, 60);
  EXPECT_EQ(party->ItemCount(5), 99);
  party->GainItem(2, 1);
  party->GainItem(9, 200);
  party->GainItem(0, 3);
  party->GainItem(3, -1);
  ASSERT_EQ(party->ItemEntryCount(), 3);
  EXPECT_EQ(party->ItemAt(0), 2);
  EXPECT_EQ(party->ItemAt(1), 5);
  EXPECT_EQ(party->ItemAt(2), 9);
  EXPECT_EQ(party->ItemCount(9), 99);
  // Losing the last copy removes the entry, so item 9 moves up from index 2 to 1.
  party->LoseItem(5, 99);
  party->LoseItem(7, 1);  // not held: nothing
  EXPECT_EQ(party->ItemEntryCount(), 2);
  EXPECT_EQ(party->ItemAt(1), 9);
}

TEST_F(Party, MultiUseItemSpendsChargesThenOneItem) {
  Item(4).uses = 3;
  Item(4).type = static_cast<uint8_t>(TItemType::Medicine);
  party->GainItem(4, 2);
  // The uses value counts charges already spent on the current copy. The third one takes a copy
  // out of the bag and sets the count back to 0 for the next.
  for (int i = 0; i < 3; ++i) party->UseItemCharge(4);
  EXPECT_EQ(party->ItemCount(4), 1);
  EXPECT_EQ(party->ItemUsesAt(0), 0);
  party->UseItemCharge(4);
  EXPECT_EQ(party->ItemUsesAt(0), 1);
  party->UseItemCharge(4);
  party->UseItemCharge(4);
  EXPECT_EQ(party->ItemCount(4), 0);
  // A copy gained after the last one was used up starts with no spent charges.
  party->GainItem(4, 1);
  EXPECT_EQ(party->ItemUsesAt(0), 0);
  Item(6).uses = 0;  // unlimited
  party->GainItem(6, 1);
  party->UseItemCharge(6);
  EXPECT_EQ(party->ItemCount(6), 1);
}

TEST_F(Party, GoldStaysWithinItsRange) {
  party->GainGold(999990);
  party->GainGold(100);
  EXPECT_EQ(party->gold, 999999);
  // The gold is already at its limit, so adding this without a bound would overflow a 32-bit sum.
  party->GainGold(INT32_MAX);
  EXPECT_EQ(party->gold, 999999);
  party->LoseGold(INT32_MAX);
  EXPECT_EQ(party->gold, 0);
}

// A timer set to s seconds holds s * 60 + 59 frames: 10 gives 659, and the largest setting is 5999
// seconds, or 359999. The 600th update reaches frame 59, where no whole second is left; the timer
// then stops and hides, and the last recheck is made.
TEST_F(Party, TimerCountsFramesRechecksEachSecondAndStops) {
  link.rechecks = 0;
  const int& rechecks = link.rechecks;
  party->SetTimer(0, 10);
  EXPECT_EQ(party->Timer(0).frames, 659);
  party->SetTimer(1, INT32_MAX);
  EXPECT_EQ(party->Timer(1).frames, 359999);
  party->StartTimer(0, true, false);
  for (int i = 0; i < 599; ++i) party->UpdateTimers();
  EXPECT_EQ(party->Timer(0).frames, 60);
  EXPECT_EQ(rechecks, 9);  // at 599, 539, ..., 119
  EXPECT_TRUE(party->Timer(0).running);
  party->UpdateTimers();
  EXPECT_EQ(party->Timer(0).frames, 59);
  EXPECT_EQ(rechecks, 10);
  EXPECT_FALSE(party->Timer(0).running);
  EXPECT_FALSE(party->Timer(0).visible);
  EXPECT_FALSE(party->Timer(1).running);  // timer 2 was never started
  EXPECT_EQ(party->Timer(1).frames, 359999);
}

TEST_F(Party, MembersAreAtMostFourAndNeverTwice) {
  party->AddMember(9);  // not in the database
  party->AddMember(1);
  party->AddMember(1);
  party->AddMember(2);
  party->AddMember(3);
  party->AddMember(4);
  // Actor 5 now exists, so it can only be turned away because the party is full.
  DataBase().actors.GetOrCreate(5);
  actors->ResetAll();
  party->AddMember(5);
  EXPECT_EQ(party->MemberCount(), 4);
  EXPECT_EQ(party->MemberId(0), 1);
  party->RemoveMember(2);
  ASSERT_EQ(party->MemberCount(), 3);
  EXPECT_EQ(party->MemberId(1), 3);
  EXPECT_EQ(party->Member(7), nullptr);
}

TEST_F(Party, NewGameTakesTheDatabasePartySkippingUnknownActors) {
  auto& sys = DataBase().system;
  // The ids are stored as two bytes each, low byte first: 2, 9 and 1. Actor 9 is not in the
  // database and leaves no gap.
  sys.party = {2, 0, 9, 0, 1, 0};
  sys.partySize = 3;
  party->GainGold(10);
  party->Clear();
  ASSERT_EQ(party->MemberCount(), 2);
  EXPECT_EQ(party->MemberId(0), 2);
  EXPECT_EQ(party->MemberId(1), 1);
  EXPECT_EQ(party->gold, 0);
}

TEST_F(Party, AveragesAndExhaustion) {
  EXPECT_EQ(party->AverageAgility(), 1);
  EXPECT_EQ(party->AverageLevel(), 1);
  EXPECT_EQ(party->Exhaustion(), 0);
  party->AddMember(0 + 1);  // agility 11
  party->AddMember(0 + 2);  // agility 12
  // Averages drop the fraction: (11 + 12) / 2 gives 11, and 10 with 11 gives 10 below.
  EXPECT_EQ(party->AverageAgility(), 11);
  DataBase().actors.ById(1).curves[5 * kCurveLevels] = 10;
  DataBase().actors.ById(2).curves[5 * kCurveLevels] = 11;
  EXPECT_EQ(party->AverageAgility(), 10);
  EXPECT_EQ(party->Exhaustion(), 0);
  Actor(1).hp = 0;
  Actor(2).hp = 0;
  // HP counts for two thirds and SP for the rest. With all HP gone and SP full, that is 66.7,
  // rounded to 67.
  EXPECT_EQ(party->Exhaustion(), 67);
  Actor(1).hp = 5000;  // above the maximum (an old save): counted as full
  Actor(2).hp = 100;
  EXPECT_EQ(party->Exhaustion(), 0);
}

TEST_F(Party, ItemUsableNowDependsOnTheScene) {
  Item(1).type = static_cast<uint8_t>(TItemType::Medicine);
  Item(2).type = static_cast<uint8_t>(TItemType::Medicine);
  Item(2).fieldOnly = true;
  Item(3).type = static_cast<uint8_t>(TItemType::Switch);  // field yes, battle no
  Item(4).type = static_cast<uint8_t>(TItemType::Special);
  Item(4).skillId = 1;  // teleport
  Skill(1).type = 1;
  Item(5).type = static_cast<uint8_t>(TItemType::Weapon);
  Item(5).usableAsSkill = true;
  Item(5).skillId = 2;  // aimed at enemies
  Item(6).type = static_cast<uint8_t>(TItemType::Common);
  Item(7).type = static_cast<uint8_t>(TItemType::Special);
  Item(7).skillId = 3;
  Skill(3).scope = 3;
  Skill(3).affectHP = true;
  party->AddMember(1);
  // A reference, so the change to 1 further down reaches the link as well. Teleport item 4 is
  // usable with two targets and refused with one.
  int& targets = link.teleportTargets;
  targets = 2;
  struct Case {
    int scene, item;
    bool usable;
  } cases[] = {
      {kSceneMenu, 0, false},   {kSceneMenu, 1, true},    {kSceneMenu, 2, true},   {kSceneMenu, 3, true},
      {kSceneMenu, 4, true},    {kSceneMenu, 5, false},   {kSceneMenu, 6, false},  {kSceneMenu, 7, true},
      {kSceneBattle, 1, true},  {kSceneBattle, 2, false}, {kSceneBattle, 3, false}, {kSceneBattle, 4, false},
      {kSceneBattle, 5, true},  {kSceneBattle, 7, true},  {kSceneField, 1, false}, {kSceneBattle, 6, false},
  };
  for (const auto& c : cases) {
    InScene(c.scene);
    EXPECT_EQ(party->ItemUsableNow(c.item), c.usable) << "scene " << c.scene << " item " << c.item;
  }
  InScene(kSceneMenu);
  targets = 1;
  EXPECT_FALSE(party->ItemUsableNow(4));
  Actor(1).AddState(2);
  // The member already has the state, and the restriction takes effect through the database
  // record. Item 7 works through a skill, so it needs a member able to act.
  State(2).restriction = 1;  // the only member cannot act
  EXPECT_FALSE(party->ItemUsableNow(7));
}

}  // namespace
}  // namespace qav::test
