// The battle's frame: gauges, the action list, escape, self-destruct and the endings.
#include "BattleFixture.h"

namespace qav::test {
namespace {

using Flow = BattleTest;

TEST_F(Flow, EscapeChanceAtTheStart) {
  // The chance is 150 less the enemies' average agility in percent of the party's 20, kept within
  // 0 and 100. Agility 19 gives 150 - 95 = 55, 40 gives 150 - 200 and so 0, and 1 gives 145 and so
  // 100.
  struct Case {
    int enemyAgility;
    int chance;
  } cases[] = {{20, 50}, {10, 100}, {40, 0}, {30, 0}, {19, 55}, {21, 45}, {1, 100}};
  for (const Case& c : cases) {
    EnemyRecord(1).agility = EnemyRecord(2).agility = c.enemyAgility;
    // The chance is worked out once, at the start, so the agility must be set before it.
    Start();
    EXPECT_EQ(rules->escapeChance, c.chance) << c.enemyAgility;
  }
  // Round half to even: 20 / 8 x 100 = 250 -> 150 - 250 < 0; 25 / 20 x 100 = 125 exactly.
  EnemyRecord(1).agility = EnemyRecord(2).agility = 25;
  Start();
  EXPECT_EQ(rules->escapeChance, 25);
}

TEST_F(Flow, AnActorsEscapeFailsThenSucceeds) {
  Start();
  rules->escapeChance = 30;
  Actor(0).action.kind = kActBasic, Actor(0).action.basic = kBasicEscape;
  Actor(0).busy = 1;
  // 30 is not below the chance of 30, so the attempt fails and the chance grows by 10 for the next
  // one.
  Draws({30});
  // True means that the action was carried out, not that the escape worked.
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  EXPECT_EQ(rules->escapeChance, 40);
  EXPECT_EQ(Actor(0).action.basic, kBasicStay);
  EXPECT_EQ(Actor(0).pose, kPoseEscapeFailed);
  EXPECT_TRUE(context.Logged("line No escape"));
  EXPECT_EQ(rules->result, -1);
  // The failed attempt turned the action into waiting, so it has to be chosen again.
  Actor(0).action.basic = kBasicEscape;
  Draws({39});
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  EXPECT_EQ(rules->result, kResultEscape);
  EXPECT_TRUE(context.Logged("escaped"));
  // Success also voids the other members' actions.
  EXPECT_EQ(Actor(1).action.kind, kActNothing);
}

TEST_F(Flow, AnEnemyEscapesExceptWhenSurrounded) {
  for (int condition : {0, 3}) {
    // Without automatic placement condition 3 would be turned into initiative, and the surrounded
    // case would never arise.
    DataBase().battle.autoPlacement = 1;
    Start(1, condition);
    Foe(0).action.kind = kActBasic, Foe(0).action.basic = kBasicEscape;
    // The name must come from this pass, not from the one before.
    context.log.clear();
    EXPECT_TRUE(rules->CarryOut(Foe(0)));
    EXPECT_TRUE(context.Logged("name 逃走"));
    EXPECT_EQ(Foe(0).present, condition == 3) << condition;
    // An enemy that gets away leaves `present` at once and only its picture fades. A surrounded
    // one stays and waits instead.
    EXPECT_EQ(Foe(0).vanish, condition == 3 ? 0 : kVanishFrames);
    EXPECT_EQ(Foe(0).action.basic, condition == 3 ? kBasicStay : kBasicEscape);
  }
}

TEST_F(Flow, SelfDestructHurtsEveryLivingMember) {
  Start();
  Actor(1).AddState(1);
  Foe(0).action.kind = kActBasic, Foe(0).action.basic = kBasicSelfDestruct;
  // The fallen member's knock-out ticks (one draw), then 60 - 20 / 2 = 50, v = 20: 50 + draw - 10.
  Draws({0, 0, 0, 9});
  EXPECT_TRUE(rules->CarryOut(Foe(0)));
  // A variance draw of 0 gives 50 + 0 - 10 = 40, so 60 HP are left.
  EXPECT_EQ(Actor(0).hp, 60);
  EXPECT_EQ(Actor(1).hp, 0);
  EXPECT_FALSE(Foe(0).present);
  // The enemy leaves by bursting, which has a frame counter of its own apart from the fade.
  EXPECT_EQ(Foe(0).burst, kBurstFrames);
  EXPECT_TRUE(context.Logged("name 自爆"));
  EXPECT_TRUE(context.Played(TSystemSound::EnemyDefeated));
  // In order: the fallen member's state tick, the variance over 0 to 20, the success and the
  // release roll.
  EXPECT_EQ(script.ranges, (std::vector<int32_t>{100, 21, 100, 10}));
}

TEST_F(Flow, TransformingThroughTheActionList) {
  auto& e = EnemyRecord(1);
  e.actions.Clear();
  auto& a = e.actions.Append();
  a.kind = kActTransform, a.enemyId = 3;
  EnemyRecord(3).maxHP = 300;
  Start();
  Foe(0).hp = 70;
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_EQ(Foe(0).kind, 3);
  // The new kind's maximum of 300 does not heal the wound.
  EXPECT_EQ(Foe(0).hp, 70);
}

TEST_F(Flow, VictoryCountsNeitherEscapedNorBurstEnemies) {
  auto& one = EnemyRecord(1);
  // A drop chance of 100 would show up at once in the rewards if the escaped enemy were counted.
  one.exp = 10, one.gold = 5, one.dropItem = 2, one.dropChance = 100;
  auto& two = EnemyRecord(2);
  two.exp = 7, two.gold = 3, two.dropItem = 3, two.dropChance = 0;
  Start();
  Foe(0).present = false;  // escaped: faded out
  Foe(1).AddState(1);
  // CheckEnding only marks the victory as pending. The rewards and the result come with
  // GrantVictory.
  rules->CheckEnding();
  ASSERT_TRUE(rules->victoryPending);
  Draws({0});  // a drop chance of 0 still drops one time in a hundred
  TVictoryRewards r = rules->GrantVictory();
  EXPECT_EQ(r.experience, 7);
  EXPECT_EQ(r.gold, 3);
  EXPECT_EQ(r.items, std::vector<int32_t>{3});
  // The single draw shows that no drop is rolled for the escaped enemy.
  EXPECT_EQ(script.ranges, std::vector<int32_t>{100});
  // The literals are split after \x01 because the "e" and the "3" that follow are hex digits and
  // would be read as part of the escape.
  EXPECT_EQ(context.messages,
            (std::vector<std::string>{"Won\\|", "7\x01" "exp\\.", "Found\x01" "3G!\\.", "I3 found\\."}));
  EXPECT_EQ(party->gold, 3);
  EXPECT_EQ(party->ItemCount(3), 1);
  EXPECT_EQ(Actor(0).experience, 7);
  EXPECT_EQ(rules->result, kResultVictory);
  // Chance 0 with any other draw drops nothing.
  Start();
  Foe(0).present = false;
  Foe(1).AddState(1);
  Draws({1});
  EXPECT_TRUE(rules->Rewards().items.empty());
}

TEST_F(Flow, NothingActsAfterTheLastEnemyHasFallen) {
  Start();
  rules->QueueEnemyTurn(Foe(0));
  rules->QueueEnemyTurn(Foe(1));
  Foe(0).AddState(1);
  // The fallen enemy's pending action passes without effect.
  Draws({});
  rules->ServeActionList();
  // Each call serves one entry, so the second enemy's action is still waiting.
  EXPECT_EQ(rules->actionList.size(), 1u);
  EXPECT_EQ(Actor(0).hp + Actor(1).hp, 200);
  Foe(1).AddState(1);
  rules->CheckEnding();
  EXPECT_TRUE(rules->victoryPending);
  // A pending victory empties the list, which drops that waiting action.
  EXPECT_TRUE(rules->actionList.empty());
}

TEST_F(Flow, DefeatWhenEveryMemberIsIncapacitated) {
  Start();
  Actor(0).AddState(1);
  rules->CheckEnding();
  EXPECT_FALSE(rules->defeatPending);
  Actor(1).AddState(1);
  rules->CheckEnding();
  EXPECT_TRUE(rules->defeatPending);
  // The defeat is only pending at first: a countdown starts when the last member falls.
  EXPECT_EQ(rules->countdown, kEndingCountdown);
}

TEST_F(Flow, GaugesFillByAgilityAndEnemiesActWhenFull) {
  // Four battlers of agility 20: T = 80; 300000 div (8000 div 21) = 300000 div 380 = 789.
  Start();
  // A normal start fills the gauges halfway, so they are emptied to make one frame's gain
  // readable.
  for (int i = 0; i < 2; ++i) Actor(i).gauge = 0, Foe(i).gauge = 0;
  rules->RunGauges();
  EXPECT_EQ(Actor(0).gauge, 789);
  EXPECT_EQ(Foe(1).gauge, 789);
  // A full actor joins the ready queue once.
  Actor(1).gauge = kGaugeMax;
  rules->RunGauges();
  rules->RunGauges();
  // The queue holds the party index. Two passes over the same full gauge must not enter it twice.
  EXPECT_EQ(rules->ready, std::deque<int>{1});
  EXPECT_EQ(Actor(1).gauge, kGaugeMax);
  // An enemy past the full mark takes its turn; the next one waits for another frame.
  Foe(0).gauge = Foe(1).gauge = kGaugeMax + 1;
  rules->RunGauges();
  EXPECT_EQ(Foe(0).gauge, 0);
  EXPECT_EQ(Foe(0).busy, 1);
  EXPECT_EQ(rules->actionList.size(), 1u);
  // One pass lets a single enemy act. The second keeps its full gauge and so does not lose its
  // turn.
  EXPECT_EQ(Foe(1).gauge, kGaugeMax + 1);
  // While enemies may not act their gauges stop at twice the full mark.
  rules->enemiesMayAct = false;
  for (int i = 0; i < 1000; ++i) rules->RunGauges();
  EXPECT_EQ(Foe(1).gauge, 2 * kGaugeMax);
}

TEST_F(Flow, AnActorsQueuedAttackHitsTheChosenEnemy) {
  Start();
  Actor(0).gauge = kGaugeMax;
  rules->ready = {0};
  auto& a = Actor(0).action;
  a.kind = kActBasic, a.basic = kBasicAttack, a.targetKind = kTargetEnemy, a.targetIndex = 1;
  // Queueing takes the actor out of the ready queue, empties its gauge and marks it busy until the
  // action has been served.
  rules->QueueActorTurn(Actor(0));
  EXPECT_TRUE(rules->ready.empty());
  EXPECT_EQ(Actor(0).gauge, 0);
  EXPECT_EQ(Actor(0).busy, 1);
  // 20 / 2 - 20 / 4 = 5 (a front-row actor's 25 % on top: 6); v = 2: 6 + 1 - 1.
  Draws({5000, 9999, 1, 0, 9});
  rules->ServeActionList();
  // The variance draw of 1 is the middle of 0 to 2, so the full 6 points are lost.
  EXPECT_EQ(Foe(1).hp, 94);
  EXPECT_EQ(Actor(0).busy, 0);
  EXPECT_TRUE(rules->actionList.empty());
}

}  // namespace
}  // namespace qav::test
