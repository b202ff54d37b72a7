// Item and skill effects of the menu on single actors.
#include "tests/scenes/MenuFixture.h"

#include "player/scenes/MenuEffects.h"

namespace qav::test {
namespace {

TEST_F(MenuTest, MedicineForTheKnockedOutOnlyRevivesAndHeals) {
  party->AddMember(1);
  party->AddMember(2);
  TLcfItemItem& revive = Item(1);
  revive.knockedOutOnly = true;
  revive.hpPercent = 50;
  revive.hpPoints = 0;
  revive.stateCount = 1;
  revive.states = {1};
  party->GainItem(1, 1);
  // The result tells whether the medicine did anything, and knockedOutOnly rules out a living
  // actor.
  EXPECT_FALSE(MedicineOnActor(revive, Actor(1)));  // alive: nothing to do
  Actor(2).hp = 0;
  Actor(2).AddState(1);
  EXPECT_TRUE(MedicineOnActor(revive, Actor(2)));
  EXPECT_FALSE(Actor(2).HasState(1));
  EXPECT_EQ(Actor(2).hp, 50);  // 1 from the revival and 49 more
}

TEST_F(MenuTest, BooksTeachOnlyWhatIsNotKnownAndSkillsReviveOnce) {
  party->AddMember(1);
  party->GainItem(4, 1);
  EXPECT_TRUE(BookOnActor(Item(4), Actor(1)));
  EXPECT_TRUE(Actor(1).KnowsSkill(2));
  // Skill 2 is known from the first call, so the same book now reports no effect.
  EXPECT_FALSE(BookOnActor(Item(4), Actor(1)));

  TLcfSkillItem& raise = Skill(1);
  // With affectHP off, the HP gained below comes from the revival alone; zero variance makes it
  // exact.
  raise.affectHP = false;
  raise.power = 30;
  raise.variance = 0;
  raise.magicalRate = 0;
  raise.stateCount = 1;
  raise.states = {1};
  party->AddMember(2);
  Actor(2).hp = 0;
  Actor(2).AddState(1);
  EXPECT_TRUE(SkillInMenu(Actor(1), raise, Actor(2)));
  EXPECT_EQ(Actor(2).hp, 30);  // 1 + 30 x 100 / 100 - 1
}

TEST_F(MenuTest, TheMenuWordsFollowTheGamesCodePage) {
  EXPECT_EQ(MenuWord(TMenuWord::Confirm), "\xBD\x54\xA9\x77");  // Big5 as the program holds it
  // The same word is expected in other bytes once the glyph source has code page 932, so the code
  // page is looked up at each call, not fixed at start.
  Ui().Graphic.reset();
  Ui().Glyphs = platform::OpenGlyphSource(932);
  EXPECT_EQ(MenuWord(TMenuWord::Confirm), "\x8A\x6D\x92\xE8");  // Shift-JIS
  EXPECT_EQ(MenuWord(TMenuWord::FrontRow), "\x91\x4F\x89\x71");
}

// The result is a place in the party counted from 0, not an actor id. Actors 2 and 3 tie at level
// 5 and the earlier one wins, giving 1; with actor 2 knocked out it is 2, which is actor 3.
TEST_F(MenuTest, ItemSkillUserIsTheHighestLevelMemberWhoCanAct) {
  for (int id : {1, 2, 3}) party->AddMember(id);
  Actor(2).level = 5;
  Actor(3).level = 5;
  EXPECT_EQ(ItemSkillUser(*party, Item(1)), 1);
  Actor(2).hp = 0;
  Actor(2).AddState(1);
  EXPECT_EQ(ItemSkillUser(*party, Item(1)), 2);
}

}  // namespace
}  // namespace qav::test
