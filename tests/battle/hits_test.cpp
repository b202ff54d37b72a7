// A plain attack's hit: the miss chance, evasion, criticals, charge, defence and variance,
// and the order of its random draws.
#include "BattleFixture.h"

namespace qav::test {
namespace {

using Hits = BattleTest;

// Enemy 1 attacks actor 1 once; `hitRoll` is the miss draw, the rest hit without a
// critical, with the middle of the variance, always succeeding and releasing nothing.
struct HitCase {
  const char* what;
  std::function<void(BattleTest&)> setup;
  int hitRoll;
  bool hits;
};

TEST_F(Hits, MissChanceByAgilityRowStatesAndEdges) {
  State(2).restriction = 1;       // sleep: cannot act
  State(3).evadePhysical = true;  // evades every plain attack
  auto fast = [](BattleTest& t) { t.Actor(0).agilityChange = 20; };  // agility 40 against 20
  HitCase cases[] = {
      {"equal agility, h = 10", [](BattleTest&) {}, 999, false},
      {"equal agility, h = 10", [](BattleTest&) {}, 1000, true},
      {"twice as fast, h = 15", fast, 1499, false},
      {"twice as fast, h = 15", fast, 1500, true},
      {"twice as fast in the back row, h = 40", [fast](BattleTest& t) { fast(t), t.Actor(0).row = 1; }, 3999, false},
      {"twice as fast in the back row, h = 40", [fast](BattleTest& t) { fast(t), t.Actor(0).row = 1; }, 4000, true},
      {"back row under a back attack, h = 10", [](BattleTest& t) { t.Actor(0).row = 1, t.rules->condition = 2; }, 1000, true},
      {"front row under a back attack, h = 35", [](BattleTest& t) { t.rules->condition = 2; }, 3499, false},
      {"asleep is never missed", [](BattleTest& t) { t.Actor(0).AddState(2); }, 0, true},
      {"an often-missing enemy, h = 30", [](BattleTest& t) { t.EnemyRecord(1).missOften = true; }, 2999, false},
  };
  for (const HitCase& c : cases) {
    EnemyRecord(1).missOften = false;
    Start();
    c.setup(*this);
    Draws({c.hitRoll, 9999, 5, 0, 9});
    rules->ResolveHit(Foe(0), Actor(0));
    EXPECT_EQ(Actor(0).hp < 100, c.hits) << c.what << " roll " << c.hitRoll;
    EXPECT_EQ(Actor(0).popupIsText, !c.hits) << c.what;
    Actor(0).Clear();
  }
  // An evading target is missed without a draw.
  Start();
  Actor(0).AddState(3);
  rules->ResolveHit(Foe(0), Actor(0));
  EXPECT_TRUE(script.ranges.empty());
  EXPECT_EQ(Actor(0).popupText, "Miss");
  EXPECT_TRUE(context.Played(TSystemSound::Evasion));
}

TEST_F(Hits, DamageWithVarianceAgainstHandComputedValues) {
  struct Case {
    int attack;
    int varianceDraw;
    int loss;
    int varianceRange;
  } cases[] = {
      // 60 / 2 - 20 / 4 = 25; v = 10: 25 + draw - 5.
      {60, 0, 20, 11}, {60, 5, 25, 11}, {60, 10, 30, 11},
      // 210 / 2 - 5 = 100; v = 40: 80 .. 120.
      {210, 0, 80, 41}, {210, 40, 120, 41},
      // 12 / 2 - 5 = 1; v = 1: 0 .. 1 (1 + draw - 0).
      {12, 0, 1, 2}, {12, 1, 2, 2},
  };
  // The target is the second enemy, with HP to spare (an enemy's hit on its own side
  // still rolls for a critical).
  EnemyRecord(2).maxHP = 1000;
  for (const Case& c : cases) {
    EnemyRecord(1).attack = c.attack;
    Start();
    Draws({5000, 9999, c.varianceDraw, 0, 9});
    rules->ResolveHit(Foe(0), Foe(1));
    EXPECT_EQ(1000 - Foe(1).hp, c.loss) << c.attack << " draw " << c.varianceDraw;
    EXPECT_EQ(script.ranges, (std::vector<int32_t>{10000, 10000, c.varianceRange, 100, 10}));
  }
}

TEST_F(Hits, CriticalsChargeAndDefence) {
  auto& r = EnemyRecord(1);
  r.criticalHits = true, r.criticalChance = 4;  // 25 %
  struct Case {
    const char* what;
    int critRoll;
    bool charged, defending, mighty;
    int varianceDraw;
    int loss;
  } cases[] = {
      {"no critical at 2500", 2500, false, false, false, 5, 25},
      {"critical at 2499: 25 x 3", 2499, false, false, false, 15, 75},
      {"charged: 25 x 2", 9999, true, false, false, 10, 50},
      {"charged critical: x 3, not x 6", 0, true, false, false, 15, 75},
      {"defending against a critical: half", 0, false, true, false, 15, 37},
      {"mighty guard against a critical: a quarter", 0, false, true, true, 15, 18},
  };
  for (const Case& c : cases) {
    Start();
    Foe(0).charged = c.charged;
    if (c.defending) Actor(0).action.kind = kActBasic, Actor(0).action.basic = kBasicDefend;
    Actor(0).mightyGuard = c.mighty;
    Draws({5000, c.critRoll, c.varianceDraw, 0, 9});
    context.log.clear();
    rules->ResolveHit(Foe(0), Actor(0));
    EXPECT_EQ(100 - Actor(0).hp, c.loss) << c.what;
    EXPECT_FALSE(Foe(0).charged) << c.what;
    EXPECT_EQ(context.Logged("flash"), c.critRoll < 2500) << c.what;
    Actor(0).hp = 100;
    Actor(0).action.Reset();
  }
  // The troop's own members are never hit critically by each other.
  Start();
  Draws({5000, 0, 5, 0, 9});
  rules->ResolveHit(Foe(0), Foe(1));
  EXPECT_EQ(100 - Foe(1).hp, 25);
}

TEST_F(Hits, ThePlainAttackOfAnEnemyDrawsInThisOrder) {
  Start();
  // Choice (one action of weight 10), target, miss, critical, variance, success, release.
  Draws({0, 1, 5000, 9999, 5, 0, 9});
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_EQ(script.ranges, (std::vector<int32_t>{10, 2, 10000, 10000, 11, 100, 10}));
  EXPECT_EQ(Actor(1).hp, 75);
  EXPECT_TRUE(context.Logged("anim 1 1 1"));
  EXPECT_TRUE(context.Played(TSystemSound::AllyDamaged));
  EXPECT_EQ(Actor(1).pose, kPoseHurt);
  EXPECT_TRUE(rules->actionList.empty());
  EXPECT_EQ(Foe(0).action.kind, kActNothing);
  EXPECT_EQ(party->turns, 1);
  EXPECT_EQ(Foe(0).turnCount, 1);
}

TEST_F(Hits, TheSameDrawsWithASeededGenerator) {
  // Two runs with one seed draw the same ranges in the same order and do the same harm.
  std::vector<int32_t> first;
  int firstHp = 0;
  for (int run = 0; run < 2; ++run) {
    TSeededRandom seeded(42);
    seeded.keepRanges = true;
    context.rng = &seeded;
    Start();
    rules->QueueEnemyTurn(Foe(0));
    rules->ServeActionList();
    int hp = Actor(0).hp + Actor(1).hp;
    if (run == 0) first = seeded.ranges, firstHp = hp;
    if (run == 1) {
      EXPECT_EQ(seeded.ranges, first);
      EXPECT_EQ(hp, firstHp);
    }
    Actor(0).hp = Actor(1).hp = 100;
    context.rng = &script;
  }
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0], 64);  // the motion phases of the two enemies at setup come first
}

TEST_F(Hits, ADoubleAttackHitsTwiceWhileTheTargetLives) {
  EnemyRecord(1).actions.ByIndex(0).basic = kBasicDoubleAttack;
  Start();
  Draws({0, 0, 5000, 9999, 5, 0, 9, 5000, 9999, 5, 0, 9});
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_EQ(Actor(0).hp, 50);
  EXPECT_TRUE(context.Logged("name 連續攻擊"));
}

}  // namespace
}  // namespace qav::test
