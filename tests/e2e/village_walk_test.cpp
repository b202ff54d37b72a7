// The demo village end to end: a new game from the title, the opening messages and the
// hero's name, then the party walks with the arrow keys, bumps into the farm's fence,
// walks to the inn, enters through its door event and leaves again through the exit. Screenshots at fixed
// frames are compared with references kept beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run (the demo's
// village or its opening scene changing moves the pictures; look at them before keeping).
#include <cstdlib>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// The party walks a tile in 8 frames; a key held for 8 n - 4 frames makes n steps. Frames are
// the game's own: the run moves them past the opening's movie.
constexpr const char* kScript =
    "60 Decision tap\n"  // the title's new game
    // The opening scene's messages, then the hero's name: one letter, up to the last row,
    // left over the empty last column onto the confirm cell, confirm.
    "340 Decision tap\n420 Decision tap\n500 Decision tap\n"
    "560 Decision tap\n580 Up tap\n600 Left tap\n620 Decision tap\n"
    // From (15, 15): two steps right, then against the fence at (18, 15).
    "950 Right down\n990 Right up\n"
    // Up the cobbles to the path (17, 8), along it to (22, 8), up to the inn's door.
    "1000 Up down\n1052 Up up\n1060 Right down\n1096 Right up\n1105 Up down\n1135 Up up\n"
    // Inside, one step down onto the exit.
    "1300 Down down\n1304 Down up\n";

class VillageWalk : public PlayerTest {};

TEST_F(VillageWalk, PartyWalksBumpsTheFenceEntersTheInnAndComesBack) {
  const char* bin = std::getenv("QAV_BIN");
  const fs::path build = fs::path(bin ? bin : "build/bin");
  const fs::path game = build / ".." / "demo-game";
  if (!fs::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  // 990: held against the fence; 1100: at the inn's door; 1250: inside the inn;
  // 1450: back in the village below the door.
  const int frames[] = {990, 1100, 1250, 1450};
  Write("script.txt", ScriptPastIntroMovie(kScript));
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() +
                     "' --seed 1 --input '" + Path("script.txt") + "' --frames " + std::to_string(PastIntroMovie(1450));
  for (int f : frames)
    args += " --screenshot " + std::to_string(PastIntroMovie(f)) + ":" + Path("shot" + std::to_string(f) + ".png");
  args += " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;

  const fs::path references = fs::path(QAV_SOURCE_DIR) / "tests" / "e2e" / "village";
  const bool update = std::getenv("QAV_UPDATE_REFERENCES") != nullptr;
  for (int f : frames) {
    const std::string name = "walk" + std::to_string(f) + ".png";
    const fs::path shot = root_ / ("shot" + std::to_string(f) + ".png");
    if (update) {
      fs::create_directories(references);
      fs::copy_file(shot, references / name, fs::copy_options::overwrite_existing);
    }
    NimbraBitmap got = Picture("shot" + std::to_string(f) + ".png");
    NimbraBitmap want;
    auto bytes = platform::ReadWholeFile((references / name).string());
    ASSERT_TRUE(bytes) << "no reference " << name;
    TNimbraPng::Load(want, *bytes);
    EXPECT_TRUE(got.Pixels == want.Pixels) << "frame " << f << " differs from " << name;
  }
  // The inn is another map: its picture shares nothing with the village's.
  EXPECT_FALSE(Read("shot1100.png") == Read("shot1250.png"));
}

}  // namespace
}  // namespace qav::e2e
