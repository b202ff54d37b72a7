// The party, actor and scene-opening commands as the interpreter runs them, against a
// small database: gold and item clamps, members, every actor selection, the actor
// changes, and the outcome branches of battle, shop and inn.
#include <gtest/gtest.h>

#include <memory>

#include "player/core/Random.h"
#include "player/data/DataBaseObj.h"
#include "player/engine/RuntimeData.h"
#include "player/events/ActorCommands.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/party/SceneStarts.h"
#include "tests/events/FlowRig.h"
#include "tests/events/ScriptBuilder.h"
#include "tests/battle/BattleFixture.h"

namespace qav {
namespace {

using test::Row;
using test::Script;

// Runs short command lists against a database and a host that are rebuilt for each case, then
// compares the party, the actors and the game variables with expected values. Battle, shop and inn
// are not played: a fake field link reports the battle result, and the test itself calls the
// result callbacks of the shop and of the inn's question. For these constructs variable 1 tells
// which branch ran. Tests with a loop call SetUp and TearDown themselves for each case, so they
// end with one more SetUp to give the fixture's final TearDown a host to work on.
constexpr int kPotion = 1, kSword = 2, kShield = 3, kAxe = 4, kHelmet = 5;

// The host counts the field's game-over checks and inn stays; its field link stands in for
// the battle scene and reports the chosen result at once.
class PartyHost : public test::FlowHost {
public:
  void CheckGameOver() override { ++gameOverChecks; }
  void InnSequence() override { ++innStays; }
  void RefreshEvents() override { ++refreshes; }
  int gameOverChecks = 0;
  int innStays = 0;
};

class BattleStandIn : public TMapField {
public:
  // Holds a reference into the host's save data, so it cannot outlast its host in use; SetUp makes
  // a new one after each new host.
  explicit BattleStandIn(TLcfgSaveData& state) : state_(state) {}
  bool MessageShowing() override { return false; }
  void StartBattle() override {
    ++started;
    state_.system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Battle);
    // Written while the command is still inside StartBattle. A test that later finds the line's
    // own condition therefore proves that the command sets it again after this call.
    state_.battleStart.condition = 4;  // a terrain's special battle, which an event battle undoes
    // The callback runs before StartBattle returns, not in a later frame. A negative result skips
    // it, which plays a battle that never reports how it ended.
    if (result >= 0 && state_.battleStart.outcome) state_.battleStart.outcome(result);
  }
  int result = 0;
  int started = 0;

private:
  TLcfgSaveData& state_;
};

class PartyCommands : public ::testing::Test {
protected:
  void SetUp() override {
    TLcfDataBase& db = DataBase();
    db.Reset();
    for (int i = 1; i <= 4; ++i) {
      TLcfPlayerItem& a = db.actors.GetOrCreate(i);
      // Flat curves give the same values at every level, so an actor raised to level 5 still has
      // 100 HP and 50 SP at most. Actor 1 alone has defense 200, which the simulated attack cases
      // count on.
      test::FlatCurves(a.curves, 100, 50, 20, i == 1 ? 200 : 20, 20, 10);
    }
    const std::pair<int, TItemType> items[] = {{kPotion, TItemType::Medicine}, {kSword, TItemType::Weapon},
                                                {kShield, TItemType::Shield},  {kAxe, TItemType::Weapon},
                                                {kHelmet, TItemType::Helmet}};
    for (auto [id, type] : items) db.items.GetOrCreate(id).type = static_cast<uint8_t>(type);
    db.items.ById(kSword).attack = 10;
    db.items.ById(kAxe).twoHanded = 1;
    // The highest id of states and skills is 3, so the tests can use state 8 and skill 9 as
    // entries that do not exist.
    for (int i = 1; i <= 3; ++i) db.states.GetOrCreate(i);
    for (int i = 1; i <= 3; ++i) db.skills.GetOrCreate(i);
    for (int i = 1; i <= 2; ++i) db.classes.GetOrCreate(i);
    db.terrains.GetOrCreate(1).backdrop = "Grass";
    db.terrains.GetOrCreate(2).backdrop = "Cave";
    // One host at a time: a host going away uninstalls whichever host is installed.
    host.reset();
    host = std::make_unique<PartyHost>();
    // state() reads through host, so this and the lines after it have to follow the creation of
    // the new host.
    state().actors.ResetAll();
    state().partyInfo.members.clear();
    state().partyInfo.items.clear();
    state().partyInfo.gold = 0;
    standIn = std::make_unique<BattleStandIn>(state());
    state().map.fieldLink = standIn.get();
  }
  void TearDown() override {
    // The link is a plain pointer to standIn and is taken out while the host still exists. After
    // the reset below state() has nothing to read from, so a second TearDown needs a SetUp in
    // between.
    state().map.fieldLink = nullptr;
    host.reset();
    DataBase().Reset();
  }

  TLcfgSaveData& state() { return host->state; }
  TLcfgPartyInfo& party() { return state().partyInfo; }
  TLcfgPlayerItem& actor(int id) { return state().actors.Actor(id); }
  int32_t var(int id) { return host->system.GetVariable(id); }
  void Members(std::initializer_list<int> ids) {
    for (int id : ids) party().AddMember(id);
  }

  // Runs the lines to their end (an opened scene ends at once, back to the field).
  void Run(const TLcfEventScriptList& list) {
    scripter.StartList(0, list);
    // The limit of 40 frames keeps a list that never ends from hanging the test; the expectations
    // after it then fail instead.
    for (int i = 0; i < 40 && scripter.IsRunning(); ++i) {
      host->system.SceneIndex = 0;
      host->Frame(scripter);
    }
  }
  void Run(std::initializer_list<Row> rows) { Run(Script(rows)); }

  std::unique_ptr<PartyHost> host;
  std::unique_ptr<BattleStandIn> standIn;
  // SetUp does not renew the scripter, so the cases of a loop share it and StartList gives it the
  // next list.
  TLcfgScripter scripter;
};

TEST_F(PartyCommands, GoldAndItemsTakeConstantsOrVariablesAndStayInRange) {
  struct Case {
    const char* what;
    std::vector<Row> rows;
    int32_t gold;
    int potions;
  };
  // The first parameter is 0 to gain and 1 to lose. For gold a selector and a value follow; for
  // items there is such a pair for the item and another for the count. With variable 4 holding the
  // potion's id and variable 3 holding 250, the item line asks for 250 potions and ends at 99.
  const Case cases[] = {
      {"gain a constant", {{10310, 0, "", {0, 0, 120}}}, 120, 0},
      {"gain variable 3", {{10310, 0, "", {0, 1, 3}}}, 250, 0},
      {"another selector gives 0", {{10310, 0, "", {0, 2, 3}}}, 0, 0},
      {"gold stops at 999999", {{10310, 0, "", {0, 0, 900000}}, {10310, 0, "", {0, 0, 900000}}}, 999999, 0},
      {"losing more than held leaves 0", {{10310, 0, "", {0, 0, 50}}, {10310, 0, "", {1, 0, 80}}}, 0, 0},
      {"gain items", {{10320, 0, "", {0, 0, kPotion, 0, 5}}}, 0, 5},
      {"item and count from variables", {{10320, 0, "", {0, 1, 4, 1, 3}}}, 0, 250 > 99 ? 99 : 250},
      {"counts stop at 99", {{10320, 0, "", {0, 0, kPotion, 0, 150}}}, 0, 99},
      {"losing more than held removes the entry", {{10320, 0, "", {0, 0, kPotion, 0, 2}}, {10320, 0, "", {1, 0, kPotion, 0, 7}}}, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    host->system.SetVariable(3, 250);
    host->system.SetVariable(4, kPotion);
    TLcfEventScriptList list;
    for (const Row& r : c.rows) list.lines.push_back({r.code, r.indent, r.text, r.params});
    list.lines.push_back({0, 0, "", {}});
    Run(list);
    EXPECT_EQ(party().gold, c.gold) << c.what;
    EXPECT_EQ(party().ItemCount(kPotion), c.potions) << c.what;
    // An item whose count falls to 0 must lose its entry too: 2 potions minus 7 leave no entry,
    // not an entry with count 0.
    EXPECT_EQ(party().ItemEntryCount(), c.potions > 0 ? 1 : 0) << c.what;
    TearDown();
  }
  // The last TearDown in the loop has released the host, and the fixture will call TearDown once
  // more.
  SetUp();
  Run({{10320, 0, "", {0, 0, 77, 0, 3}}, {0}});
  EXPECT_EQ(party().ItemEntryCount(), 0) << "an item the database does not hold is not added";
  EXPECT_EQ(host->refreshes, 1) << "the events choose their pages again after items change";
}

TEST_F(PartyCommands, MembersJoinAndLeaveAndTheFieldChecksForGameOver) {
  Run({{10330, 0, "", {0, 0, 2}}, {10330, 0, "", {0, 1, 5}}, {10330, 0, "", {0, 0, 2}}, {0}});
  host->system.SetVariable(5, 3);
  EXPECT_EQ(party().members, (std::vector<int32_t>{2})) << "variable 5 was 0: no actor; a member joins once";
  host->system.SetVariable(5, 3);
  Run({{10330, 0, "", {0, 1, 5}}, {10330, 0, "", {0, 0, 1}}, {10330, 0, "", {0, 0, 4}}, {10330, 0, "", {0, 0, 9}},
       {0}});
  EXPECT_EQ(party().members, (std::vector<int32_t>{2, 3, 1, 4}));
  // The earlier joins may have counted checks as well, so only the difference made by the removal
  // is compared.
  const int checks = host->gameOverChecks;
  Run({{10330, 0, "", {1, 0, 3}}, {0}});
  EXPECT_EQ(party().members, (std::vector<int32_t>{2, 1, 4}));
  EXPECT_EQ(host->gameOverChecks, checks + 1);
  // Three lines in the first run, four in the second and one in the third make 8, including those
  // for a member already present and for actor 9.
  EXPECT_EQ(host->refreshes, 8) << "every member line refreshes the events, also when nothing changed";
}

TEST_F(PartyCommands, ActorLinesRunOncePerSelectedActor) {
  struct Case {
    const char* what;
    std::vector<int> members;
    int32_t p0, p1;
    std::vector<int> raised;  // actors whose max HP bonus rose
    int checks;
  };
  // The first parameter selects the kind: 0 the party, 1 an actor id, 2 a variable holding the id.
  // Actors 2 and 4 are raised although only actor 1 is a member, so selection by id also reaches
  // actors outside the party.
  const Case cases[] = {
      {"the whole party", {1, 3}, 0, 0, {1, 3}, 1},
      {"the whole of an empty party", {}, 0, 0, {}, 0},
      {"actor 2 by id", {1}, 1, 2, {2}, 1},
      {"the actor in variable 7", {1}, 2, 7, {4}, 1},
      {"an actor the game does not hold", {1}, 1, 99, {}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int id : c.members) party().AddMember(id);
    host->system.SetVariable(7, 4);
    Run({{10430, 0, "", {c.p0, c.p1, 0, 0, 0, 10}}, {0}});
    for (int id = 1; id <= 4; ++id) {
      const bool raised = std::find(c.raised.begin(), c.raised.end(), id) != c.raised.end();
      EXPECT_EQ(actor(id).bonusMaxHp, raised ? 10 : 0) << c.what << ", actor " << id;
    }
    // The game-over check comes once per line, not once per actor: two members give 1, and a line
    // that selects nobody gives 0.
    EXPECT_EQ(host->gameOverChecks, c.checks) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(PartyCommands, ActorChangesOnOneActor) {
  Members({1});
  TLcfgPlayerItem& a = actor(1);
  // Actor 1 starts at level 1 with 100 HP and 50 SP. The lines leave level 1 + 4 = 5, SP 50 - 30 =
  // 20 and HP 100 - 60 = 40, while the unknown skill and state change nothing.
  Run({{10420, 0, "", {1, 1, 0, 0, 4, 0}},            // up 4 levels
       {10430, 0, "", {1, 1, 1, 3, 0, 5}},            // defense bonus -5
       {10440, 0, "", {1, 1, 0, 0, 2}},               // learns skill 2
       {10440, 0, "", {1, 1, 0, 0, 9}},               // no skill 9
       {10480, 0, "", {1, 1, 0, 2}},                  // state 2
       {10480, 0, "", {1, 1, 0, 8}},                  // no state 8
       {10470, 0, "", {1, 1, 1, 0, 30}},              // SP -30
       {10460, 0, "", {1, 1, 1, 0, 60, 0}},           // HP -60
       {0}});
  EXPECT_EQ(a.level, 5);
  EXPECT_EQ(a.bonusDefense, -5);
  EXPECT_EQ(a.skills, (std::vector<int32_t>{2}));
  EXPECT_TRUE(a.HasState(2));
  EXPECT_EQ(a.sp, 20);
  EXPECT_EQ(a.hp, 40);
  Run({{10460, 0, "", {1, 1, 1, 0, 500, 0}}, {0}});
  EXPECT_EQ(a.hp, 1) << "may-kill off: HP stops at 1";
  Run({{10460, 0, "", {1, 1, 1, 0, 500, 1}}, {10460, 0, "", {1, 1, 0, 0, 50}}, {0}});
  EXPECT_EQ(a.hp, 0) << "a battler with 0 HP gains nothing";
  // Full recovery works where the plain HP gain above did not: it brings the actor back from 0 HP
  // and also removes state 2.
  Run({{10490, 0, "", {1, 1}}, {0}});
  EXPECT_EQ(a.hp, 100);
  EXPECT_EQ(a.sp, 50);
  EXPECT_FALSE(a.HasState(2));
}

TEST_F(PartyCommands, AMemberLeavingABattleTakesItsTurnWithIt) {
  Members({1, 2, 3});
  test::RecordingContext context;
  test::ScriptedRandom random;
  context.rng = &random;
  TLcfgMonster troop(party(), host->system, context);
  TBattleRules rules(party(), troop, host->system, context);
  // This hands out a pointer to the local rules, so it has to be cleared again before the test
  // returns.
  SetBattleState(&rules);
  // The entries are places in the party, not actor ids. When actor 1 leaves place 0, its entry 0
  // is dropped and actor 3 moves from place 2 to place 1, so {2, 0} becomes {1}.
  rules.ready = {2, 0};  // actor 3, then actor 1 wait for their commands
  host->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Battle);
  scripter.StartList(0, Script({{10330, 0, "", {1, 0, 1}}, {0}}));
  // Run would set the scene index back to the field before each frame, so the line is executed
  // directly to keep the battle scene.
  EXPECT_TRUE(scripter.ExecuteOne());
  EXPECT_EQ(party().members, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(rules.ready, (std::deque<int>{1})) << "actor 3 keeps its turn at its new place";
  EXPECT_EQ(host->gameOverChecks, 0) << "no game-over check in a battle";
  SetBattleState(nullptr);
}

TEST_F(PartyCommands, EquipmentGoesToItsSlotOrTheSecondHand) {
  Members({1});
  TLcfgPlayerItem& a = actor(1);
  a.twoWeapons = true;
  party().GainItem(kSword, 2);
  party().GainItem(kAxe, 1);
  party().GainItem(kHelmet, 1);
  // Each line names the item but no slot; the slot follows from the item's type. The two swords
  // gained above are both needed, one for each hand.
  Run({{10450, 0, "", {1, 1, 0, 0, kSword}}, {10450, 0, "", {1, 1, 0, 0, kSword}}, {10450, 0, "", {1, 1, 0, 0, kHelmet}},
       {0}});
  EXPECT_EQ(a.Equipment(0), kSword);
  EXPECT_EQ(a.Equipment(1), kSword) << "a second one-handed weapon goes to the second hand";
  EXPECT_EQ(a.Equipment(3), kHelmet);
  Run({{10450, 0, "", {1, 1, 1, 5}}, {0}});
  for (int slot = 0; slot < kEquipmentSlots; ++slot) EXPECT_EQ(a.Equipment(slot), 0) << "slot 5 empties all, " << slot;
  EXPECT_EQ(party().ItemCount(kSword), 2);
  // A two-handed weapon never goes to the second hand.
  a.Equip(0, kSword);
  // The sword holds slot 0 and the second hand is empty, yet the axe is still sent to slot 0. The
  // result -1 covers both an item that cannot be worn and an unknown id.
  EXPECT_EQ(EquipSlotFor(a, kAxe), 0);
  EXPECT_EQ(EquipSlotFor(a, kPotion), -1);
  EXPECT_EQ(EquipSlotFor(a, 99), -1);
}

TEST_F(PartyCommands, SimulatedAttackAgainstDefenseAndSpirit) {
  struct Case {
    int32_t base, defenseFactor, spiritFactor, variance;
    int lowest, highest;
  };
  // Actor 1: defense 200, spirit 20.
  const Case cases[] = {
      {100, 100, 0, 0, 50, 50},    // 100 - 100 x 200 / 400
      {100, 100, 400, 0, 40, 40},  // ... - 400 x 20 / 800
      {10, 400, 0, 0, 0, 0},       // negative: 0
      {100, 100, 0, 2, 45, 55},    // v = 10: 50 + 0..10 - 5
  };
  for (const Case& c : cases) {
    // The variance case draws a random number, so several seeds are tried against its range. In
    // the other cases lowest equals highest, and the seed must make no difference.
    for (int seed = 1; seed <= 5; ++seed) {
      SetUp();
      Members({1});
      SeedRandom(static_cast<uint32_t>(seed));
      Run({{10500, 0, "", {1, 1, c.base, c.defenseFactor, c.spiritFactor, c.variance, 1, 9}}, {0}});
      const int dealt = var(9);
      EXPECT_GE(dealt, c.lowest) << c.base << "/" << c.variance;
      EXPECT_LE(dealt, c.highest) << c.base << "/" << c.variance;
      EXPECT_EQ(actor(1).hp, std::max(0, 100 - dealt));
      TearDown();
    }
  }
  SetUp();
}

TEST_F(PartyCommands, NamesAndGraphicsOfOneActor) {
  Members({2});
  Run({{10610, 0, "Kai", {2}}, {10620, 0, "Ranger", {2}}, {10640, 0, "Faces", {2, 5}}, {10610, 0, "Nobody", {99}},
       {0}});
  EXPECT_EQ(actor(2).GetName(), "Kai");
  EXPECT_EQ(actor(2).GetTitle(), "Ranger");
  EXPECT_EQ(actor(2).FaceGraphic(), "Faces");
  EXPECT_EQ(actor(2).FaceIndex(), 5);
}

// A branching command, then the branches 0..2 each setting variable 1, then a line after.
TLcfEventScriptList Branches(Row command, int32_t first) {
  // Indented lines belong to the branch above them, and first + 3 closes the construct. The
  // branches set variable 1, but the last line adds 1 to variable 2, so a line that ran twice
  // would show as 2.
  return Script({command,
                 {first, 0},
                 {10220, 1, "", {0, 1, 1, 0, 0, 1}},
                 {first + 1, 0},
                 {10220, 1, "", {0, 1, 1, 0, 0, 2}},
                 {first + 2, 0},
                 {10220, 1, "", {0, 1, 1, 0, 0, 3}},
                 {first + 3, 0},
                 {10220, 0, "", {0, 2, 2, 1, 0, 1}},
                 {0}});
}

TEST_F(PartyCommands, EachBattleOutcomeRunsOnlyItsOwnBranch) {
  struct Case {
    int result;
    int32_t escapeMode;
    int32_t branch;  // variable 1 afterwards
    int32_t after;   // variable 2: the line after the construct ran
  };
  // Results 0 to 2 run the branch numbered one higher, while 3 and the missing result -1 run none
  // and go on behind the construct. Escaping (1) with mode 2 runs the second branch; with mode 1
  // the whole list ends, so even variable 2 stays 0.
  const Case cases[] = {{0, 0, 1, 1}, {1, 2, 2, 1}, {2, 0, 3, 1}, {3, 0, 0, 1}, {1, 1, 0, 0}, {-1, 0, 0, 1}};
  for (const Case& c : cases) {
    SetUp();
    standIn->result = c.result;
    Run(Branches({10710, 0, "", {0, 7, 0, c.escapeMode, 0, 0, 0, 1, 1}}, 20710));
    EXPECT_EQ(standIn->started, 1);
    EXPECT_EQ(var(1), c.branch) << "result " << c.result << ", escape mode " << c.escapeMode;
    EXPECT_EQ(var(2), c.after) << "result " << c.result << ", escape mode " << c.escapeMode;
    EXPECT_EQ(state().battleStart.troopId, 7);
    EXPECT_EQ(state().battleStart.condition, 0) << "an event battle keeps its own condition";
    EXPECT_TRUE(state().battleStart.eventBattle);
    TearDown();
  }
  SetUp();
}

TEST_F(PartyCommands, BattleBackgroundsAndShortLines) {
  struct Case {
    std::vector<int32_t> params;
    std::string mapBackdrop;
    std::string backdrop;
    int32_t terrain, formation, condition;
  };
  // Parameter 2 is the kind of background, 6 the condition, 7 the formation and 8 the terrain,
  // which counts only for kind 2. Parameters missing at the end read as 0, except that the terrain
  // becomes 1.
  const Case cases[] = {
      {{0, 7, 1, 0, 0, 0, 2, 1, 2}, "", "Mountains", 0, 1, 2},  // the file of the line
      {{0, 7, 2, 0, 0, 0, 0, 0, 2}, "", "Cave", 2, 0, 0},       // the terrain's backdrop
      {{0, 7, 0, 0, 0, 0}, "Ruins", "Ruins", 0, 0, 0},          // the map's backdrop, six parameters
      {{0, 7, 9, 0, 0, 0, 1}, "Ruins", "Ruins", 0, 0, 1},       // an unknown kind is kind 0
      {{0, 7, 2, 0, 0, 0, 0, 0}, "", "Grass", 1, 0, 0},         // without p8 the terrain is 1
  };
  for (const Case& c : cases) {
    SetUp();
    // A line without a formation parameter must overwrite this 5 with 0 rather than leave it
    // standing.
    state().battleStart.formation = 5;  // left from an earlier battle
    host->system.mapBattleBackdrop = c.mapBackdrop;
    standIn->result = -1;
    Run({{10710, 0, "Mountains", c.params}, {0}});
    const TBattleStart& b = state().battleStart;
    EXPECT_EQ(b.backdrop, c.backdrop) << c.params.size() << " parameters, kind " << c.params[2];
    EXPECT_EQ(b.terrainId, c.terrain) << c.params.size() << " parameters, kind " << c.params[2];
    EXPECT_EQ(b.formation, c.formation) << c.params.size() << " parameters, kind " << c.params[2];
    EXPECT_EQ(b.condition, c.condition) << c.params.size() << " parameters, kind " << c.params[2];
    TearDown();
  }
  SetUp();
}

TEST_F(PartyCommands, TheShopTakesItsGoodsAndReportsATrade) {
  for (int traded : {0, 1}) {
    SetUp();
    scripter.StartList(0, Branches({10720, 0, "", {0, 2, 0, 0, kPotion, kSword}}, 20720));
    // A single frame instead of Run, which would go past the open shop before its goods and
    // callback could be looked at.
    host->Frame(scripter);
    ASSERT_EQ(host->system.SceneIndex, static_cast<uint8_t>(TSceneIndex::Shop));
    EXPECT_EQ(ShopStart().goods, (std::vector<int32_t>{kPotion, kSword}));
    EXPECT_EQ(ShopStart().messageSet, 2);
    ShopStart().result(1);
    // Result 0 leads to the first branch and 1 to the second. Here 1 was reported before, so the
    // later report has to replace the earlier one.
    if (traded == 0) ShopStart().result(0);
    for (int i = 0; i < 10 && scripter.IsRunning(); ++i) {
      host->system.SceneIndex = 0;
      host->Frame(scripter);
    }
    EXPECT_EQ(var(1), traded == 0 ? 1 : 2);
    EXPECT_EQ(var(2), 1);
    TearDown();
  }
  SetUp();
  // A result after the list has gone writes nothing.
  scripter.StartList(0, Branches({10720, 0, "", {0, 0, 0, 0}}, 20720));
  host->Frame(scripter);
  scripter.Reset();
  // The callback outlives the list it was made for; the test passes if calling it now does no
  // harm.
  ShopStart().result(0);
}

void InnTexts() {
  DataBase().vocabulary.inns[0].texts = {"Rest for", "?", "One night.", "Stay", "Leave"};
  DataBase().vocabulary.texts[vocab::kCurrency] = "G";
}

TEST_F(PartyCommands, TheInnAsksForItsPriceAndTheStayCharges) {
  struct Case {
    int32_t price, gold;
    int choice;  // -1: no question
    int32_t goldAfter;
    int stays;
    int32_t branch;
  };
  const Case cases[] = {
      {20, 50, 0, 30, 1, 1},   // stays and pays
      {20, 50, 1, 50, 0, 2},   // leaves
      {0, 0, -1, 0, 1, 1},     // free: no question, no gold needed
  };
  for (const Case& c : cases) {
    SetUp();
    // SetUp empties the database, so the inn's texts have to be filled in after it for each case.
    InnTexts();
    party().gold = c.gold;
    scripter.StartList(0, Script({{10730, 0, "", {0, c.price, 1}},
                                  {20730, 0},
                                  {10220, 1, "", {0, 1, 1, 0, 0, 1}},
                                  {20731, 0},
                                  {10220, 1, "", {0, 1, 1, 0, 0, 2}},
                                  {20732, 0},
                                  {0}}));
    host->Frame(scripter);
    TLcfMessageWindow& w = *host->window;
    if (c.choice >= 0) {
      ASSERT_TRUE(w.IsOpen());
      ASSERT_GE(w.Lines.size(), 4u);
      EXPECT_EQ(w.Lines[0], "\\$Rest for\x01" + std::to_string(c.price) + "G?");
      EXPECT_EQ(w.Lines[1], "One night.");
      EXPECT_EQ(w.Lines[2], "  \\C[0]Stay") << "a choice is indented by the window";
      EXPECT_EQ(w.Lines[3], "  \\C[0]Leave");
      // The answer is handed to the callback directly instead of being chosen with keys; 0 is to
      // stay, 1 to leave.
      w.ChoiceResult(c.choice);
      w.Close();
    }
    for (int i = 0; i < 30 && scripter.IsRunning(); ++i) host->Frame(scripter);
    EXPECT_FALSE(scripter.IsRunning()) << "price " << c.price;
    EXPECT_EQ(party().gold, c.goldAfter) << "price " << c.price;
    EXPECT_EQ(host->innStays, c.stays) << "price " << c.price;
    EXPECT_EQ(var(1), c.branch) << "price " << c.price;
    TearDown();
  }
  SetUp();
  InnTexts();
  // With too little gold the stay is shown in the grey of what cannot be had.
  party().gold = 5;
  scripter.StartList(0, Script({{10730, 0, "", {0, 20}}, {0}}));
  host->Frame(scripter);
  ASSERT_GE(host->window->Lines.size(), 3u);
  // The price of 20 is above the 5 gold held, so the option gets color 3 instead of the 0 seen
  // when the stay can be paid.
  EXPECT_EQ(host->window->Lines[2], "  \\C[3]Stay");
}

TEST_F(PartyCommands, NameInputOpensItsSceneWithTheActor) {
  Run({{10740, 0, "", {3, 1, 1}}, {0}});
  EXPECT_EQ(NameStart().actorId, 3);
  EXPECT_EQ(NameStart().page, 1);
  EXPECT_TRUE(NameStart().fromCurrentName);
}

TEST_F(PartyCommands, CommandsThePlayerDoesNotRunSkipTheirBranchesAndBlocks) {
  // 19990 (with branch lines 29990 and 29991, as a future branching command would have)
  // and 4711 are no commands at all: their branches and the lines indented below them are
  // passed over.
  Run({{19990, 0, "", {0, 1}},
       {10220, 1, "", {0, 1, 1, 1, 0, 1}},
       {29990, 0},
       {10220, 1, "", {0, 1, 1, 1, 0, 1}},
       {29991, 0},
       {4711, 0},
       {10220, 1, "", {0, 1, 1, 1, 0, 1}},
       {10220, 0, "", {0, 2, 2, 1, 0, 1}},
       {0}});
  EXPECT_EQ(var(1), 0);
  EXPECT_EQ(var(2), 1);
}

TEST_F(PartyCommands, BreakLeavesTheLoopAroundIt) {
  // loop { v1 += 1; if v1 >= 2 { break }; loop { v3 += 1; break } ; v4 += 1 } v2 := 1
  Run({{12210, 0},
       {10220, 1, "", {0, 1, 1, 1, 0, 1}},
       {12010, 1, "", {1, 1, 0, 2, 1}},
       {12220, 2},
       {22011, 1},
       {12210, 1},
       {10220, 2, "", {0, 3, 3, 1, 0, 1}},
       {12220, 2},
       {22210, 1},
       {10220, 1, "", {0, 4, 4, 1, 0, 1}},
       {22210, 0},
       {10220, 0, "", {0, 2, 2, 0, 0, 1}},
       {0}});
  EXPECT_EQ(var(1), 2);
  EXPECT_EQ(var(2), 1);
  EXPECT_EQ(var(3), 1) << "the inner break leaves only the inner loop";
  EXPECT_EQ(var(4), 1);
}

}  // namespace
}  // namespace qav
