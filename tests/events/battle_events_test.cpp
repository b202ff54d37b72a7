// Battle event pages and battle commands: which page starts at which moment, and what the
// battle commands do to the troop, the party and the battle.
#include <gtest/gtest.h>

#include "player/data/LD_Animation.h"
#include "player/data/LD_MonGroup.h"
#include "player/events/LGD_BattleScripter.h"
#include "tests/battle/BattleFixture.h"
#include "tests/events/ScriptBuilder.h"

namespace qav::test {
namespace {

// The running battle as the commands see it, recording what they ask of the scene.
class RecordingBattle : public TBattleHost {
public:
  explicit RecordingBattle(TBattleRules& rules) : rules_(rules) {}
  TLcfgUnitItem* Enemy(int32_t index) override { return rules_.Enemy(index); }
  TBattleRules* Rules() override { return &rules_; }
  void EndBattle(int result) override { ended.push_back(result); }
  void ChangeBackdrop(const std::string& name) override { backdrop = name; }
  void StartPartyAnimation(int32_t animation, int32_t target) override {
    animations.push_back("party " + std::to_string(animation) + " " + std::to_string(target));
  }
  void StartTroopAnimation(int32_t animation, int32_t target) override {
    animations.push_back("troop " + std::to_string(animation) + " " + std::to_string(target));
  }
  TEnteredCommand LastEnteredCommand() override { return last; }
  void DisableEvents() override { ++disabled; }

  std::vector<int> ended;
  std::string backdrop;
  std::vector<std::string> animations;
  TEnteredCommand last;
  int disabled = 0;

private:
  TBattleRules& rules_;
};

class BattleHostOver : public TScripterHost, public THostSource {
public:
  BattleHostOver(TLcfgSystem& system, TBattleRules& rules) : system_(system), battle(rules) { SetBattle(&battle); }
  TLcfgSystem* System() override { return &system_; }
  TScripterHost& Host() override { return *this; }

private:
  TLcfgSystem& system_;

public:
  RecordingBattle battle;
};

class BattleEvents : public BattleTest {
public:
  void SetUp() override {
    BattleTest::SetUp();
    host = std::make_unique<BattleHostOver>(*system, *rules);
    scripter.hostSource = host.get();
    Start();
  }
  // Adds a page to troop 1 with `flags` set by `fill`, its list a single comment.
  TLcfBattleEventPageItem& Page(uint16_t flags) {
    TLcfBattleEventPageItem& page = DataBase().troops.ById(1).pages.Append();
    page.trigger.flags = flags;
    page.commands = Comments(1);
    return page;
  }
  // Runs `list` as a page until it ends or waits (a few frames at most).
  void Run(TLcfEventScriptList list) {
    scripter.Reset();
    scripter.PushCall(list, 0);
    for (int i = 0; i < 10 && scripter.IsRunning() && !scripter.IsWaiting(); ++i) scripter.RunBattle();
  }

  std::unique_ptr<BattleHostOver> host;
  TLcfgBattleScripter scripter;
};

TEST_F(BattleEvents, PagesStartAtTheMomentsTheirConditionsBelongTo) {
  DataBase().troops.ById(1).pages.Clear();
  Page(kTriggerSwitchA).trigger.switchA = 3;
  system->SetSwitch(3, true);
  TLcfgUnitItem* actor = &Actor(0);
  EXPECT_FALSE(scripter.CheckPages(1, kPagesBeforeAction, actor)) << "a switch is asked about after actions";
  EXPECT_TRUE(scripter.CheckPages(1, kPagesAfterAction, actor));
  scripter.Reset();
  EXPECT_TRUE(scripter.CheckPages(1, kPagesAtBattleStart, nullptr));

  // A page that ran waits for the next queued turn, even when its conditions still hold.
  EXPECT_FALSE(scripter.CheckPages(1, kPagesAfterAction, actor));
  scripter.ClearPageFlags();
  EXPECT_TRUE(scripter.CheckPages(1, kPagesAfterAction, actor));

  // An enemy's HP needs a battler: never at battle start.
  DataBase().troops.ById(1).pages.Clear();
  TLcfBattleEventPageItem& hp = Page(kTriggerEnemyHP);
  hp.trigger.enemyIndex = 0, hp.trigger.enemyHPLow = 0, hp.trigger.enemyHPHigh = 50;
  Foe(0).hp = 40;
  scripter.Reset();
  EXPECT_FALSE(scripter.CheckPages(1, kPagesAtBattleStart, nullptr));
  EXPECT_TRUE(scripter.CheckPages(1, kPagesAfterAction, &Foe(1)));
  Foe(0).hp = 60;
  scripter.Reset();
  EXPECT_FALSE(scripter.CheckPages(1, kPagesAfterAction, &Foe(1)));

  // A chosen command is asked about before the action, of the actor that acts.
  DataBase().troops.ById(1).pages.Clear();
  TLcfBattleEventPageItem& command = Page(kTriggerCommand);
  command.trigger.commandActorId = Actor(0).ID, command.trigger.commandId = 4;
  Actor(0).chosenCommand = 4;
  scripter.Reset();
  EXPECT_FALSE(scripter.CheckPages(1, kPagesBeforeAction, &Actor(1)));
  EXPECT_TRUE(scripter.CheckPages(1, kPagesBeforeAction, &Actor(0)));
}

TEST_F(BattleEvents, EnemyHpChangesByAmountVariableOrShareAndTheDefeatStartsTheVanish) {
  struct Case {
    int hpBefore, selector, value, hpAfter, vanish;
  } cases[] = {
      {7, 2, 50, 4, 0},    // half of 7 is 3
      {7, 2, 1, 6, 0},     // at least 1
      {7, 0, 10, 0, 36},   // the defeat fades the enemy out
      {0, 0, 10, 0, 0},    // already down: nothing more
      {7, 9, 10, 7, 0},    // an unknown selector changes nothing
  };
  for (const Case& c : cases) {
    Foe(0).hp = c.hpBefore;
    Foe(0).vanish = 0;
    Run(Script({{13110, 0, "", {0, 1, c.selector, c.value, 1}}, {0}}));
    EXPECT_EQ(Foe(0).hp, c.hpAfter) << c.hpBefore << " " << c.selector << " " << c.value;
    EXPECT_EQ(Foe(0).vanish, c.vanish) << c.hpBefore << " " << c.selector << " " << c.value;
    Foe(0).hp = 100;  // keeps the troop alive for the next run
  }
}

TEST_F(BattleEvents, AnAnimationOnAnActorOutsideThePartyShowsNothingAndDoesNotWait) {
  TLcfAnimationItem& animation = DataBase().animations.GetOrCreate(5);
  animation.frames.Clear();
  for (int i = 0; i < 6; ++i) animation.frames.Append();
  scripter.Reset();
  scripter.PushCall(Script({{13260, 0, "", {5, 4, 1, 1, 0}}, {0}}), 0);
  scripter.RunBattle();
  EXPECT_TRUE(host->battle.animations.empty());
  EXPECT_FALSE(scripter.IsWaiting());

  scripter.Reset();
  scripter.PushCall(Script({{13260, 0, "", {5, Actor(1).ID, 1, 1, 0}}, {13260, 0, "", {5, -1, 0}}, {0}}), 0);
  scripter.RunBattle();
  EXPECT_EQ(host->battle.animations, (std::vector<std::string>{"party 5 1"}));
  EXPECT_EQ(scripter.waitCount, 11) << "twice the animation's frames, less the one counted in the same frame";
  for (int i = 0; i < 13; ++i) scripter.RunBattle();
  EXPECT_EQ(host->battle.animations.back(), "troop 5 -1") << "a line of 3 parameters aims at enemies";
}

TEST_F(BattleEvents, APageCarriesOutNothingOnceNoEnemyIsAlive) {
  for (size_t i = 0; i < troop->Count(); ++i) Foe(static_cast<int>(i)).hp = 0;
  Run(Script({{13410}, {0}}));
  EXPECT_TRUE(host->battle.ended.empty());
  EXPECT_TRUE(scripter.IsRunning());

  Foe(1).hp = 5;
  Run(Script({{13410}, {0}}));
  EXPECT_EQ(host->battle.ended, (std::vector<int>{3}));
}

TEST_F(BattleEvents, FleeingFollowsTheBattleCondition) {
  struct Case {
    int condition;
    std::vector<int32_t> params;
    bool foe0Gone, foe1Gone;
  } cases[] = {
      {3, {2, 0, 0}, false, false},  // one enemy never flees a surround, whatever p2
      {0, {2, 1}, false, true},
      {3, {1, 0, 1}, false, false},  // refused in a surround when p2 is set
      {3, {1, 0}, true, true},
      {0, {1, 0, 1}, true, true},
  };
  for (const Case& c : cases) {
    Start(1, c.condition);
    rules->condition = c.condition;
    Run(Script({{1006, 0, "", c.params}, {0}}));
    EXPECT_EQ(!Foe(0).present, c.foe0Gone) << c.condition << " " << c.params[0];
    EXPECT_EQ(!Foe(1).present, c.foe1Gone) << c.condition << " " << c.params[0];
    if (c.foe0Gone) {
      EXPECT_EQ(Foe(0).vanish, 36);
    }
  }

  Start();
  Run(Script({{1006, 0, "", {0}}, {0}}));
  EXPECT_EQ(rules->result, kResultEscape) << "the party's escape always succeeds";
  EXPECT_FALSE(rules->enemiesMayAct);

  Start();
  rules->escapeAllowed = false;
  Run(Script({{1006, 0, "", {0}}, {0}}));
  EXPECT_EQ(rules->result, -1) << "a battle without escape refuses it";
}

TEST_F(BattleEvents, BattleBranchesTestTheBattleAndTheLastCommand) {
  system->SetSwitch(2, true);
  Foe(0).hp = 100;
  // Condition true: the branch body runs (abort), the else body (backdrop) is skipped.
  auto branch = [&](std::vector<int32_t> params) {
    host->battle.ended.clear();
    host->battle.backdrop.clear();
    Run(Script({{13310, 0, "", params}, {13410, 1}, {23310, 0}, {13210, 1, "Sky"}, {0}}));
    return host->battle.ended.size() == 1 && host->battle.backdrop.empty();
  };
  EXPECT_TRUE(branch({0, 2, 0}));
  EXPECT_FALSE(branch({0, 2, 1}));
  EXPECT_EQ(host->battle.backdrop, "Sky") << "the else body runs when the condition fails";
  system->SetVariable(4, 9);
  EXPECT_TRUE(branch({1, 4, 0, 9, 0}));
  EXPECT_FALSE(branch({1, 4, 0, 10, 1}));
  EXPECT_TRUE(branch({3, 0}));
  host->battle.last = {Actor(0).ID, 3, 1};
  Actor(0).chosenCommand = 2;
  EXPECT_TRUE(branch({4, 1}));
  EXPECT_FALSE(branch({4, 0}));
  EXPECT_TRUE(branch({5, Actor(0).ID, 2}));
  EXPECT_FALSE(branch({5, Actor(0).ID, 3}));
  EXPECT_FALSE(branch({9}));
}

TEST_F(BattleEvents, AnActorsDesignatedCommandAndRepeatCount) {
  Run(Script({{1007, 0, "", {2, 7, 3}}, {1007, 0, "", {99, 7, 3}}, {0}}));
  EXPECT_EQ(actors->Actor(2).designatedCommand, 7);
  EXPECT_EQ(actors->Actor(2).repeatCount, 3);
}

}  // namespace
}  // namespace qav::test
