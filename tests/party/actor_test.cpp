// Actors: new-game state, experience curves and levels, level-up messages, names,
// equipment rules, class change, battle commands and the automatic action.
#include <gtest/gtest.h>

#include "player/core/Paths.h"
#include "player/core/Random.h"
#include "PartyFixture.h"

namespace qav::test {
namespace {

using Actors = PartyTest;

// ResetAll copies the database record into the actor, so the record, the items and the learning
// list are all filled in before it runs. The starting equipment puts weapon 3 in slot 0 and armour
// 2 in slot 1; only the piece that fits its slot survives.
TEST_F(Actors, NewGameTakesLevelSkillsAndEquipmentFromTheDatabase) {
  auto& db = DataBase().actors.ById(2);
  db.initialLevel = 5;
  db.initialEquipment = {3, 2, 0, 0, 0};
  Item(3).type = static_cast<uint8_t>(TItemType::Weapon);
  Item(3).attack = 7;
  Item(2).type = static_cast<uint8_t>(TItemType::Armour);  // does not fit the shield slot
  auto& learn = db.learning;
  learn.GetOrCreate(1).level = 5, learn.GetOrCreate(1).skillId = 2;
  learn.GetOrCreate(2).level = 6, learn.GetOrCreate(2).skillId = 3;
  actors->ResetAll();
  TLcfgPlayerItem& a = Actor(2);
  EXPECT_EQ(a.level, 5);
  // A starting level above 1 brings the experience that level needs, so the two agree from the
  // first gain on.
  EXPECT_EQ(a.experience, a.ExpForLevel(5));
  EXPECT_EQ(a.equipment, (std::array<uint16_t, 5>{3, 0, 0, 0, 0}));
  // Base attack 20 plus 7 from weapon 3.
  EXPECT_EQ(a.Attack(), 27);
  // Skill 2 is learned at level 5 and is known at once; skill 3 waits for level 6.
  EXPECT_EQ(a.skills, (std::vector<int32_t>{2}));
  EXPECT_EQ(a.hp, 100);
  EXPECT_EQ(a.sp, 50);
}

// Level 2 costs 30 + 20 = 50 and the step to level 3 costs 30 + 2 * 20 = 70, which makes 120 in
// total. The second half makes the curve so steep that the experience cap, not level 99, ends the
// climb.
TEST_F(Actors, ExperienceCurveAndItsCap) {
  auto& db = DataBase().actors.ById(1);
  db.expBasis = 30, db.expExtra = 20, db.expCorrection = 0;
  TLcfgPlayerItem& a = Actor(1);
  EXPECT_EQ(a.ExpForLevel(1), 0);
  EXPECT_EQ(a.ExpForLevel(2), 50);
  EXPECT_EQ(a.ExpForLevel(3), 120);
  db.expBasis = 30000, db.expExtra = 30000;
  int top = a.MaxLevel();
  ASSERT_LT(top, 99);
  EXPECT_LE(a.ExpForLevel(top), kMaxExperience);
  // A level out of reach asks for one point more than the cap, so an actor holding the maximum
  // still fails the comparison for it.
  EXPECT_EQ(a.ExpForLevel(top + 1), kMaxExperience + 1);
  a.GainExp(kMaxExperience, false);
  EXPECT_EQ(a.level, top);
  EXPECT_EQ(a.experience, kMaxExperience);
  // The actor already holds the maximum, so a plain 32-bit sum would overflow here; the gain has
  // to be limited without wrapping.
  a.GainExp(INT32_MAX, false);
  EXPECT_EQ(a.experience, kMaxExperience);
  // Level changes take huge counts too: down stops at level 1 with no experience, up stops at the
  // highest level the curve allows.
  a.LowerLevel(INT32_MAX);
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.experience, 0);
  a.RaiseLevel(INT32_MAX, false);
  EXPECT_EQ(a.level, top);
}

// With a basis of 10 and no extra, each level costs 10 points, so the three gains lead to levels
// 2, 3 and 4. The two bytes between the name and the level term depend on the game code page,
// which is why the message is built under two of them.
TEST_F(Actors, LevelUpQueuesItsMessageInTheGameCodePage) {
  auto& db = DataBase().actors.ById(1);
  db.name = "Al";
  db.expBasis = 10, db.expExtra = 0;
  db.learning.GetOrCreate(1).level = 2, db.learning.GetOrCreate(1).skillId = 2;
  Skill(2).name = "Fire";
  auto& v = DataBase().vocabulary;
  *v.Slot(vocab::kLevel) = "Lv";
  *v.Slot(vocab::kLevelUp) = "up!";
  *v.Slot(vocab::kSkillLearned) = " learned";
  std::vector<std::string>& lines = link.messages;
  // The code page is shared by the whole program, so the old one is kept and put back for the
  // tests that follow.
  const int codePage = GameCodePage();
  SetGameCodePage(950);
  TLcfgPlayerItem& a = Actor(1);
  a.GainExp(10, true);
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and the level digit would become part of it. The skill line comes after the level line, and an
  // empty string closes the group.
  EXPECT_EQ(lines, (std::vector<std::string>{"Al\xAC\x4FLv\x01" "2\x01up!", "Fire learned", ""}));
  lines.clear();
  SetGameCodePage(932);
  a.GainExp(10, true);
  // Restored before the ASSERT below, which leaves the test at once when it fails.
  SetGameCodePage(codePage);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Al\x90\xA5Lv\x01" "3\x01up!");
  lines.clear();
  a.GainExp(10, false);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(a.level, 4);
}

// Setting a name or face equal to the database's stores the "use the database" form instead of a
// copy. That is why renaming the record to "Alan" afterwards shows through the actor.
TEST_F(Actors, NamesAndGraphicsFallBackToTheDatabase) {
  auto& db = DataBase().actors.ById(1);
  db.name = "Al";
  db.faceName = "Faces";
  db.faceIndex = 2;
  TLcfgPlayerItem& a = Actor(1);
  a.SetName("Bo");
  EXPECT_EQ(a.GetName(), "Bo");
  a.SetName("Al");
  EXPECT_EQ(a.name, kDatabaseText);
  db.name = "Alan";
  EXPECT_EQ(a.GetName(), "Alan");
  a.SetFace("Other", 1);
  EXPECT_EQ(a.FaceGraphic(), "Other");
  a.SetFace("Faces", 2);
  EXPECT_TRUE(a.faceGraphic.empty());
  EXPECT_EQ(a.FaceIndex(), 2);
}

// Gives the equipment tests a bag with one each of two-handed weapon 1, shield 2, one-handed
// weapon 3 and cursed two-handed weapon 4, with actor 1 in the party. Since there is a single copy
// of each, the bag count shows directly whether a piece is worn or has gone back.
class Equipment : public PartyTest {
protected:
  void SetUp() override {
    PartyTest::SetUp();
    Item(1).type = static_cast<uint8_t>(TItemType::Weapon);
    Item(1).twoHanded = 1;
    Item(2).type = static_cast<uint8_t>(TItemType::Shield);
    Item(3).type = static_cast<uint8_t>(TItemType::Weapon);
    Item(4).type = static_cast<uint8_t>(TItemType::Weapon);
    Item(4).twoHanded = 1;
    Item(4).cursed = true;
    for (int id : {1, 2, 3, 4}) party->GainItem(id, 1);
    party->AddMember(1);
  }
};

// Slot 0 holds the weapon and slot 1 the shield. Equipping moves the piece out of the bag, and
// whatever it displaces, in its own slot or the other hand, returns there, so no item is lost or
// doubled.
TEST_F(Equipment, TwoHandedWeaponTakesTheShieldSlot) {
  TLcfgPlayerItem& a = Actor(1);
  a.Equip(1, 2);
  EXPECT_EQ(party->ItemCount(2), 0);
  EXPECT_EQ(party->EquippedCount(2), 1);
  a.Equip(0, 1);
  EXPECT_EQ(a.equipment[0], 1);
  EXPECT_EQ(a.equipment[1], 0);
  EXPECT_EQ(party->ItemCount(2), 1);
  a.Equip(1, 2);  // the shield now sends the two-hander back
  EXPECT_EQ(a.equipment[0], 0);
  EXPECT_EQ(party->ItemCount(1), 1);
  a.Equip(1, 3);  // a weapon does not fit the shield slot of a one-weapon actor
  EXPECT_EQ(a.equipment[1], 2);
  // Weapons 1, 3 and 4 are all in the bag at this point, and the list has one further entry. Index
  // 1 is weapon 3, and an index past the end gives 0.
  EXPECT_EQ(a.EquippableCount(0), 1 + 3);
  EXPECT_EQ(a.EquippableAt(0, 1), 3);
  EXPECT_EQ(a.EquippableAt(0, 5), 0);
  // Slots run from 0 to 4, so 5 is a caller's error and throws instead of answering false.
  EXPECT_THROW(a.CanEquip(5, 0), AssertionError);
}

TEST_F(Equipment, CursedTwoHanderStaysAndBlocksTheOtherHand) {
  TLcfgPlayerItem& a = Actor(1);
  a.Equip(1, 2);
  a.Equip(0, 4);
  EXPECT_EQ(a.equipment[0], 4);  // equipped, and the shield went back
  EXPECT_EQ(a.equipment[1], 0);
  EXPECT_EQ(party->ItemCount(2), 1);
  // The shield would have to send weapon 4 back to the bag, which its curse forbids, so the whole
  // change is refused and both slots stay as they were.
  a.Equip(1, 2);
  EXPECT_EQ(a.equipment[1], 0);
  EXPECT_EQ(a.equipment[0], 4);
}

TEST_F(Actors, ClassChangeParameterModes) {
  auto& cls = DataBase().classes.ById(1);
  FlatCurves(cls.curves, 300, 90, 60, 50, 40, 30);
  // A curve holds one value per level, starting at level 1, so offset 4 is level 5. Raising it by
  // 10 lets modes 2 and 3 be told apart.
  for (int k = 0; k < 6; ++k) cls.curves[k * kCurveLevels + 4] = static_cast<uint16_t>(cls.curves[k * kCurveLevels] + 10);
  cls.expBasis = 1, cls.expExtra = 0;
  // Mode 0 keeps the actor's values, 1 halves them (11 becomes 5), 2 takes the class's values at
  // level 1 and 3 those at the current level 5.
  struct Case {
    int mode;
    std::array<int, 6> values;  // max HP, max SP, attack, defense, spirit, agility after the change
  } cases[] = {
      {0, {100, 50, 20, 20, 20, 11}},
      {1, {50, 25, 10, 10, 10, 5}},
      {2, {300, 90, 60, 50, 40, 30}},
      {3, {310, 100, 70, 60, 50, 40}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh actor; otherwise the halving of mode 1 would carry over into
    // the next one.
    actors->ResetAll();
    TLcfgPlayerItem& a = Actor(1);
    a.level = 5;
    a.experience = a.ExpForLevel(5);
    a.ChangeClass(1, false, false, c.mode, 0);
    EXPECT_EQ(a.classId, 1);
    EXPECT_EQ(a.level, 5) << c.mode;
    std::array<int, 6> got{a.MaxHp(), a.MaxSp(), a.Attack(), a.Defense(), a.Spirit(), a.Agility()};
    EXPECT_EQ(got, c.values) << "mode " << c.mode;
  }
}

// The actor knows skill 1 and the class teaches skill 3 at level 1. Mode 0 keeps the old skills, 1
// replaces them with the class's, and 2 merges both in ascending order.
TEST_F(Actors, ClassChangeSkillModes) {
  auto& cls = DataBase().classes.ById(2);
  cls.learning.GetOrCreate(1).level = 1, cls.learning.GetOrCreate(1).skillId = 3;
  struct Case {
    int mode;
    std::vector<int32_t> skills;
  } cases[] = {{0, {1}}, {1, {3}}, {2, {1, 3}}};
  for (const auto& c : cases) {
    actors->ResetAll();
    TLcfgPlayerItem& a = Actor(1);
    a.LearnSkill(1);
    a.ChangeClass(2, true, false, 0, c.mode);
    EXPECT_EQ(a.skills, c.skills) << "mode " << c.mode;
  }
}

// The list keeps a 0 after its last command and -1 in the slots behind it. It goes from 1, 2, 0 to
// 1, 2, 4, 0, then to 2, 4, 0 once command 1 is taken out and the rest close up.
TEST_F(Actors, BattleCommandChanges) {
  auto& cmds = DataBase().battle.commands;
  for (int i = 1; i <= 4; ++i) cmds.GetOrCreate(i);
  DataBase().actors.ById(1).battleCommands = {1, 2, 0, -1, -1, -1, -1};
  TLcfgPlayerItem& a = Actor(1);
  EXPECT_EQ(a.Command(1), 2);
  a.ChangeCommand(4, true);
  EXPECT_EQ(a.Command(2), 4);
  EXPECT_EQ(a.Command(3), 0);
  a.ChangeCommand(1, false);
  EXPECT_EQ(a.Command(0), 2);
  EXPECT_EQ(a.Command(1), 4);
  a.ChangeCommand(9, true);  // beyond the command table
  EXPECT_EQ(a.Command(2), 0);
  // Removing command 0 empties the list: the closing 0 moves to the front and -1 fills the rest.
  a.ChangeCommand(0, false);
  EXPECT_EQ(a.Command(0), 0);
  EXPECT_EQ(a.Command(1), -1);
  EXPECT_EQ(a.Command(6), -1);
}

// Three troop slots: an absent enemy, a sturdy one and one that a hit would defeat.
struct Troop : TBattleState {
  std::array<TestBattler, 3> enemies{TestBattler(1), TestBattler(2), TestBattler(3)};
  Troop() {
    for (auto& e : enemies) e.base = 4, e.hp = 1000, e.maxHp = 1000;
    enemies[0].present = false;
    // Attack 20 against a defense of 4 gives 20 / 2 - 4 / 4 = 9 before any row bonus, just enough
    // to defeat this enemy.
    enemies[2].hp = 9;
  }
  bool InBattle() const override { return true; }
  int EnemyCount() const override { return 3; }
  TLcfgUnitItem* Enemy(int i) const override {
    // The cast gives callers a battler they can change from a const method; the tests create their
    // Troop objects non-const, so writing through the pointer is allowed.
    return i >= 0 && i < 3 ? const_cast<TestBattler*>(&enemies[i]) : nullptr;
  }
};

TEST_F(Actors, AutomaticActionPrefersTheEnemyItCanDamageMost) {
  Troop troop;
  SetBattleState(&troop);
  party->AddMember(1);
  party->AddMember(2);
  TLcfgPlayerItem& a = Actor(1);
  // Every draw returns the highest value below its bound, which makes the random choices
  // repeatable.
  ScopedRandomScript script([](int32_t n) { return n - 1; });
  a.ChooseAutoAction();
  EXPECT_EQ(a.action.kind, kActBasic);
  EXPECT_EQ(a.action.targetKind, kTargetEnemy);
  EXPECT_EQ(a.action.targetIndex, 2);

  // A healing skill on a wounded ally beats the attack when its score is higher.
  TLcfSkillItem& heal = Skill(1);
  heal.scope = 3, heal.affectHP = true, heal.power = 500, heal.variance = 0;
  a.LearnSkill(1);
  Actor(2).hp = 1;
  // With full HP again, no enemy would fall to a single hit, so the attack loses the advantage it
  // had above.
  troop.enemies[2].hp = 1000;
  InScene(kSceneBattle);
  a.ChooseAutoAction();
  EXPECT_EQ(a.action.kind, kActSkill);
  EXPECT_EQ(a.action.skill, 1);
  EXPECT_EQ(a.action.targetKind, kTargetAlly);
  EXPECT_EQ(a.action.targetIndex, 1);

  // Confused toward allies: a random party member.
  State(3).restriction = 3;
  a.SetStateTurns(3, 1);
  a.ChooseAutoAction();
  EXPECT_EQ(a.action.targetKind, kTargetAlly);
  // Two members and a draw of 2 - 1 give index 1.
  EXPECT_EQ(a.action.targetIndex, 1);
  // States are read from the database when the action is chosen, so changing the record affects an
  // actor who already has the state.
  State(3).restriction = 1;
  a.ChooseAutoAction();
  EXPECT_EQ(a.action.kind, kActNothing);
}

// Armour that adds a state which does not persist adds it only when a battle begins.
TEST_F(Actors, ArmourStatesAreAddedWhenABattleBegins) {
  TLcfItemItem& mail = Item(5);
  mail.type = static_cast<uint8_t>(TItemType::Armour);
  mail.stateEffect = 1;
  // The flags count from state 1, so the second entry stands for state 2.
  mail.stateCount = 2, mail.states = {0, 1};
  State(2).persistence = 0;
  party->AddMember(1);
  TLcfgPlayerItem& a = Actor(1);
  a.SetEquipmentRaw(2, 5);
  a.AddArmourStates();
  EXPECT_FALSE(a.HasState(2));
  Troop troop;
  SetBattleState(&troop);
  a.AddArmourStates();
  EXPECT_TRUE(a.HasState(2));
  // The battle state points at the local troop, so it is cleared before the troop goes out of
  // scope.
  SetBattleState(nullptr);
}

}  // namespace
}  // namespace qav::test
