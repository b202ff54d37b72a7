// The battler base: state effects on parameters, state priorities, HP and SP changes,
// parameter changes, skill costs, attribute rates and the rows of a plain attack.
#include <gtest/gtest.h>

#include "PartyFixture.h"

namespace qav::test {
namespace {

using Battler = PartyTest;

// A battle state with a chosen condition and no enemies.
struct FixedCondition : TBattleState {
  int condition = 0;
  bool InBattle() const override { return false; }
  int Condition() const override { return condition; }
};

TEST_F(Battler, HalvingAndDoublingStatesOnParameters) {
  // States 2 (halves) and 3 (doubles) affect attack and spirit; base values are 20 + 0.
  for (int id : {2, 3}) {
    State(id).paramEffect = id == 2 ? 0 : 1;
    State(id).affectAttack = State(id).affectSpirit = true;
  }
  State(4).paramEffect = 2;  // "nothing": ends the spirit search
  State(4).affectSpirit = true;
  struct Case {
    std::vector<int> states;
    int attack, spirit;
  } cases[] = {
      {{}, 20, 20}, {{2}, 10, 10}, {{3}, 40, 40}, {{2, 3}, 20, 10}, {{4, 3}, 40, 40}, {{3, 4}, 40, 40},
  };
  for (const auto& c : cases) {
    TLcfgPlayerItem& a = Actor(1);
    a.stateTurns.clear();
    for (int s : c.states) a.SetStateTurns(s, 1);
    EXPECT_EQ(a.Attack(), c.attack) << c.states.size();
    EXPECT_EQ(a.Spirit(), c.spirit) << c.states.size();
  }
  Actor(1).stateTurns.clear();
  Actor(1).SetStateTurns(4, 1);
  EXPECT_EQ(Actor(1).Spirit(), 20);
}

TEST_F(Battler, AddingAStatePurgesStatesTenPrioritiesBelowTheTop) {
  State(2).priority = 100;
  State(3).priority = 90;
  State(4).priority = 91;
  State(5).priority = 50;
  State(6).priority = 70;
  TLcfgPlayerItem& a = Actor(1);
  a.AddState(3);
  a.AddState(4);
  a.AddState(2);
  EXPECT_FALSE(a.HasState(3));
  EXPECT_TRUE(a.HasState(4));
  EXPECT_TRUE(a.HasState(2));
  a.AddState(6);  // priority 70: removed at once by state 2's 100
  EXPECT_FALSE(a.HasState(6));
  EXPECT_EQ(a.TopState(), 2);
  a.SortDisplayStates();
  EXPECT_EQ(a.displayStates, (std::array<int32_t, 5>{2, 4, 0, 0, 0}));
  a.AddState(99);  // beyond the database: ignored
  EXPECT_EQ(a.StateTurns(99), 0);
  TLcfgPlayerItem& b = Actor(2);
  b.AddState(6);
  b.AddState(5);  // priority 50 under a held 70
  EXPECT_TRUE(b.HasState(6));
  EXPECT_FALSE(b.HasState(5));
}

TEST_F(Battler, HpChangesAndTheirPopupNumbers) {
  TLcfgPlayerItem& a = Actor(1);
  ASSERT_EQ(a.hp, 100);
  EXPECT_EQ(a.GainHp(30), 0);
  EXPECT_EQ(a.popupValue, 30);
  EXPECT_EQ(a.popupColour, 9);
  EXPECT_EQ(a.popupTimer, kPopupDelayed);
  EXPECT_EQ(a.LoseHp(9999, false), 99);
  EXPECT_EQ(a.hp, 1);
  EXPECT_EQ(a.popupTimer, kPopupAtOnce);
  EXPECT_EQ(a.popupValue, 9999);
  EXPECT_EQ(a.LoseHp(5, true), 1);
  EXPECT_EQ(a.hp, 0);
  EXPECT_TRUE(a.HasState(1));
  a.popupValue = -1;
  EXPECT_EQ(a.GainHp(50), 0);  // knocked out: neither healed nor shown
  EXPECT_EQ(a.popupValue, -1);
  a.RemoveState(1);
  EXPECT_EQ(a.hp, 1);
  EXPECT_EQ(a.LoseHpNotFatal(50), 0);
  a.hp = 60;
  a.LoseHpShown(100, false);
  EXPECT_EQ(a.hp, 1);
  EXPECT_EQ(a.popupValue, 59);
  a.sp = 0;
  EXPECT_EQ(a.GainSp(1000), 50);
  EXPECT_EQ(a.LoseSp(70), 50);
}

TEST_F(Battler, BattleChangesAreBoundedByTheBaseValue) {
  TLcfgPlayerItem& a = Actor(1);
  DataBase().actors.ById(1).curves[2 * kCurveLevels] = 999;
  EXPECT_EQ(a.ChangeBuff(2, -600), -499);
  EXPECT_EQ(a.attackChange, -499);
  EXPECT_EQ(a.ChangeBuff(2, 5000), 999 + 499);
  EXPECT_EQ(a.ChangeBuff(7, 5), 0);
}

TEST_F(Battler, BuffClampWorksForPositiveAndNegativeBases) {
  TestBattler d;
  EXPECT_EQ(d.ChangeBuff(3, -600), -500);
  d.base = -10;  // bounds 5 and -10, ordered: -10 .. 5
  d.defenseChange = 0;
  EXPECT_EQ(d.ChangeBuff(3, 100), 5);
  EXPECT_EQ(d.ChangeBuff(3, -100), -15);
  EXPECT_EQ(d.defenseChange, -10);
}

TEST_F(Battler, SkillCostsAndTheirHalving) {
  TestBattler d;
  d.sp = 50;
  TLcfSkillItem& fixed = Skill(1);
  fixed.spCost = 5;
  TLcfSkillItem& percent = Skill(2);
  percent.spCostIsPercent = 1;
  percent.spCostPercent = 5;
  EXPECT_EQ(d.SkillCost(fixed, false), 5);
  EXPECT_EQ(d.SkillCost(fixed, true), 3);
  EXPECT_EQ(d.SkillCost(percent, false), 2);
  EXPECT_EQ(d.SkillCost(percent, true), 1);
  InScene(kSceneBattle);
  EXPECT_TRUE(d.CanUseSkill(1));
  d.sp = 4;
  EXPECT_FALSE(d.CanUseSkill(1));
  EXPECT_FALSE(d.CanUseSkill(0));
}

TEST_F(Battler, AttributeRatesCombinePhysicalAndMagical) {
  TestBattler target;
  DataBase().attributes.ById(1).kind = 0;  // physical, rank C: 100 %
  DataBase().attributes.ById(1).rateC = 150;
  DataBase().attributes.ById(2).kind = 1;  // magical
  DataBase().attributes.ById(2).rateC = 50;
  EXPECT_EQ(TLcfgUnitItem::ApplyAttributeRate(100, {}, target), 100);
  EXPECT_EQ(TLcfgUnitItem::ApplyAttributeRate(100, {1}, target), 150);
  EXPECT_EQ(TLcfgUnitItem::ApplyAttributeRate(100, {1, 2}, target), 75);
  DataBase().attributes.ById(2).rateC = -50;  // absorbs: the lower rate alone
  EXPECT_EQ(TLcfgUnitItem::ApplyAttributeRate(100, {1, 2}, target), -50);
}

TEST_F(Battler, RowsChangePlainAttackDamage) {
  FixedCondition battle;
  SetBattleState(&battle);
  TLcfgPlayerItem& attacker = Actor(1);  // attack 20
  TLcfgPlayerItem& target = Actor(2);    // defense 20
  DataBase().actors.ById(1).curves[2 * kCurveLevels] = 100;
  // 100 / 2 - 20 / 4 = 45
  struct Case {
    int condition, attackerRow, targetRow, damage;
  } cases[] = {
      {0, 0, 0, 56},  // front-row attacker: +25 %
      {0, 1, 0, 45},  // back-row attacker: no bonus
      {0, 1, 1, 33},  // against the back row: 75 %
      {2, 1, 0, 42},  // back attack: back row gains, front row takes less
      {3, 0, 0, 42},
  };
  for (const auto& c : cases) {
    battle.condition = c.condition;
    attacker.row = c.attackerRow;
    target.row = c.targetRow;
    EXPECT_EQ(attacker.PhysicalDamage(target), c.damage) << c.condition << c.attackerRow << c.targetRow;
  }
}

}  // namespace
}  // namespace qav::test
