// The screen, picture, character and map commands over a game state of their own: what
// each leaves in the state, the waits they set, and game data out of range doing nothing.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/state/SaveData.h"
#include "tests/events/ScriptBuilder.h"

namespace qav::test {
namespace {

// A 6 x 4 map entered by a game state of its own; the party stands at (1, 1).
class ScreenCommands : public ::testing::Test {
protected:
  void SetUp() override {
    DataBase().chipsets.GetOrCreate(1);
    file.chipsetId = 1;
    file.Resize(6, 4);
    game.map.Attach(&file, &game.panorama);
    game.events.Rebuild(file);
    game.party.mapId = 1;
    game.party.x = game.party.y = 1;
  }
  void TearDown() override { DataBase().Reset(); }

  // Runs `rows` (then the end line) in the main interpreter for one frame; a wait a
  // command sets counts that frame too, so waitCount is one below the wait.
  TLcfgScripter& Run(std::initializer_list<Row> rows) {
    TLcfEventScriptList list = Script(rows);
    list.lines.push_back({0, 0, "", {}});
    game.scripter.StartList(0, list);
    game.scripter.RunFrame();
    return game.scripter;
  }

  TLcfMap file{1};
  TLcfgSaveData game;
};

TEST_F(ScreenCommands, TintFlashAndShakeSetTheScreenAndTheirWaits) {
  Run({{11030, 0, "", {0, 50, 150, 100, 10, 1}}});
  EXPECT_EQ(game.screen.tintTargetRed, 0);
  EXPECT_EQ(game.screen.tintFrames, 60);
  EXPECT_EQ(game.scripter.waitCount, 59);

  struct Case {
    Row line;
    int mode, frames, wait;
  } flashes[] = {
      {{11040, 0, "", {31, 0, 0, 20, 5, 1}}, 0, 30, 29},           // six parameters: once, with its wait
      {{11040, 0, "", {31, 0, 0, 20, 5, 1, 1}}, 1, 30, 0},         // repeating: never waits
      {{11040, 0, "", {31, 0, 0, 20, 5, 1, 2}}, 2, 0, 0},          // stop
  };
  for (const Case& c : flashes) {
    Run({c.line});
    EXPECT_EQ(game.screen.flashMode, c.mode) << c.line.params.size();
    EXPECT_EQ(game.screen.flashFrames, c.frames) << c.line.params.size();
    EXPECT_EQ(game.scripter.waitCount, c.wait) << c.line.params.size();
  }

  Run({{11050, 0, "", {4, 5, 3, 0, 1}}});  // repeating shake
  EXPECT_EQ(game.screen.shakeFrames, 65535);
  EXPECT_EQ(game.screen.shakeMode, 1);
  Run({{11050, 0, "", {4, 5, 3, 0, 2}}});
  EXPECT_EQ(game.screen.shakeFrames, 0);
  Run({{11050, 0, "", {4, 5, 3, 1}}});  // four parameters: once, waiting 18 frames
  EXPECT_EQ(game.screen.shakeFrames, 18);
  EXPECT_EQ(game.scripter.waitCount, 17);
}

TEST_F(ScreenCommands, PicturesTakeTheirHalvesAndIgnoreNumbersOutsideTheList) {
  // 15 parameters: the top transparency (p6) serves both halves; 16: p14 is the bottom's.
  std::vector<int32_t> show{3, 0, 100, 80, 0, 150, 40, 1, 100, 100, 100, 100, 0, 0, 90};
  Run({{11110, 0, "", show}});
  EXPECT_DOUBLE_EQ(game.pictures.PictureAt(3).bottomTransparency, 40);
  EXPECT_DOUBLE_EQ(game.pictures.PictureAt(3).zoom, 150);
  EXPECT_TRUE(game.pictures.PictureAt(3).transparentColor0);
  show.push_back(0);
  Run({{11110, 0, "", show}});
  EXPECT_DOUBLE_EQ(game.pictures.PictureAt(3).bottomTransparency, 90);

  // Move with zoom, transparency and rotation over 2 seconds, waiting for it.
  Run({{11120, 0, "", {3, 0, 10, 20, 0, 50, 100, 0, 100, 100, 100, 100, 1, 6, 20, 1}}});
  EXPECT_EQ(game.scripter.waitCount, 119);
  for (int i = 0; i < 120; ++i) game.pictures.UpdateAll();
  const TLcfgPictureItem& p = game.pictures.PictureAt(3);
  EXPECT_DOUBLE_EQ(p.x, 10);
  EXPECT_DOUBLE_EQ(p.zoom, 50);
  EXPECT_DOUBLE_EQ(p.topTransparency, 100);
  EXPECT_DOUBLE_EQ(p.bottomTransparency, 100);
  EXPECT_DOUBLE_EQ(p.angle, 6 * 120);

  // Numbers 0 and 51 from game data do nothing at all.
  for (int n : {0, 51, -4}) {
    Run({{11110, 0, "", {n, 0, 1, 1}}, {11120, 0, "", {n}}, {11130, 0, "", {n}}});
    EXPECT_FALSE(game.scripter.IsRunning()) << n;
  }
  Run({{11130, 0, "", {3}}});
  EXPECT_TRUE(game.pictures.PictureAt(3).name.empty());
}

TEST_F(ScreenCommands, ARouteForTheRiddenBoatMovesTheParty) {
  game.party.vehicleType = 1;
  game.party.aboard = true;
  game.ship.SetPosition(1, 4, 2);  // on the party's map
  Run({{11330, 0, "", {10002, 3, 0, 0, 1, 1}}});  // two "move right" commands
  EXPECT_TRUE(game.party.forcedActive);
  EXPECT_FALSE(game.boat.forcedActive);
  EXPECT_EQ(game.party.forcedRoute.Count(), 2u);
  // Frequency and the wait for all movement.
  Run({{11330, 0, "", {10003, 99, 1, 0, 1}}, {11340}});
  EXPECT_TRUE(game.ship.forcedActive);
  EXPECT_EQ(game.ship.frequency, 8);
  EXPECT_TRUE(game.scripter.routeWait);
  Run({{11350}});
  EXPECT_FALSE(game.party.forcedActive);
  EXPECT_FALSE(game.ship.forcedActive);
}

TEST_F(ScreenCommands, SelectorsAndTilesOutOfRangeChangeNothing) {
  const auto transitions = game.system.transitionOverrides;
  Run({{10660, 0, "Boss", {7, 0, 100, 100, 50}},
       {10660, 0, "Boss", {-1}},
       {10670, 0, "Bell", {12, 100, 100, 50}},
       {10690, 0, "", {6, 3}},
       {10690, 0, "", {-1, 3}},
       {10850, 0, "", {3, 0, 1, 4, 4}},
       {11750, 0, "", {0, 5, 144}},
       {11750, 0, "", {1, 200, 3}},
       {11750, 0, "", {2, 1, 3}},
       {11810, 0, "", {0, 0, 9, 9, 0, 0}}});
  EXPECT_FALSE(game.scripter.IsRunning());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(game.system.musicOverrides[static_cast<size_t>(i)].fileName, "") << i;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(game.system.soundOverrides[static_cast<size_t>(i)].fileName, "") << i;
  EXPECT_EQ(game.system.transitionOverrides, transitions);
  for (int i = 0; i < 144; ++i) {
    EXPECT_EQ(game.map.lowerSubstitution[static_cast<size_t>(i)], i);
    EXPECT_EQ(game.map.upperSubstitution[static_cast<size_t>(i)], i);
  }
  EXPECT_EQ(game.teleport.EscapePoint().x, 0) << "map 0 is the escape point, never a destination";

  // In range they take effect.
  Run({{10660, 0, "Boss", {6, 0, 90, 100, 50}}, {10690, 0, "", {5, 3}}, {11750, 0, "", {1, 5, 143}}});
  EXPECT_EQ(game.system.GetMusic(TSystemMusic::GameOver).fileName, "Boss");
  EXPECT_EQ(game.system.GetTransition(TSystemTransition::BattleEndShow), 3);
  EXPECT_EQ(game.map.upperSubstitution[5], 143);
}

// Records teleport requests.
class RecordingField : public TFieldHost {
public:
  using TFieldHost::TFieldHost;
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t direction, const void*) override {
    requests.push_back({mapId, x, y, direction});
  }
  std::vector<std::array<int32_t, 4>> requests;
};

TEST_F(ScreenCommands, AParallelListMovingTheRiddenVehicleToAnotherMapLeavesItToTheField) {
  RecordingField field(&game.EventWorld());
  game.Host().SetField(&field);
  struct HostOf : THostSource {
    explicit HostOf(TLcfgSaveData& g) : game(g) {}
    TScripterHost& Host() override { return game.Host(); }
    TLcfgSaveData& game;
  } source{game};
  game.party.vehicleType = 2;
  game.party.aboard = true;
  TLcfgRegularScripter parallel;
  parallel.hostSource = &source;
  parallel.StartList(0, Script({{10850, 0, "", {1, 0, 7, 3, 2, 4}}, {10850, 0, "", {1, 0, 1, 4, 2, 4}}, {0}}));
  parallel.RunParallel();
  ASSERT_EQ(field.requests.size(), 1u);
  EXPECT_EQ(field.requests[0], (std::array<int32_t, 4>{7, 3, 2, 4}));
  // The second line stays on the party's map: the party moves at once.
  EXPECT_EQ(game.party.mapId, 1);
  EXPECT_EQ(game.party.x, 4);
  EXPECT_EQ(game.party.y, 2);
  EXPECT_EQ(game.party.moveDirection, kDirLeft);
  game.Host().SetField(nullptr);
}

}  // namespace
}  // namespace qav::test

namespace qav::test {
namespace {

TEST_F(ScreenCommands, WaitForAllMovementResumesOnTheFrameTheRouteEnds) {
  TLcfEventItem& door = file.events.GetOrCreate(1);
  door.x = 3;
  door.y = 1;
  door.pages.GetOrCreate(1);
  game.events.Rebuild(file);
  game.events.RefreshAll();
  // Face right, wait, face down at frequency 2.
  TLcfEventScriptList list = Script({{11330, 0, "", {10005, 2, 0, 0, 13, 23, 14}},
                                     {11340},
                                     {10210, 0, "", {0, 1, 1, 0}},
                                     {0}});
  game.scripter.StartList(1, list);
  int resumed = -1, ended = -1;
  for (int frame = 1; frame <= 400 && resumed < 0; ++frame) {
    for (size_t i = 0; i < game.map.CharacterCount(); ++i)
      if (TLcfgCharacter* c = game.map.Character(i)) c->updated = false;
    for (size_t i = 0; i < game.map.CharacterCount(); ++i)
      if (TLcfgCharacter* c = game.map.Character(i)) c->Update();
    if (ended < 0 && frame > 1 && !game.events.ItemById(1).forcedActive) ended = frame;
    game.scripter.RunFrame();
    if (game.system.GetSwitch(1)) resumed = frame;
  }
  // The characters move before the interpreter runs: the list goes on in the very frame
  // the route ended, not one later.
  EXPECT_GT(ended, 100);
  EXPECT_EQ(resumed, ended);
}

}  // namespace
}  // namespace qav::test
