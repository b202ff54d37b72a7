// Escapes and the demo's event battles end to end: an escaping party runs off the screen
// before its battle ends, and the cave skeleton's battle, met in the demo's own cave map,
// takes the event's branch for its real result: a victory erases the skeleton, an escape
// ends the event's list and leaves the skeleton standing (it comes again), a defeat ends
// the game (the event does not let a defeat go on).
//
// QAV_UPDATE_REFERENCES=1 rewrites the references in tests/e2e/battle from this run.
#include <cstring>

#include "player/data/LD_MapTree.h"
#include "player/data/LD_Monster.h"
#include "player/data/LD_System.h"
#include "tests/e2e/BattleGame.h"

namespace qav::e2e {
namespace {

constexpr int kCaveMap = 5;

// Taps of Down to the escape command (the fifth) and the decision key, every 40 frames in
// [from, to).
std::string EscapeTaps(int from, int to) {
  std::string script;
  for (int f = from; f < to; f += 40) {
    for (int k = 0; k < 4; ++k) script += std::to_string(f + 6 * k) + " Down tap\n";
    script += std::to_string(f + 30) + " Decision tap\n";
  }
  return script;
}

bool IsBlackArea(const NimbraBitmap& b, int x, int y, int width, int height) {
  const size_t bytes = static_cast<size_t>(b.BitsPerPixel / 8);
  for (int row = y; row < y + height; ++row)
    for (size_t i = 0; i < static_cast<size_t>(width) * bytes; ++i)
      if (b.Row(row)[static_cast<size_t>(x) * bytes + i] != 0) return false;
  return true;
}

class EventBattle : public BattleGame {
protected:
  size_t Battles() const {
    const std::string log = Read("log.txt");
    size_t n = 0;
    for (size_t at = log.find("\"event\":\"battle\""); at != std::string::npos; at = log.find("\"event\":\"battle\"", at + 1))
      ++n;
    return n;
  }
};

// Against enemies of agility 1 the heroes' first escape succeeds. The party then runs off
// to the right, away from the enemies, 6 pixels a frame, and is gone well before the
// battle ends (30 frames after the escape). The backdrop is left out so that the figures
// stand on black.
TEST_F(EventBattle, AnEscapingPartyRunsOffTheScreenSixPixelsAFrame) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  WriteGame([](TLcfDataBase& db) {
    AddEscapeCommand(db);
    db.system.battleTestBackground = "";
    for (size_t i = 0; i < db.enemies.Count(); ++i) {
      TLcfMonsterItem& e = db.enemies.ByIndex(i);
      e.agility = 1;
      e.attack = 0;
    }
  });
  // The escape is carried out in frame 460; 463 to 470 show the run, 466 halfway.
  constexpr int kFirst = 463, kLast = 470, kGone = 480;
  constexpr int kTop = 55, kHeight = 103;  // the figures' rows, above the windows
  std::vector<Part> parts = {{kGone, "gone", 0, 0, 320, 240}};
  for (int f = kFirst; f <= kLast; ++f) parts.push_back({f, "run", 0, 0, 320, 240});
  ASSERT_EQ(Play(Path("game"), EscapeTaps(150, 500), 600, parts, "BattleTest HideTitle Window 1 0 0 0"), 0)
      << stderr_;
  ASSERT_EQ(Endings(), std::vector<std::string>{"1 7"});
  EXPECT_NE(Read("log.txt").find("{\"frame\":491,\"event\":\"battleEnd\""), std::string::npos)
      << "the battle ends 30 frames after the escape";

  const size_t bytes = 3;
  for (int f = kFirst; f < kLast; ++f) {
    const NimbraBitmap a = Picture("shot" + std::to_string(f) + ".png"), b = Picture("shot" + std::to_string(f + 1) + ".png");
    ASSERT_EQ(a.BitsPerPixel, 24);
    // The party's half: every figure stands 6 pixels further right; nothing follows them
    // in from the left. The enemies' half stays as it was.
    bool moved = true;
    for (int y = kTop; y < kTop + kHeight; ++y)
      moved &= std::memcmp(a.Row(y) + 200 * bytes, b.Row(y) + 206 * bytes, (320 - 206) * bytes) == 0;
    EXPECT_TRUE(moved) << "frame " << f + 1;
    EXPECT_TRUE(IsBlackArea(b, 200, kTop, 6, kHeight)) << "frame " << f + 1;
    EXPECT_FALSE(IsBlackArea(b, 210, kTop, 100, kHeight)) << "frame " << f + 1;
    EXPECT_EQ(Crop(a, 0, kTop, 200, kHeight).Pixels, Crop(b, 0, kTop, 200, kHeight).Pixels) << "frame " << f + 1;
  }
  EXPECT_TRUE(IsBlackArea(Picture("shot" + std::to_string(kGone) + ".png"), 200, kTop, 120, kHeight));
  CompareShots({{466, "escape_run", 160, kTop, 160, kHeight}});
}

// The cave's skeleton (event 5 of map 5) walks up to the party, which starts beside it,
// and its touch starts the battle with troop 4 in frame 419. Its list: on victory the
// event erases itself; an escape ends the list; a defeat is game over.
TEST_F(EventBattle, TheCaveSkeletonsBattleTakesTheBranchOfItsRealResult) {
  if (!DemoBuilt()) GTEST_SKIP() << "the demo game is not built";
  struct Case {
    const char* name;
    std::function<void(TLcfMonsterItem&)> enemy;
    bool escapeCommand;
    std::string script;
    std::vector<std::string> endings;
    size_t battles;
    std::vector<Part> parts;
  } cases[] = {
      // Back on the field after the victory the skeleton is gone for good.
      {"victory", [](TLcfMonsterItem& e) { e.maxHP = 1, e.attack = 0; }, false, Decisions(480, 1100), {"0 0"}, 1,
       {{1200, "skeleton_victory", 112, 80, 96, 64}}},
      // After the escape it stands beside the party again and soon starts a second battle.
      {"escape", [](TLcfMonsterItem& e) { e.agility = 1, e.attack = 0; }, true, EscapeTaps(480, 740), {"1 0"}, 2,
       {{820, "skeleton_escape", 112, 80, 96, 64}}},
      {"defeat", [](TLcfMonsterItem& e) { e.agility = 500, e.attack = 999; }, false, Decisions(480, 1100), {"2 7"}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGame(
        [&c](TLcfDataBase& db) {
          if (c.escapeCommand) AddEscapeCommand(db);
          for (size_t i = 0; i < db.enemies.Count(); ++i) c.enemy(db.enemies.ByIndex(i));
        },
        [](TLcfMapTree& t) { t.startPositions.positions[TLcfMapStartPosition::kParty] = {kCaveMap, 19, 12}; }, {},
        kCaveMap);
    ASSERT_EQ(Play(Path("game"), "60 Decision tap\n" + c.script, 1300, c.parts, "TestPlay HideTitle Window"), 0)
        << stderr_;
    EXPECT_NE(Read("log.txt").find("{\"frame\":419,\"event\":\"battle\",\"troop\":4}"), std::string::npos);
    EXPECT_EQ(Endings(), c.endings);
    EXPECT_EQ(Battles(), c.battles);
    CompareShots(c.parts);
  }
}

}  // namespace
}  // namespace qav::e2e
