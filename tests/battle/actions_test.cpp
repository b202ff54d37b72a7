// Carrying out actions: retargeting, first strike, weapon states, defence and void actions.
#include "BattleFixture.h"

namespace qav::test {
namespace {

using Actions = BattleTest;

TEST_F(Actions, AnAttackOnAFallenMemberTurnsToTheFirstLivingOne) {
  Start();
  Foe(0).action.kind = kActBasic, Foe(0).action.basic = kBasicAttack;
  Foe(0).action.targetKind = kTargetAlly, Foe(0).action.targetIndex = 0;
  Actor(0).AddState(1);
  // The script answers draws strictly in order, so an added or dropped draw in the rules shifts
  // all the values after it.
  Draws({0, 5000, 9999, 5, 0, 9});  // the fallen member's knock-out ticks first
  EXPECT_TRUE(rules->CarryOut(Foe(0)));
  // The new target is written back into the action. The plain hit, attack 60 against defence 20,
  // then takes 25 of the second member's 100 HP.
  EXPECT_EQ(Foe(0).action.targetIndex, 1);
  EXPECT_EQ(Actor(1).hp, 75);
}

TEST_F(Actions, EnemiesSkipTheirTurnsDuringAFirstStrike) {
  Start();
  rules->firstStrike = true;
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  // The sum covers both members, so the check holds whichever of them the enemy would have picked.
  EXPECT_EQ(Actor(0).hp + Actor(1).hp, 200);
  EXPECT_TRUE(rules->firstStrike);
  // An actor's action ends the opening.
  Actor(0).action.kind = kActBasic, Actor(0).action.basic = kBasicDefend;
  // CarryOut is called directly here, without the action list, so the test sets up the actor's
  // action and busy mark by hand.
  Actor(0).busy = 1;
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  EXPECT_FALSE(rules->firstStrike);
  EXPECT_EQ(Actor(0).pose, kPoseDefend);
}

TEST_F(Actions, ADefendingBattlerKeepsDefendingUntilItsNextTurn) {
  auto& e = EnemyRecord(1);
  // Changed before Start() so that the enemy's turn, picked from its record's action list, can be
  // nothing but defence.
  e.actions.ByIndex(0).basic = kBasicDefend;
  Start();
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_TRUE(context.Logged("name 防禦"));
  EXPECT_EQ(Foe(0).action.kind, kActBasic);
  EXPECT_EQ(Foe(0).action.basic, kBasicDefend);
  // 25 halved.
  Draws({5000, 9999, 5, 0, 9});
  rules->ResolveHit(Foe(1), Foe(0));
  // Half of 25 is cut to 12, leaving 88 of 100 HP.
  EXPECT_EQ(Foe(0).hp, 88);
}

TEST_F(Actions, WeaponStatesAreInflictedOrCured) {
  auto& sword = Item(1);
  sword.type = static_cast<uint8_t>(TItemType::Weapon);
  sword.attack = 10, sword.hitRate = 100;
  // The flags are indexed from state 1, so {0, 1} selects state 2.
  sword.stateCount = 2, sword.states = {0, 1}, sword.stateChance = 100;
  auto& r = EnemyRecord(1);
  r.stateRankCount = 2, r.stateRanks = {0, 0};  // rank A: 100 %
  r.maxHP = 1000;
  // The same blow is struck twice: with the effect at 0 it must inflict state 2, with 1 it must
  // remove the state given beforehand.
  for (int reverse : {0, 1}) {
    sword.stateEffect = reverse;
    Start();
    Actor(0).SetEquipmentRaw(0, 1);
    if (reverse) Foe(0).AddState(2);
    Actor(0).action.kind = kActBasic, Actor(0).action.basic = kBasicAttack;
    Actor(0).action.targetKind = kTargetEnemy, Actor(0).action.targetIndex = 0;
    Actor(0).busy = 1;
    Draws({9999, 9999, 0, 0, 9, 99, 0});
    EXPECT_TRUE(rules->CarryOut(Actor(0)));
    // Lost HP proves that the blow landed, so the state check below is not judging a miss.
    EXPECT_LT(Foe(0).hp, 1000);
    EXPECT_EQ(Foe(0).HasState(2), reverse == 0) << reverse;
  }
}

TEST_F(Actions, AnEnemySkillOnAnAllyWithoutEffectPasses) {
  auto& heal = Skill(2);
  heal.scope = 3, heal.affectHP = true, heal.power = 50;
  Start();
  Foe(0).action.kind = kActSkill, Foe(0).action.skill = 2;
  // Target kinds name a fixed side, whoever acts: kTargetEnemy is the troop, so for an enemy this
  // is a comrade.
  Foe(0).action.targetKind = kTargetEnemy, Foe(0).action.targetIndex = 1;
  Foe(1).AddState(1);  // fallen: healing has no effect on it
  EXPECT_TRUE(rules->CarryOut(Foe(0)));
  // Start() cleared the recorded ranges, so an empty list means the skill was dropped before any
  // draw. The action still counts as carried out.
  EXPECT_TRUE(script.ranges.empty());
  EXPECT_FALSE(context.Logged("line K2"));
}

TEST_F(Actions, SwitchesOfAnEnemyActionAreSetAfterIt) {
  auto& act = EnemyRecord(1).actions.ByIndex(0);
  act.basic = kBasicObserve;
  act.switchOn = true, act.switchOnId = 3;
  act.switchOff = true, act.switchOffId = 4;
  Start();
  // Switched on first, so that finding it off afterwards proves the action cleared it.
  system->SetSwitch(4, true);
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_TRUE(system->GetSwitch(3));
  EXPECT_FALSE(system->GetSwitch(4));
  EXPECT_TRUE(context.Logged("name 待機"));
}

TEST_F(Actions, ChargeDoublesTheNextAttackAndChangeRowToggles) {
  Start();
  Foe(0).action.kind = kActBasic, Foe(0).action.basic = kBasicCharge;
  EXPECT_TRUE(rules->CarryOut(Foe(0)));
  EXPECT_TRUE(Foe(0).charged);
  EXPECT_TRUE(context.Logged("name 蓄積能量"));
  Actor(0).action.kind = kActBasic, Actor(0).action.basic = kBasicChangeRow;
  Actor(0).busy = 1;
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  // The row change is checked through requestedRow, where the action leaves the new row.
  EXPECT_EQ(Actor(0).requestedRow, 1);
  EXPECT_EQ(Actor(0).pose, kPoseRow);
}

}  // namespace
}  // namespace qav::test
