// Skills, states, absorption, healing and items in battle.
#include "BattleFixture.h"

namespace qav::test {
namespace {

using Effects = BattleTest;

// Skill 1: power `power` on one enemy, no rates, defence ignored, no variance, HP changed.
void PowerSkill(TLcfSkillItem& s, int power) {
  // With no rates, no variance and defence ignored, the loss equals `power` before attributes and
  // guarding, so the tests can read it straight from the HP.
  s.scope = 0, s.power = power, s.physicalRate = 0, s.magicalRate = 0, s.variance = 0;
  s.ignoreDefense = true, s.affectHP = true, s.hitRate = 100;
}

TEST_F(Effects, AttributeRatesAToE) {
  PowerSkill(Skill(1), 100);
  // The list holds one flag per attribute, so {0, 1} leaves attribute 1 out and its rank of 2
  // below plays no part.
  Skill(1).attributeCount = 2, Skill(1).attributes = {0, 1};  // attribute 2, magical
  EnemyRecord(1).maxHP = 1000;
  // At power 100 each rate in percent is also the HP lost. Rank 4 loses nothing, yet the skill
  // still counts as having worked.
  const int rates[5] = {300, 200, 100, 50, 0};
  for (int rank = 0; rank < 5; ++rank) {
    EnemyRecord(1).attributeRankCount = 2, EnemyRecord(1).attributeRanks = {2, static_cast<uint8_t>(rank)};
    // Start comes after the record is changed and gives the enemy its full 1000 HP again for each
    // rank.
    Start();
    // The first draw is the success roll, the second the release roll.
    Draws({0, 9});
    EXPECT_TRUE(rules->ApplySkill(Actor(0), Skill(1), Foe(0)));
    EXPECT_EQ(1000 - Foe(0).hp, rates[rank]) << "rank " << rank;
  }
}

TEST_F(Effects, ApplyDamageDrawsSuccessAndNegativeAmountsHealOnce) {
  Start();
  Actor(0).hp = 50;
  Draws({0, 0, 9});
  // Healing applied twice would end at 90 instead of 70.
  EXPECT_TRUE(rules->ApplyDamage(Actor(0), -20, 128, 10, 100));
  EXPECT_EQ(Actor(0).hp, 70);
  // A failed success roll does nothing.
  Draws({60});
  // A roll must be below the chance: 60 against 60 fails, 59 would succeed.
  EXPECT_FALSE(rules->ApplyDamage(Actor(0), 20, 128, 10, 60));
  EXPECT_EQ(Actor(0).hp, 70);
  // Damage is capped at 9999.
  EnemyRecord(1).maxHP = 20000;
  // A new start is needed for the enemy to take up the raised maximum. With 20000 HP it outlives
  // the blow, so the cap shows as 10001 HP left.
  Start();
  Draws({0, 9});
  rules->ApplyDamage(Foe(0), 15000, 128, 0, 100);
  EXPECT_EQ(Foe(0).hp, 20000 - 9999);
  EXPECT_EQ(Foe(0).hitBlink, kHitBlinkFrames);
}

TEST_F(Effects, DamageKillsAnEnemyWhichFadesOut) {
  Start();
  Draws({0});
  // 500 against 100 HP stops at 0 instead of going negative, and the same call sets the knock-out
  // state and starts the fade.
  rules->ApplyDamage(Foe(0), 500, 128, 10, 100);
  EXPECT_EQ(Foe(0).hp, 0);
  EXPECT_TRUE(Foe(0).HasState(1));
  EXPECT_EQ(Foe(0).vanish, kVanishFrames);
  EXPECT_TRUE(context.Played(TSystemSound::EnemyDefeated));
  EXPECT_EQ(script.ranges, std::vector<int32_t>{100});  // no release roll for the fallen
}

TEST_F(Effects, DamageReleasesStatesByTheirChance) {
  State(3).hitRecovery = 60;
  // Two rolls must both pass before a state goes. The release roll must be below `release`: 3
  // against 3 keeps the state whatever the second roll is. Then the state's own roll must be below
  // its hitRecovery: 59 against 60 frees the enemy, 60 does not.
  struct Case {
    int release, releaseRoll, stateRoll;
    bool kept;
  } cases[] = {{10, 9, 59, false}, {10, 9, 60, true}, {3, 3, 0, true}, {3, 2, 0, false}};
  for (const Case& c : cases) {
    Start();
    Foe(0).AddState(3);
    Draws({0, c.releaseRoll, c.stateRoll});
    // One point of damage keeps the enemy alive, since a fallen one gets no release roll.
    rules->ApplyDamage(Foe(0), 1, 128, c.release, 100);
    EXPECT_EQ(Foe(0).HasState(3), c.kept) << c.release << " " << c.releaseRoll << " " << c.stateRoll;
  }
}

TEST_F(Effects, StatePriorityOnInflicting) {
  // The state with the highest priority drives out the lower ones, whichever came first: 70 keeps
  // 50 away, and 100 later removes 70.
  State(4).priority = 70;
  State(5).priority = 50;
  State(6).priority = 100;
  Start();
  Actor(0).AddState(4);
  Draws({0});
  // The result tells whether the state is held afterwards, so it is false although the roll of 0
  // passed.
  EXPECT_FALSE(rules->InflictState(Actor(0), 5, 100));  // removed at once by the higher one
  EXPECT_FALSE(Actor(0).HasState(5));
  Draws({0});
  EXPECT_TRUE(rules->InflictState(Actor(0), 6, 100));
  EXPECT_TRUE(Actor(0).HasState(6));
  EXPECT_FALSE(Actor(0).HasState(4));
}

TEST_F(Effects, InflictingByRankAndArmourGuard) {
  // Rank C (the enemies' default beyond the list is B = 80 %): 100 x 80 / 100.
  struct Case {
    int roll;
    bool added;
  } cases[] = {{79, true}, {80, false}};
  for (const Case& c : cases) {
    Start();
    Draws({c.roll});
    EXPECT_EQ(rules->InflictState(Foe(0), 2, 100), c.added) << c.roll;
  }
  // A knock-out by a state kills the enemy.
  Start();
  // Enemies fall back to rank B for states beyond their list, so this is the rate that counts
  // here. At 100 x 100 / 100 the state cannot be resisted.
  State(1).rateB = 100;
  Draws({0});
  EXPECT_TRUE(rules->InflictState(Foe(0), 1, 100));
  EXPECT_EQ(Foe(0).hp, 0);
  EXPECT_EQ(Foe(0).vanish, kVanishFrames);
}

TEST_F(Effects, AbsorbTakesAtMostTheTargetsHp) {
  PowerSkill(Skill(1), 30);
  Skill(1).absorb = true;
  Start();
  Actor(0).hp = 50;
  // The skill could take 30 but the enemy has only 20, so the actor gains 20 and ends at 70.
  Foe(0).hp = 20;
  Draws({0});
  EXPECT_TRUE(rules->ApplySkill(Actor(0), Skill(1), Foe(0)));
  EXPECT_EQ(Foe(0).hp, 0);
  EXPECT_EQ(Actor(0).hp, 70);
  EXPECT_EQ(Foe(0).vanish, kVanishFrames);
  // A defending target halves it.
  Start();
  // The first half left the actor at 70, so its HP is set again before the second.
  Actor(0).hp = 50;
  Foe(0).action.kind = kActBasic, Foe(0).action.basic = kBasicDefend;
  Draws({0});
  rules->ApplySkill(Actor(0), Skill(1), Foe(0));
  // 30 / 2 = 15 moves across: 100 - 15 = 85 for the enemy and 50 + 15 = 65 for the actor.
  EXPECT_EQ(Foe(0).hp, 85);
  EXPECT_EQ(Actor(0).hp, 65);
}

TEST_F(Effects, AbsorbSpMovesSp) {
  Start();
  Actor(0).sp = 10;
  EnemyRecord(1).maxSP = 30;
  Foe(0).sp = 30;
  EXPECT_TRUE(rules->AbsorbSp(Actor(0), Foe(0), 100, 25));
  // All 25 points pass over: 30 - 25 = 5 here and 10 + 25 = 35 for the actor.
  EXPECT_EQ(Foe(0).sp, 5);
  EXPECT_EQ(Actor(0).sp, 35);
}

TEST_F(Effects, ReviveWithHalfTheMaximum) {
  auto& s = Skill(3);
  s.scope = 3, s.power = 50, s.physicalRate = 0, s.magicalRate = 0, s.affectHP = false;
  // State 1 is the knock-out. On a skill for an ally (scope 3) listing it lifts the state instead
  // of inflicting it.
  s.stateCount = 1, s.states = {1};
  Start();
  Actor(1).AddState(1);
  ASSERT_EQ(Actor(1).hp, 0);
  Draws({0});
  EXPECT_TRUE(rules->ApplySkill(Actor(0), s, Actor(1)));
  // The actor comes back from 0 HP with 50 of its 100, although the skill has affectHP off.
  EXPECT_EQ(Actor(1).hp, 50);
}

TEST_F(Effects, AMissedSkillShowsTheMissWord) {
  PowerSkill(Skill(1), 10);
  Skill(1).hitRate = 50;
  // This failure message selects the physical evasion formula, the miss word and the evasion
  // sound.
  Skill(1).failureMessage = 3;
  Start();
  // Physical evasion: S = 100 - (100 - 50 x 100 / 100) = 50 at equal agility.
  Draws({50});
  EXPECT_FALSE(rules->ApplySkill(Actor(0), Skill(1), Foe(0)));
  EXPECT_EQ(Foe(0).popupText, "Miss");
  EXPECT_TRUE(context.Played(TSystemSound::Evasion));
  // 49 is just below the chance of 50, so the skill hits and a release roll follows. The miss
  // above ended after its single draw.
  Draws({49, 9});
  EXPECT_TRUE(rules->ApplySkill(Actor(0), Skill(1), Foe(0)));
  EXPECT_EQ(Foe(0).hp, 90);
}

TEST_F(Effects, ParameterChangesAreLimited) {
  Start();
  Draws({0});
  // Parameter 2 is attack. The 5000 asked for is cut to what the limit still allows, 60 - 30 = 30.
  EXPECT_TRUE(rules->LowerParameter(Foe(0), 2, 100, 5000));
  EXPECT_EQ(Foe(0).attackChange, -30);  // down to half of the base 60
  Draws({0});
  // At the limit nothing can change any more, so the call reports failure even with a passing
  // roll.
  EXPECT_FALSE(rules->LowerParameter(Foe(0), 2, 100, 1));
  Draws({0});
  // Parameter 5 is agility, which may at most double: base 20 plus a change of 20.
  EXPECT_TRUE(rules->RaiseParameter(Actor(0), 5, 100, 5000));
  EXPECT_EQ(Actor(0).agilityChange, 20);  // up to the base
  Draws({0});
  EXPECT_FALSE(rules->LowerParameter(Foe(0), 1, 100, 10));  // no SP to lose
}

TEST_F(Effects, AReflectedSkillHitsTheCastingEnemy) {
  PowerSkill(Skill(2), 40);
  State(3).reflectMagic = true;
  auto& e = EnemyRecord(1);
  e.actions.Clear();
  auto& a = e.actions.Append();
  a.kind = kActSkill, a.skillId = 2;
  Start();
  Actor(0).AddState(3);
  Actor(1).AddState(1);  // the only living target is the reflecting one
  // The draws are the action choice, the target, the success and the release roll.
  Draws({0, 0, 0, 9});
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  EXPECT_EQ(Actor(0).hp, 100);
  // The 40 points land on the caster, 100 - 40 = 60, while the reflecting actor keeps its full HP.
  EXPECT_EQ(Foe(0).hp, 60);
  EXPECT_TRUE(context.Logged("anim 1 1 0"));
  EXPECT_TRUE(context.Logged("anim 1 3 0"));
}

TEST_F(Effects, AnEnemySkillPaysSpAndShowsItsName) {
  PowerSkill(Skill(2), 10);
  Skill(2).spCost = 4;
  auto& e = EnemyRecord(1);
  e.maxSP = 10;
  e.actions.Clear();
  auto& a = e.actions.Append();
  a.kind = kActSkill, a.skillId = 2;
  Start();
  Draws({0, 0, 0, 9});
  rules->QueueEnemyTurn(Foe(0));
  rules->ServeActionList();
  // The enemy starts with its maximum of 10 SP and pays 4.
  EXPECT_EQ(Foe(0).sp, 6);
  EXPECT_EQ(Actor(0).hp, 90);
  EXPECT_TRUE(context.Logged("line K2"));
}

TEST_F(Effects, ASwitchSkillSetsItsSwitch) {
  Skill(4).type = 3, Skill(4).usableInBattle = true, Skill(4).switchId = 9;
  Start();
  Actor(0).action.kind = kActSkill, Actor(0).action.skill = 4;
  // A queued battler is marked busy. CarryOut is called directly here, without the action list, so
  // the test sets the mark itself.
  Actor(0).busy = 1;
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  EXPECT_TRUE(system->GetSwitch(9));
}

TEST_F(Effects, MedicineInBattleHealsAndIsSpent) {
  auto& potion = Item(1);
  potion.type = static_cast<uint8_t>(TItemType::Medicine), potion.hpPoints = 30, potion.usableInBattle = true;
  Start();
  party->GainItem(1, 1);
  Actor(1).hp = 40;
  Actor(0).action = {};
  Actor(0).action.kind = kActItem, Actor(0).action.item = 1;
  // The target index counts party members from 0, so this is Actor(1), not the user.
  Actor(0).action.targetKind = kTargetAlly, Actor(0).action.targetIndex = 1;
  Actor(0).busy = 1;
  Draws({0});
  EXPECT_TRUE(rules->CarryOut(Actor(0)));
  EXPECT_EQ(Actor(1).hp, 70);
  EXPECT_EQ(party->ItemCount(1), 0);
  EXPECT_TRUE(context.Logged("line I1"));
  EXPECT_TRUE(context.Played(TSystemSound::ItemUse));
  EXPECT_EQ(Actor(0).pose, kPoseItem);
  EXPECT_EQ(Actor(0).busy, 0);
  // Used up meanwhile: the actor's action is void and waits for a new command.
  Actor(0).busy = 1;
  // The one potion is gone. The call fails without healing, and still clears the busy mark so that
  // the actor is not stuck.
  EXPECT_FALSE(rules->CarryOut(Actor(0)));
  EXPECT_EQ(Actor(0).busy, 0);
  EXPECT_EQ(Actor(1).hp, 70);
}

TEST_F(Effects, MedicineForTheFallenOnly) {
  auto& feather = Item(2);
  feather.type = static_cast<uint8_t>(TItemType::Medicine), feather.hpPercent = 50, feather.knockedOutOnly = true;
  feather.stateCount = 1, feather.states = {1};
  Start();
  Actor(0).hp = 30;
  // The user comes first and the target last. A living target is left alone by an item meant for
  // the fallen only.
  rules->ApplyMedicine(Actor(1), feather, Actor(0));
  EXPECT_EQ(Actor(0).hp, 30);
  Actor(0).AddState(1);
  Draws({0, 0});
  rules->ApplyMedicine(Actor(1), feather, Actor(0));
  // 50 % of 100 counted from 0. The 30 HP held before the fall do not come back on top.
  EXPECT_EQ(Actor(0).hp, 50);
}

TEST_F(Effects, StateTurnsReleaseAndHurt) {
  auto& poison = State(2);
  poison.hpChange = 0, poison.hpTurnPoints = 5, poison.hpTurnPercent = 10, poison.holdTurns = 99;
  auto& sleep = State(3);
  sleep.holdTurns = 1, sleep.autoRecovery = 50;
  Start();
  Actor(0).AddState(2);
  Actor(0).AddState(3);
  Draws({});
  rules->TickStates(Actor(0));
  EXPECT_EQ(Actor(0).hp, 85);  // 5 + 100 x 10 / 100
  // The turn count starts at 1 and is raised after the release check, so the first tick compares 1
  // with the hold of 1 and makes no roll.
  EXPECT_EQ(Actor(0).StateTurns(3), 2);
  EXPECT_TRUE(script.ranges.empty());  // turns 1 do not exceed hold 1
  // Now 2 exceeds the hold of 1, and 49 is below the recovery chance of 50. Poison, held for 99
  // turns, adds no roll of its own.
  Draws({49});
  rules->TickStates(Actor(0));
  EXPECT_FALSE(Actor(0).HasState(3));
  EXPECT_EQ(script.ranges, std::vector<int32_t>{100});
  // Poison never kills.
  Actor(0).hp = 3;
  rules->TickStates(Actor(0));
  // The tick would take 15 from 3 HP, but the loss stops at 1.
  EXPECT_EQ(Actor(0).hp, 1);
}

}  // namespace
}  // namespace qav::test
