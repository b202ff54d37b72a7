// An actor's attack as strikes: extra strikes, double attacks, a designated command's
// repeat count, the second hand, ranged weapons aiming at every enemy in turn, skills
// used again, and the projectile's flight.
#include "BattleFixture.h"

namespace qav::test {
namespace {

class Strikes : public BattleTest {
public:
  void SetUp() override {
    BattleTest::SetUp();
    auto& commands = DataBase().battle.commands;
    commands.Clear();
    commands.GetOrCreate(1).type = 0;  // attack
    commands.GetOrCreate(2).type = 1;  // skills
    commands.GetOrCreate(3).type = 3;  // defend
    for (int id : {1, 2}) {
      auto& w = Item(id);
      w.type = static_cast<uint8_t>(TItemType::Weapon);
      w.attack = 10, w.hitRate = 100;
      w.battleAnimation = 4 + id;
    }
    for (int e = 1; e <= 3; ++e) EnemyRecord(e).maxHP = 5000;
  }
  // Actor 1 attacks enemy 0 with the command `chosen`.
  void Attack(int chosen = 1) {
    Actor(0).chosenCommand = chosen;
    Actor(0).action.kind = kActBasic, Actor(0).action.basic = kBasicAttack;
    Actor(0).action.targetKind = kTargetEnemy, Actor(0).action.targetIndex = 0;
    Actor(0).busy = 1;
    context.strikes.clear();
    context.strikeTargets.clear();
    EXPECT_TRUE(rules->CarryOut(Actor(0)));
  }
  std::vector<int> Hands() const {
    std::vector<int> hands;
    for (const TStrike& s : context.strikes) hands.push_back(s.hand);
    return hands;
  }
};

TEST_F(Strikes, ExtraStrikesDoubleAttacksAndTheDesignatedRepeatCount) {
  struct Case {
    const char* what;
    int extra;
    bool twice;
    int designated, repeat, chosen;
    size_t strikes;
  } cases[] = {
      {"one plain strike", 0, false, 0, 1, 1, 1},
      {"two extra strikes", 2, false, 0, 1, 1, 3},
      {"two extra strikes, attacking twice", 2, true, 0, 1, 1, 6},
      {"and the designated attack twice over", 2, true, 1, 2, 1, 12},
      {"another command was chosen", 2, true, 1, 2, 3, 6},
      {"a designated defend command does not repeat", 2, true, 3, 2, 3, 6},
      {"a repeat count of 0 still strikes", 0, false, 1, 0, 1, 1},
      {"an automatic choice does not repeat", 0, false, 1, 3, -1, 1},
  };
  for (const Case& c : cases) {
    Item(1).battlerData.GetOrCreate(1).extraStrikes = c.extra;
    Item(1).attackTwice = c.twice;
    Start();
    Actor(0).SetEquipmentRaw(0, 1);
    Actor(0).designatedCommand = c.designated;
    Actor(0).repeatCount = c.repeat;
    Attack(c.chosen);
    EXPECT_EQ(context.strikes.size(), c.strikes) << c.what;
    for (size_t i = 0; i < context.strikes.size(); ++i) EXPECT_EQ(context.strikes[i].number, int(i)) << c.what;
    EXPECT_LT(Foe(0).hp, 5000) << c.what;
  }
}

TEST_F(Strikes, TheSecondHandStrikesAfterTheFirstWithItsOwnAnimation) {
  Item(2).battlerData.GetOrCreate(1).extraStrikes = 1;
  Start();
  Actor(0).twoWeapons = true;
  Actor(0).SetEquipmentRaw(0, 1);
  Actor(0).SetEquipmentRaw(1, 2);
  Attack();
  EXPECT_EQ(Hands(), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(ActorAttackAnimation(Actor(0), 0), 5);
  EXPECT_EQ(ActorAttackAnimation(Actor(0), 1), 6);
  // Slot 0 empty: the second hand alone strikes, with slot 1's animation.
  Actor(0).SetEquipmentRaw(0, 0);
  Attack();
  EXPECT_EQ(Hands(), (std::vector<int>{1, 1}));
  EXPECT_EQ(ActorAttackAnimation(Actor(0), 0), 6);
  // Without two weapons slot 1 never strikes; bare hands use the actor's animation.
  Actor(0).twoWeapons = false;
  Actor(0).SetEquipmentRaw(0, 1);
  Attack();
  EXPECT_EQ(Hands(), (std::vector<int>{0}));
  Actor(0).SetEquipmentRaw(0, 0);
  Actor(0).SetEquipmentRaw(1, 0);
  DataBase().actors.ById(1).unarmedAnimation = 9;
  EXPECT_EQ(ActorAttackAnimation(Actor(0), 0), 9);
}

TEST_F(Strikes, TheAttackEndsWhenNoEnemyIsLeft) {
  Troop(2, {1});
  EnemyRecord(1).maxHP = 1;
  Item(1).battlerData.GetOrCreate(1).extraStrikes = 4;
  Start(2);
  Actor(0).SetEquipmentRaw(0, 1);
  Attack();
  EXPECT_EQ(Foe(0).hp, 0);
  EXPECT_EQ(context.strikes.size(), 1u);
  // A weapon that attacks all stops as well.
  Item(1).attackAll = true;
  Start(2);
  Actor(0).SetEquipmentRaw(0, 1);
  Attack();
  EXPECT_EQ(Actor(0).action.targetKind, kTargetTroop);
  EXPECT_EQ(Foe(0).hp, 0);
  EXPECT_EQ(context.strikes.size(), 1u);
}

TEST_F(Strikes, ARangedWeaponShootsEveryEnemyInTurnPassingTheFallen) {
  Troop(2, {1, 2, 3});
  auto& data = Item(1).battlerData.GetOrCreate(1);
  data.ranged = true, data.extraStrikes = 1, data.projectileSpeed = 1;
  Item(1).projectileTarget = 3;
  Start(2);
  Foe(1).hp = 0;
  Actor(0).SetEquipmentRaw(0, 1);
  Attack();
  // Two strikes per slot round: slots 0, (1 fallen), 2, 0, (1), 2.
  EXPECT_EQ(context.strikeTargets, (std::vector<int>{0, 2, 0, 2}));
  EXPECT_TRUE(context.strikes[0].ranged);
  EXPECT_EQ(context.strikes[0].flight, 80);
}

TEST_F(Strikes, HandSettingsFromTheWeaponAndItsBattlerData) {
  auto& data = Item(1).battlerData.GetOrCreate(1);
  struct Case {
    int speed;
    bool attackAll;
    int mode;
    int flight, kind, usedMode;
  } cases[] = {
      {0, false, 0, 40, kTargetEnemy, 0},
      {2, false, 3, 120, kTargetEnemy, 3},
      {7, false, 0, 40, kTargetEnemy, 0},   // an unknown speed keeps the start value
      {-1, false, 2, 40, kTargetEnemy, 0},  // every enemy at once needs a weapon that attacks all
      {1, true, 2, 80, kTargetTroop, 2},
      {1, true, 9, 80, kTargetTroop, 0},  // an unknown mode aims at the target
  };
  for (const Case& c : cases) {
    data.ranged = true, data.projectileSpeed = c.speed;
    Item(1).attackAll = c.attackAll, Item(1).projectileTarget = c.mode;
    Start();
    Actor(0).SetEquipmentRaw(0, 1);
    Actor(0).action.targetKind = c.attackAll ? kTargetEnemy : kTargetTroop;
    const TStrike s = rules->SelectHand(Actor(0), 0);
    EXPECT_EQ(s.flight, c.flight) << c.speed;
    EXPECT_EQ(s.targetMode, c.usedMode) << c.mode;
    EXPECT_EQ(Actor(0).action.targetKind, c.kind) << c.attackAll;
    EXPECT_EQ(rules->attackingHand, 0);
  }
}

TEST_F(Strikes, ADesignatedSkillCommandCastsRepeatCountTimes) {
  auto& s = Skill(1);
  s.scope = 0, s.power = 10, s.physicalRate = 0, s.magicalRate = 0, s.variance = 0;
  s.ignoreDefense = true, s.affectHP = true, s.hitRate = 100, s.spCost = 5, s.battleAnimation = 7;
  s.usableInBattle = true;
  Start();
  Actor(0).LearnSkill(1);
  Actor(0).designatedCommand = 2, Actor(0).repeatCount = 3, Actor(0).chosenCommand = 2;
  Actor(0).action.kind = kActSkill, Actor(0).action.skill = 1;
  Actor(0).action.targetKind = kTargetEnemy, Actor(0).action.targetIndex = 0;
  Actor(0).busy = 1;
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  EXPECT_EQ(std::count(context.log.begin(), context.log.end(), "anim 7 3 0"), 3);
  EXPECT_EQ(std::count(context.log.begin(), context.log.end(), "line K1"), 1);
  EXPECT_EQ(Actor(0).sp, 35);
  EXPECT_EQ(Foe(0).hp, 4970);
}

TEST_F(Strikes, AProjectileFliesStraightOrOutAndBack) {
  using Point = std::pair<int, int>;
  auto at = [](int x0, int y0, int x1, int y1, int step, int flight, bool returning) {
    int x = 0, y = 0;
    ProjectilePoint(x0, y0, x1, y1, step, flight, returning, x, y);
    return Point{x, y};
  };
  EXPECT_EQ(at(250, 100, 70, 40, 20, 40, false), Point(160, 70));
  EXPECT_EQ(at(250, 100, 70, 40, 40, 40, false), Point(70, 40));
  // Out and back over 40 steps: above the line on the way out, beside the target at
  // half time, next to the actor at the end.
  EXPECT_EQ(at(250, 100, 70, 100, 0, 40, true), Point(250, 100));
  EXPECT_EQ(at(250, 100, 70, 100, 10, 40, true), Point(162, 56));
  EXPECT_EQ(at(250, 100, 70, 100, 20, 40, true), Point(71, 99));
  EXPECT_EQ(at(250, 100, 70, 100, 40, 40, true), Point(249, 101));
  // A target to the right mirrors the path; a flight of 0 never divides.
  EXPECT_EQ(at(70, 100, 250, 100, 20, 40, true).first, 249);
  EXPECT_EQ(at(250, 100, 70, 40, 5, 0, false), Point(70, 40));
}

}  // namespace
}  // namespace qav::test
