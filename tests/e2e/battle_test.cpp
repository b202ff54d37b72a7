// Battles end to end on the demo game's database: the battle test fought to victory
// (the command window and the victory message against references), its bad troop
// words, escape by command that succeeds or fails, and encounters on the field that end
// in victory, in game over, or back on the field when the layout lets a defeat go on.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references in tests/e2e/battle from this run.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "player/data/LD_Battle.h"
#include "player/data/LD_BattleMyCharacter.h"
#include "player/data/LD_Ground.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MonGroup.h"
#include "player/data/LD_System.h"
#include "tests/e2e/BattleGame.h"

namespace qav::e2e {
namespace {

class Battle : public BattleGame {};

constexpr const char* kBattleTestWords = "BattleTest HideTitle Window 1 0 0 0";

TEST_F(Battle, BattleTestFightsToVictoryAndEndsTheProgram) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  // 330: the first actor's commands; 350: Tao has jumped at a slime and strikes with his
  // claw, the slash animation on the slime; 1168: the victory message.
  const std::vector<Part> parts = {
      {330, "commands", 0, 160, 320, 80}, {350, "strike", 60, 50, 200, 100}, {1168, "victory", 0, 0, 320, 32}};
  ASSERT_EQ(Play(demo_.string(), Decisions(300, 3000), 3000, parts, kBattleTestWords), 0) << stderr_;
  EXPECT_EQ(Endings(), std::vector<std::string>{"0 7"});
  // The battle test ends the program with the battle, long before the frame limit.
  EXPECT_EQ(Read("log.txt").find("\"frames\":3000"), std::string::npos);

  CompareShots(parts);
}

// The alternative layout slides its party command away after "fight"; the gauge layout
// draws the members as columns with faces. Both take an actor on the decision key.
TEST_F(Battle, TheAlternativeAndGaugeLayoutsPlaceTheirWindows) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  struct Case {
    int layout;
    std::vector<Part> parts;
  } cases[] = {
      {1, {{120, "alternative_party_command", 0, 160, 320, 80}, {400, "alternative_commands", 0, 80, 320, 160}}},
      {2, {{400, "gauge_commands", 0, 80, 320, 160}}},
  };
  for (const Case& c : cases) {
    WriteGame([&c](TLcfDataBase& db) { db.battle.layout = c.layout; });
    ASSERT_EQ(Play(Path("game"), "150 Decision tap\n" + Decisions(330, 1000), 1000, c.parts, kBattleTestWords), 0)
        << stderr_;
    CompareShots(c.parts);
  }
}

// Enemies worth many levels: after the victory, experience and gold lines come each
// hero's level-up lines.
TEST_F(Battle, AVictoryWorthLevelsShowsEachLevelUp) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    for (size_t i = 0; i < db.enemies.Count(); ++i) {
      TLcfMonsterItem& e = db.enemies.ByIndex(i);
      e.exp = 4000;
      e.dropItem = 0;
    }
  });
  // 1360: a hero's level-up line, after the victory, experience, gold and learned-skill lines.
  const std::vector<Part> parts = {{1360, "level_up", 0, 0, 320, 32}};
  ASSERT_EQ(Play(Path("game"), Decisions(300, 2400), 2400, parts, kBattleTestWords), 0) << stderr_;
  EXPECT_EQ(Endings(), std::vector<std::string>{"0 7"});
  CompareShots(parts);
}

// The troop's pages run in the battle: a page whose condition holds at battle start aborts
// the battle, or beats every enemy with the enemy-HP command, before any command is entered.
TEST_F(Battle, TroopPagesRunAndTheirCommandsReachTheBattle) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  auto line = [](int32_t code, std::vector<int32_t> params) {
    TLcfEventScriptLine l;
    l.code = code;
    l.params = std::move(params);
    return l;
  };
  struct Case {
    std::vector<TLcfEventScriptLine> lines;
    std::string ending;
  } cases[] = {
      {{line(13410, {})}, "3 7"},
      {{line(13110, {0, 1, 0, 9999, 1}), line(13110, {1, 1, 0, 9999, 1}), line(13110, {2, 1, 0, 9999, 1})}, "0 7"},
  };
  for (const Case& c : cases) {
    WriteGame([&c, &line](TLcfDataBase& db) {
      TLcfMonGroupItem& troop = db.troops.ById(1);
      troop.pages.Clear();
      TLcfBattleEventPageItem& page = troop.pages.Append();
      page.trigger.flags = kTriggerVariable;  // variable 1 >= 0: holds from the start
      page.trigger.variableId = 1;
      page.trigger.variableValue = 0;
      page.commands.lines = c.lines;
      page.commands.lines.push_back(line(0, {}));
    });
    ASSERT_EQ(Play(Path("game"), Decisions(300, 700), 700, {}, kBattleTestWords), 0) << stderr_;
    EXPECT_EQ(Endings(), std::vector<std::string>{c.ending}) << c.ending;
    // Ended by the page: a battle fought by commands takes more than twice as long.
    EXPECT_EQ(Read("log.txt").find("\"frames\":700"), std::string::npos) << c.ending;
  }
}

// A page at battle start takes Mei out of the test party and adds her again: she stands
// last in the party's formation and the status window lists her last.
TEST_F(Battle, AMemberWhoJoinsMidBattleStandsWithTheParty) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    TLcfMonGroupItem& troop = db.troops.ById(1);
    troop.pages.Clear();
    TLcfBattleEventPageItem& page = troop.pages.Append();
    page.trigger.flags = kTriggerVariable;  // variable 1 >= 0: holds from the start
    page.trigger.variableId = 1;
    page.trigger.variableValue = 0;
    page.commands.lines = {{10330, 0, "", {1, 0, 3}}, {10330, 0, "", {0, 0, 3}}, {0, 0, "", {}}};
  });
  const std::vector<Part> parts = {{330, "joined", 0, 0, 320, 240}};
  ASSERT_EQ(Play(Path("game"), "", 340, parts, kBattleTestWords), 0) << stderr_;
  CompareShots(parts);
}

// On a terrain whose background is made of frame pictures, the first frame picture
// scrolls on its own: at speed 4 by half a pixel a frame, so after 60 frames the sky's
// clouds stand 30 pixels further right.
TEST_F(Battle, ATerrainsFramePictureScrollsBehindTheBattle) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    TLcfGroundItem& t = db.terrains.ById(1);
    t.backgroundKind = 1;
    t.frame1 = "Sky";
    t.frame1ScrollH = true;
    t.frame1SpeedH = 4;
  });
  fs::create_directories(Path("game/Frame"));
  fs::copy_file(build_ / "RTP" / "Panorama" / "Sky.png", Path("game/Frame/Sky.png"));
  const std::vector<Part> parts = {{200, "sky_a", 0, 15, 320, 40}, {260, "sky_b", 0, 15, 320, 40}};
  ASSERT_EQ(Play(Path("game"), "", 270, parts, "BattleTest HideTitle Window 1 0 0 1"), 0) << stderr_;
  const NimbraBitmap a = Crop(Picture("shot200.png"), parts[0]);
  const NimbraBitmap b = Crop(Picture("shot260.png"), parts[1]);
  const size_t bytes = static_cast<size_t>(a.BitsPerPixel / 8);
  bool shifted = true;
  for (int y = 0; y < a.Height; ++y)
    shifted &= std::memcmp(a.Row(y), b.Row(y) + 30 * bytes, (320 - 30) * bytes) == 0;
  EXPECT_TRUE(shifted);
  EXPECT_FALSE(a.Pixels == b.Pixels);
}

// Every weapon fires a projectile (the first picture of each hero's weapon list) that
// flies at its target for 80 motion steps before the hit.
TEST_F(Battle, ARangedWeaponsProjectileFliesAtItsTarget) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    for (size_t i = 0; i < db.items.Count(); ++i) {
      TLcfItemItem& item = db.items.ByIndex(i);
      if (!item.IsWeapon()) continue;
      for (int actor = 1; actor <= 4; ++actor) {
        TLcfCBADataItem& data = item.battlerData.GetOrCreate(actor);
        data.movement = 0;
        data.weaponPicture = -1;
        data.ranged = true;
        data.projectilePicture = 0;
        data.projectileSpeed = 1;
      }
    }
    for (size_t i = 0; i < db.battlerAnimations.Count(); ++i) {
      TLcfCBAWeaponItem& picture = *db.battlerAnimations.ByIndex(i).weapons.ItemAt(0);
      picture.fileName = "Weapons";
      picture.stripIndex = 0;
    }
  });
  const std::vector<Part> parts = {{350, "projectile_a", 0, 0, 320, 160}, {365, "projectile_b", 0, 0, 320, 160}};
  ASSERT_EQ(Play(Path("game"), Decisions(300, 600), 600, parts, kBattleTestWords), 0) << stderr_;
  CompareShots(parts);
}

// The hero whose commands open first (Tao) takes the row command, the row after the four
// commands: once his turn comes, his figure steps 24 pixels back, away from the enemies.
TEST_F(Battle, ChangingRowMovesTheFigureBack) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  const std::string script = "330 Down tap\n336 Down tap\n342 Down tap\n348 Down tap\n360 Decision tap\n";
  const std::vector<Part> parts = {{355, "row_before", 160, 40, 160, 120}, {460, "row_after", 160, 40, 160, 120}};
  ASSERT_EQ(Play(demo_.string(), script, 470, parts, kBattleTestWords), 0) << stderr_;
  CompareShots(parts);
}

// Rin's battler set shows her standing pose as battle animation 1 instead of picture
// frames: the animation's cells stand where her figure stood.
TEST_F(Battle, APoseShownAsABattleAnimation) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    TLcfBattleMyCharacterItem& standing = *db.battlerAnimations.ById(1).poses.ItemAt(0);
    standing.kind = 1;
    standing.battleAnimation = 1;
  });
  const std::vector<Part> parts = {{200, "pose_animation", 160, 20, 160, 140}};
  ASSERT_EQ(Play(Path("game"), "", 210, parts, kBattleTestWords), 0) << stderr_;
  CompareShots(parts);
}

// Weapons whose battler data asks for afterimages: halfway through Tao's jump at a slime,
// fading copies of his figure trail him along the arc.
TEST_F(Battle, AJumpLeavesAfterimages) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    for (size_t i = 0; i < db.items.Count(); ++i) {
      TLcfItemItem& item = db.items.ByIndex(i);
      for (size_t k = 0; item.IsWeapon() && k < item.battlerData.Count(); ++k) item.battlerData.ByIndex(k).afterimage = 1;
    }
  });
  const std::vector<Part> parts = {{336, "afterimages", 120, 20, 200, 140}};
  ASSERT_EQ(Play(Path("game"), Decisions(300, 400), 400, parts, kBattleTestWords), 0) << stderr_;
  CompareShots(parts);
}

TEST_F(Battle, BadTroopWordsStopTheBattleTestWithTheInvalidTroopMessage) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  for (const char* words : {"BattleTest HideTitle Window 99 0 0 0", "BattleTest HideTitle Window 1 0",
                            "BattleTest HideTitle Window 1 x 0 0"}) {
    EXPECT_EQ(Play(demo_.string(), "", 100, {}, words), 1) << words;
    EXPECT_NE(stderr_.find("指定的敵方群體為無效。"), std::string::npos) << words << ": " << stderr_;
    EXPECT_TRUE(Endings().empty());
  }
}

// Every hero gets the escape command as fifth row; the cursor goes down to it each time
// a command window may have opened.
TEST_F(Battle, EscapeByCommandSucceedsAgainstSlowEnemiesAndFailsAgainstFastOnes) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  std::string script;
  for (int f = 150; f < 1500; f += 40)
    for (int k = 0; k < 4; ++k) script += std::to_string(f + 6 * k) + " Down tap\n";
  for (int f = 174; f < 1500; f += 40) script += std::to_string(f + 6) + " Decision tap\n";
  struct Case {
    int enemyAgility;
    std::vector<std::string> endings;
  } cases[] = {{1, {"1 7"}}, {999, {}}};
  for (const Case& c : cases) {
    WriteGame([&c](TLcfDataBase& db) {
      AddEscapeCommand(db);
      for (size_t i = 0; i < db.enemies.Count(); ++i) {
        TLcfMonsterItem& e = db.enemies.ByIndex(i);
        e.agility = c.enemyAgility;
        e.attack = 0;  // nobody falls meanwhile
      }
    });
    EXPECT_EQ(Play(Path("game"), script, 1500, {}, kBattleTestWords), 0) << stderr_;
    EXPECT_EQ(Endings(), c.endings) << "enemy agility " << c.enemyAgility;
  }
}

// New game on the field map with an encounter at the first step.
std::function<void(TLcfMapTree&)> EncounterAtOnce() {
  return [](TLcfMapTree& t) {
    t.startPositions.positions[TLcfMapStartPosition::kParty] = {kFieldMap, 20, 2};
    t.GetOrCreate(kFieldMap).encounterRate = 1;
  };
}

TEST_F(Battle, AnEncounterEndsInGameOverOrBackOnTheFieldAsTheLayoutSays) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  const std::string script = "60 Decision tap\n200 Down tap\n230 Down tap\n" + Decisions(200, 1800);
  struct Case {
    const char* name;
    int enemyAttack;
    int defeatContinues;
    std::string ending;
  } cases[] = {
      {"victory", 1, 0, "0 0"},
      {"defeat, game over", 999, 0, "2 7"},
      {"defeat, the game goes on", 999, 1, "2 0"},
  };
  for (const Case& c : cases) {
    WriteGame(
        [&c](TLcfDataBase& db) {
          db.battle.defeatContinues = c.defeatContinues;
          for (size_t i = 0; i < db.enemies.Count(); ++i) {
            TLcfMonsterItem& e = db.enemies.ByIndex(i);
            e.attack = c.enemyAttack;
            if (c.enemyAttack > 1) e.agility = 500;  // they strike before anyone can choose
          }
        },
        EncounterAtOnce());
    EXPECT_EQ(Play(Path("game"), script, 1800, {{1790, "after", 0, 0, 320, 240}}, "TestPlay HideTitle Window"), 0)
        << stderr_;
    EXPECT_EQ(Endings(), std::vector<std::string>{c.ending}) << c.name;
    EXPECT_FALSE(IsBlack(Picture("shot1790.png"))) << c.name;
  }
}

// Terrain flags that always give an initiative or a back attack: the first-strike
// message and the party ready at once, or the party placed on the left with the
// enemies mirrored.
TEST_F(Battle, InitiativeAndBackAttackPlaceAndStartTheSides) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  struct Case {
    int flag;
    std::vector<Part> parts;
  } cases[] = {
      {0, {{400, "initiative", 0, 0, 320, 160}}},
      {1, {{400, "back_attack", 0, 0, 320, 160}}},
  };
  for (const Case& c : cases) {
    WriteGame(
        [&c](TLcfDataBase& db) {
          for (size_t i = 0; i < db.terrains.Count(); ++i) {
            TLcfGroundItem& t = db.terrains.ByIndex(i);
            t.specialBattles = 1 << c.flag;
            t.firstStrikeChance = t.backAttackChance = 100;
          }
          for (size_t i = 0; i < db.enemies.Count(); ++i) db.enemies.ByIndex(i).attack = 0;
        },
        [](TLcfMapTree& t) {
          EncounterAtOnce()(t);
          t.GetOrCreate(kFieldMap).backgroundMode = 0;  // the terrain decides the battle
        });
    ASSERT_EQ(Play(Path("game"), "60 Decision tap\n200 Down tap\n230 Down tap\n", 500, c.parts,
                   "TestPlay HideTitle Window"),
              0)
        << stderr_;
    CompareShots(c.parts);
  }
}

// The main menu holds one command: `command`.
void OnlyMenuCommand(TLcfDataBase& db, int command) {
  db.system.menuCount = 1;
  db.system.menu = {static_cast<uint8_t>(command), 0};
}

// Every encounter opens with the party's initiative: the heroes ready, the enemies' gauges
// empty. Fast, strong enemies beat the party soon after their gauges fill; in wait mode
// (chosen in the menu before the walk) they never fill while the first hero's commands are
// open, so the battle stands still.
TEST_F(Battle, WaitModeStopsTheGaugesWhileAHeroChooses) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame(
      [](TLcfDataBase& db) {
        OnlyMenuCommand(db, kMenuBattleMode);
        for (size_t i = 0; i < db.terrains.Count(); ++i) {
          TLcfGroundItem& t = db.terrains.ByIndex(i);
          t.specialBattles = 1;
          t.firstStrikeChance = 100;
        }
        for (size_t i = 0; i < db.enemies.Count(); ++i) {
          TLcfMonsterItem& e = db.enemies.ByIndex(i);
          e.attack = 999;
          e.agility = 999;
        }
      },
      [](TLcfMapTree& t) {
        EncounterAtOnce()(t);
        t.GetOrCreate(kFieldMap).backgroundMode = 0;
      });
  // The menu (opened at 300) switches to wait mode; the walk meets the encounter at 558.
  const std::string walk = "520 Down tap\n550 Down tap\n";
  const std::string waitMode = "300 Cancel tap\n360 Decision tap\n420 Cancel tap\n";
  // Active: the enemies beat the party while the first hero's commands are open; the
  // decision key then closes the defeat message. While the defeat shows, the status window
  // shows the fallen heroes' HP as it is after the last blow.
  ASSERT_EQ(Play(Path("game"), "60 Decision tap\n" + walk + Decisions(1500, 2000), 2000,
                 {{1490, "defeat_status", 0, 0, 320, 240}}, "TestPlay HideTitle Window"),
            0)
      << stderr_;
  EXPECT_EQ(Endings(), std::vector<std::string>{"2 7"}) << "active mode";
  CompareShots({{1490, "defeat_status", 0, 160, 320, 80}});
  // Wait mode: nothing moves while the commands stay open.
  ASSERT_EQ(Play(Path("game"), "60 Decision tap\n" + waitMode + walk, 2000, {{1990, "wait_mode", 0, 0, 320, 240}},
                 "TestPlay HideTitle Window"),
            0)
      << stderr_;
  EXPECT_TRUE(Endings().empty()) << "wait mode";
  EXPECT_NE(Read("log.txt").find("\"event\":\"battle\""), std::string::npos);
  CompareShots({{1990, "wait_mode", 0, 160, 320, 80}});
}

// A save made on the field after a won battle holds the experience and the dropped items.
TEST_F(Battle, ASaveAfterAVictoryHoldsTheExperienceAndTheDrops) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame(
      [](TLcfDataBase& db) {
        OnlyMenuCommand(db, kMenuSave);
        for (size_t i = 0; i < db.enemies.Count(); ++i) {
          TLcfMonsterItem& e = db.enemies.ByIndex(i);
          e.attack = 1;
          e.exp = 37;
          e.dropItem = 1;
          e.dropChance = 100;
        }
      },
      EncounterAtOnce());
  // The battle ends near frame 1830; then the menu's save into the first slot.
  const std::string script = "60 Decision tap\n200 Down tap\n230 Down tap\n" + Decisions(200, 2000) +
                             "2100 Cancel tap\n2160 Decision tap\n2260 Decision tap\n";
  ASSERT_EQ(Play(Path("game"), script, 2400, {}, "TestPlay HideTitle Window"), 0) << stderr_;
  ASSERT_EQ(Endings(), std::vector<std::string>{"0 0"});
  ASSERT_TRUE(fs::exists(Path("game/Save01.lsd"))) << "no save written";
  const std::string dump = Path("dump.json");
  ASSERT_EQ(std::system((std::string("'") + (build_ / "qavtool").string() + "' dump '" + Path("game/Save01.lsd") +
                         "' >'" + dump + "'")
                            .c_str()),
            0);
  // Both heroes (actors 1 and 3) won 2 x 37 experience from the two enemies, each of which
  // dropped item 1; the battle counts as a victory.
  const std::string json = Read("dump.json");
  auto count = [&json](const std::string& text) {
    size_t n = 0;
    for (size_t at = json.find(text); at != std::string::npos; at = json.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\"name\": \"experience\", \"int\": 74}"), 2u);
  EXPECT_EQ(count("\"name\": \"itemIds\", \"words\": [1]}"), 1u);
  EXPECT_EQ(count("\"name\": \"itemCounts\", \"byte\": 2}"), 1u);
  EXPECT_EQ(count("\"name\": \"victories\", \"int\": 1}"), 1u);
}

// A timer that runs in battle ends the battle when it runs out (result 3), though
// running out clears the timer's flags.
TEST_F(Battle, ATimerRunningOutInBattleAbortsIt) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  auto timerEvent = [](TLcfMap& map) {
    TLcfEventItem& e = map.events.GetOrCreate(90);
    e.x = 0;
    e.y = 0;
    TLcfEventPageItem& page = *e.pages.ItemAt(0);
    page.trigger = 3;  // autorun
    page.commands.lines = {{10230, 0, "", {0, 0, 3, 0, 0, 0}},   // timer 1: 3 seconds
                           {10230, 0, "", {1, 0, 0, 1, 1, 0}},   // started, visible, in battle
                           {12320, 0, "", {}}};                  // the event erases itself
  };
  WriteGame([](TLcfDataBase& db) {
    for (size_t i = 0; i < db.enemies.Count(); ++i) db.enemies.ByIndex(i).attack = 0;
  }, EncounterAtOnce(), timerEvent);
  ASSERT_EQ(Play(Path("game"), "60 Decision tap\n200 Down tap\n230 Down tap\n", 900, {}, "TestPlay HideTitle Window"), 0) << stderr_;
  EXPECT_EQ(Endings(), std::vector<std::string>{"3 0"});
}

}  // namespace
}  // namespace qav::e2e
