// The troop's enemies: the action choice by conditions and ratings, targets, setup and transform.
#include "BattleFixture.h"

namespace qav::test {
namespace {

using Enemies = BattleTest;

// Enemy 1's actions: basic actions with the given values and ratings.
void BasicActions(TLcfMonsterItem& e, std::vector<std::pair<int, int>> basicAndRating) {
  // The record already has an action from the fixture, which would otherwise take part in the
  // choice.
  e.actions.Clear();
  for (auto [basic, rating] : basicAndRating) {
    auto& a = e.actions.Append();
    a.kind = 0, a.basic = static_cast<uint8_t>(basic), a.rating = rating;
  }
}

TEST_F(Enemies, RatingsBecomeWeightsWithinNineOfTheBest) {
  // An action weighs its rating less the best one, plus 10, and nothing if that is not positive.
  // Ratings 9, 5 and 1 weigh 10, 6 and 2, in all 18: draws 0 to 9 choose the first, 10 to 15 the
  // second, 16 and 17 the third. With a best of 50, a rating of 40 weighs 0 and drops out.
  struct Case {
    std::vector<int> ratings;
    int sum;
    std::vector<std::pair<int, int>> drawAndChoice;  // draw -> index of the chosen action
  } cases[] = {
      {{9, 5, 1}, 18, {{0, 0}, {9, 0}, {10, 1}, {15, 1}, {16, 2}, {17, 2}}},
      {{10, 1}, 11, {{9, 0}, {10, 1}}},
      {{10, 0}, 10, {{0, 0}, {9, 0}}},
      {{50, 45, 41, 40}, 10 + 5 + 1, {{0, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> acts;
    // The actions are numbered from 2 upwards, so the chosen index can be read back as `basic` -
    // 2.
    for (size_t i = 0; i < c.ratings.size(); ++i) acts.push_back({2 + static_cast<int>(i), c.ratings[i]});
    BasicActions(EnemyRecord(1), acts);
    Start();
    for (auto [draw, choice] : c.drawAndChoice) {
      script.ranges.clear();
      Draws({draw});
      Foe(0).ChooseAutoAction();
      // The range of the draw is the sum of the weights.
      ASSERT_EQ(script.ranges, std::vector<int32_t>{c.sum}) << c.ratings.size();
      EXPECT_EQ(Foe(0).action.kind, kActBasic);
      EXPECT_EQ(Foe(0).action.basic, 2 + choice) << "draw " << draw;
    }
  }
}

TEST_F(Enemies, UnaffordableSkillsLeaveNothingToDoAndTheTurnPasses) {
  Skill(1).spCost = 5;
  // Both enemies get the same skill, whose cost of 5 exceeds the 4 SP they can ever have.
  for (int id : {1, 2}) {
    auto& e = EnemyRecord(id);
    e.maxSP = 4;
    e.actions.Clear();
    auto& a = e.actions.Append();
    a.kind = kActSkill, a.skillId = 1, a.rating = 50;
  }
  Start();
  Foe(0).ChooseAutoAction();
  EXPECT_EQ(Foe(0).action.kind, kActNothing);
  // With no action left to weigh, nothing is drawn.
  EXPECT_TRUE(script.ranges.empty());
  // Its turn comes: it is queued, served and does nothing.
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_TRUE(rules->actionList.empty());
  EXPECT_EQ(Actor(0).hp, 100);
  EXPECT_EQ(Actor(1).hp, 100);
  EXPECT_EQ(Foe(0).sp, 4);
}

TEST_F(Enemies, EachActionConditionBothWays) {
  // `a` and `b` are inclusive bounds, except for turns (condition 2), where `a` is the interval
  // and `b` the first turn. An interval of 0 means turn `b` alone; every 2 from 1 means 1, 3, 5
  // and so on. HP and SP are compared in percent: 200 of 1000 is 20 and fits 10..20, 220 is 22 and
  // does not.
  struct Case {
    const char* what;
    int condition, a, b;
    std::function<void(BattleTest&)> setup;
    bool holds;
  } cases[] = {
      {"always", 0, 0, 0, [](BattleTest&) {}, true},
      {"switch on", 1, 0, 0, [](BattleTest& t) { t.system->SetSwitch(7, true); }, true},
      {"switch off", 1, 0, 0, [](BattleTest&) {}, false},
      {"turn 3 of every 0 from 3", 2, 0, 3, [](BattleTest& t) { t.party->turns = 3; }, true},
      {"turn 4 of every 0 from 3", 2, 0, 3, [](BattleTest& t) { t.party->turns = 4; }, false},
      {"every 2 from 1, turn 5", 2, 2, 1, [](BattleTest& t) { t.party->turns = 5; }, true},
      {"two living enemies in 2..3", 3, 2, 3, [](BattleTest&) {}, true},
      {"one living enemy in 2..3", 3, 2, 3, [](BattleTest& t) { t.Foe(1).hp = 0; }, false},
      {"HP 200 of 1000 in 10..20", 4, 10, 20, [](BattleTest& t) { t.Foe(0).hp = 200; }, true},
      {"HP 220 of 1000 in 10..20", 4, 10, 20, [](BattleTest& t) { t.Foe(0).hp = 220; }, false},
      {"SP 5 of 10 in 50..50", 5, 50, 50, [](BattleTest& t) { t.Foe(0).sp = 5; }, true},
      {"SP 4 of 10 in 50..50", 5, 50, 50, [](BattleTest& t) { t.Foe(0).sp = 4; }, false},
      {"party level 1 in 1..3", 6, 1, 3, [](BattleTest&) {}, true},
      {"party level 1 in 2..3", 6, 2, 3, [](BattleTest&) {}, false},
      {"fresh party exhaustion in 0..0", 7, 0, 0, [](BattleTest&) {}, true},
      {"fresh party exhaustion in 1..100", 7, 1, 100, [](BattleTest&) {}, false},
  };
  for (const Case& c : cases) {
    auto& e = EnemyRecord(1);
    e.maxHP = 1000, e.maxSP = 10;
    e.actions.Clear();
    auto& act = e.actions.Append();
    act.kind = 0, act.basic = kBasicObserve, act.rating = 50;
    act.condition = static_cast<uint8_t>(c.condition), act.conditionA = c.a, act.conditionB = c.b;
    act.conditionSwitch = 7;
    // Switch 7 would stay on from an earlier case, so each case gets a new system. The troop
    // refers to the system and the rules refer to both, so they are rebuilt in this order, and the
    // global battle state must then point to the new rules.
    system = std::make_unique<TLcfgSystem>();
    troop = std::make_unique<TLcfgMonster>(*party, *system, context);
    rules = std::make_unique<TBattleRules>(*party, *troop, *system, context);
    SetBattleState(rules.get());
    Start();
    // The party is kept between the cases, and with it the turn count of the case before.
    party->turns = 0;
    // The setup runs after Start, which would otherwise fill HP and SP up again.
    c.setup(*this);
    Foe(0).ChooseAutoAction();
    // The enemy has this one action, so when the condition fails nothing is chosen and the
    // comparison is false.
    EXPECT_EQ(Foe(0).action.kind == kActBasic && Foe(0).action.basic == kBasicObserve, c.holds) << c.what;
  }
}

TEST_F(Enemies, PercentagesOfAZeroMaximumAreZero) {
  EnemyRecord(1).maxSP = 0;
  Start();
  Foe(0).sp = 0;
  EXPECT_EQ(Foe(0).SpPercent(), 0);
  // The maximum is read from the record at the time of the call, so changing it after Start takes
  // effect. A maximum of 0 gives 0 percent and no division.
  EnemyRecord(1).maxHP = 0;
  EXPECT_EQ(Foe(0).HpPercent(), 0);
}

TEST_F(Enemies, AttackTargetsALivingMemberAndNobodyWhenAllAreDown) {
  Start();
  Actor(0).AddState(1);
  // The first target draw hits the fallen member and is repeated, hence two draws of range 2 after
  // the choice.
  Draws({0, 0, 1});
  Foe(0).ChooseAutoAction();
  EXPECT_EQ(Foe(0).action.targetKind, kTargetAlly);
  EXPECT_EQ(Foe(0).action.targetIndex, 1);
  EXPECT_EQ(script.ranges, (std::vector<int32_t>{10, 2, 2}));
  Actor(1).AddState(1);
  script.ranges.clear();
  Foe(0).ChooseAutoAction();
  EXPECT_EQ(Foe(0).action.targetKind, kTargetNone);
  // When all are down no target is drawn at all, since repeating until a living one turns up would
  // never end.
  EXPECT_EQ(script.ranges, std::vector<int32_t>{10});
}

TEST_F(Enemies, SkillTargetsByScope) {
  // The target kinds are named from the party's side even for an enemy's action: its foe is an
  // "ally", and itself or its troop are "enemy" and "troop".
  struct Case {
    int scope;
    uint8_t kind;
    int index;
  } cases[] = {{0, kTargetAlly, 1}, {1, kTargetParty, 0}, {2, kTargetEnemy, 0}, {4, kTargetTroop, 0}};
  for (const Case& c : cases) {
    Skill(2).scope = static_cast<uint8_t>(c.scope);
    Skill(2).affectHP = true;
    auto& e = EnemyRecord(1);
    e.actions.Clear();
    auto& a = e.actions.Append();
    a.kind = kActSkill, a.skillId = 2;
    a.switchOn = true, a.switchOnId = 4;
    Start();
    Foe(0).hp = 50;  // so that healing itself has an effect
    // The 1 is the target roll that scope 0 needs to pick the second member.
    Draws({0, 1});
    Foe(0).ChooseAutoAction();
    EXPECT_EQ(Foe(0).action.kind, kActSkill) << c.scope;
    EXPECT_EQ(Foe(0).action.targetKind, c.kind) << c.scope;
    EXPECT_EQ(Foe(0).action.targetIndex, c.index) << c.scope;
    // The chosen action carries the id of the switch to turn on, not just the flag.
    EXPECT_EQ(Foe(0).action.switchOn, 4);
  }
}

TEST_F(Enemies, AHealingSkillWithoutAWoundedAllyIsNotChosen) {
  Skill(2).scope = 2;
  Skill(2).affectHP = false;  // changes nothing on an unhurt, stateless self
  auto& e = EnemyRecord(1);
  e.actions.Clear();
  auto& a = e.actions.Append();
  a.kind = kActSkill, a.skillId = 2;
  Start();
  Foe(0).ChooseAutoAction();
  EXPECT_EQ(Foe(0).action.kind, kActNothing);
}

TEST_F(Enemies, TroopSetupPresenceConditionAndGauges) {
  Troop(2, {1, 2, 3});
  DataBase().troops.ById(2).members.ByIndex(2).hidden = true;
  // The asked condition may be replaced by a simpler one, and the gauges follow the one really
  // used: half full normally, empty when the party has the advantage, full when the enemies have
  // it.
  struct Case {
    int condition;
    int autoPlacement;
    int expected;
    int gauge;
  } cases[] = {
      {0, 0, 0, kGaugeMax / 2}, {1, 0, 1, 0}, {2, 0, 2, kGaugeMax},
      {3, 0, 1, 0},           // surround without automatic placement: initiative
      {3, 1, 3, 0}, {4, 1, 4, kGaugeMax},
      {4, 0, 2, kGaugeMax},   // pincer without automatic placement: back attack
  };
  for (const Case& c : cases) {
    DataBase().battle.autoPlacement = c.autoPlacement;
    Start(2, c.condition);
    EXPECT_EQ(rules->condition, c.expected) << c.condition;
    EXPECT_EQ(Foe(0).gauge, c.gauge) << c.condition;
    EXPECT_TRUE(Foe(0).present);
    EXPECT_FALSE(Foe(2).present);
    // A hidden enemy starts with an empty gauge, even where the others start full.
    EXPECT_EQ(Foe(2).gauge, 0);
  }
  // A pincer with only one enemy present runs as a back attack.
  DataBase().battle.autoPlacement = 1;
  DataBase().troops.ById(2).members.ByIndex(1).hidden = true;
  Start(2, 4);
  EXPECT_EQ(rules->condition, 2);
}

// The placed centre keeps the picture inside the 230-pixel play area; a picture taller
// than the area stays between the two bounds in their order.
TEST_F(Enemies, PlacementKeepsThePictureInThePlayAreaEvenWhenTallerThanIt) {
  // The bounds are half the height from the top and 230 less half the height from the bottom: 20
  // and 210 for 40 pixels. For 300 pixels they come out as 150 and 80, and are swapped before the
  // value is limited.
  struct Case {
    int height, y, expected;
  } cases[] = {
      {40, 100, 100}, {40, 5, 20}, {40, 229, 210},     // inside [20, 210]
      {300, 100, 100}, {300, 5, 80}, {300, 229, 150},  // [80, 150] for a 300-pixel picture
  };
  for (const Case& c : cases) {
    // The context supplies the height while the troop is being set up, so it has to be known
    // before Start.
    context.pictureHeight = c.height;
    DataBase().troops.ById(1).members.ByIndex(0).y = c.y;
    Start();
    EXPECT_EQ(Foe(0).currentY, c.expected) << c.height << " " << c.y;
    EXPECT_EQ(Foe(0).homeY, c.expected);
  }
}

TEST_F(Enemies, RandomAppearanceKeepsALaterMemberNineTimesInFifteen) {
  auto& t = DataBase().troops.ById(1);
  t.randomAppearance = true;
  TTroopSetup setup;
  setup.troopId = 1;
  // The later member appears for draws below 9. The two sides of that limit are tried.
  for (auto [draw, present] : {std::pair{8, true}, std::pair{9, false}}) {
    // Draws: the first enemy's motion phase, the second's, then the appearance.
    Draws({0, 0, draw});
    rules->Start(setup, true);
    // The first member gets no appearance draw and is there either way, so the troop is never
    // empty.
    EXPECT_TRUE(Foe(0).present);
    EXPECT_EQ(Foe(1).present, present) << draw;
  }
}

TEST_F(Enemies, TransformKeepsWoundsAndRaisesSp) {
  auto& strong = EnemyRecord(3);
  strong.maxHP = 500, strong.maxSP = 40;
  EnemyRecord(1).maxSP = 10;
  Start();
  Foe(0).hp = 30;
  Foe(0).sp = 2;
  Foe(0).Transform(3);
  EXPECT_EQ(Foe(0).kind, 3);
  EXPECT_EQ(Foe(0).hp, 30);
  // SP rise to the new kind's maximum of 40, while HP keep their value as long as it fits.
  EXPECT_EQ(Foe(0).sp, 40);
  EXPECT_EQ(Foe(0).MaxHp(), 500);
  EXPECT_EQ(Foe(0).flashFrames, 20);
  // A weaker kind cuts HP down to its maximum.
  Foe(0).hp = 400;
  Foe(0).Transform(1);
  // 400 exceeds the first kind's maximum of 100 and is cut to it.
  EXPECT_EQ(Foe(0).hp, 100);
}

TEST_F(Enemies, SlotsFromTheRecord) {
  auto& r = EnemyRecord(1);
  r.criticalHits = true, r.criticalChance = 4, r.missOften = true;
  r.attributeRankCount = 1, r.attributeRanks = {0};
  r.stateRankCount = 1, r.stateRanks = {4};
  r.agility = -5;  // unclamped in the slot
  Start();
  // A critical chance of 4 means one hit in 4.
  EXPECT_DOUBLE_EQ(Foe(0).CriticalChance(), 25.0);
  EXPECT_EQ(Foe(0).HitRate(), 70);
  EXPECT_EQ(Foe(0).AttributeRank(1), 0);
  // Attributes beyond the record's list count as rank 2, states as rank 1.
  EXPECT_EQ(Foe(0).AttributeRank(2), 2);
  EXPECT_EQ(Foe(0).StateRank(1), 4);
  EXPECT_EQ(Foe(0).StateRank(2), 1);
  EXPECT_EQ(Foe(0).BaseAgility(), -5);
  EXPECT_DOUBLE_EQ(Foe(1).CriticalChance(), 0.0);
  // The two enemies come from different records, so SameKind tells the side and not the record: an
  // actor is of another kind.
  EXPECT_TRUE(Foe(0).SameKind(Foe(1)));
  EXPECT_FALSE(Foe(0).SameKind(Actor(0)));
}

TEST_F(Enemies, AverageAgilityOverAllSlotsAndNoneForAnEmptyTroop) {
  EnemyRecord(2).agility = 41;
  DataBase().troops.ById(1).members.ByIndex(1).hidden = true;
  Start();
  // The hidden enemy counts too, and the division drops the half: 61 / 2 = 30.
  EXPECT_EQ(troop->AverageAgility(), (20 + 41) / 2);
  troop->Clear();
  EXPECT_EQ(troop->AverageAgility(), 0);
}

TEST_F(Enemies, FadesAndDrawingValues) {
  Start();
  auto& e = Foe(0);
  e.pictureHeight = 40;
  e.currentY = 100;
  // The key is the lower edge of the picture, 100 + 40 / 2. A burst adds 1000 to it.
  EXPECT_EQ(e.DrawKey(), 120);
  e.burst = kBurstFrames;
  EXPECT_EQ(e.DrawKey(), 1120);
  EXPECT_EQ(e.Opacity(), 240);
  EXPECT_DOUBLE_EQ(e.Scale(), 1.0);
  e.burst = 0;
  e.hp = 0;
  // Without HP an enemy is shown only while its fade is still counting down, one step per troop
  // update.
  EXPECT_FALSE(e.IsShown());
  e.vanish = kVanishFrames;
  EXPECT_TRUE(e.IsShown());
  EXPECT_EQ(e.Opacity(), 252);
  troop->UpdateTroop();
  EXPECT_EQ(e.vanish, kVanishFrames - 1);
}

}  // namespace
}  // namespace qav::test
