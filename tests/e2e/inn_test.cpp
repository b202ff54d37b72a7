// The demo's Lantern Inn end to end: after the opening and the hero's name, the party
// walks into the inn, Tao joins (he is in the menu's member list and leaves the room), the
// innkeeper asks for the night's price with the gold shown (the stay greyed and refused
// without the gold, then declined), and the shop opens on its menu and its goods, with the
// members' figures and the marks for a sword. The whole screen at fixed frames is compared
// with references beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run (a change of the
// demo's village, inn or window skin moves the pictures; look at them before keeping).
#include <cstdlib>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// Frames are the game's own: the run moves them past the opening's movie.
constexpr const char* kScript =
    "60 Decision tap\n"                                                    // the title's new game
    "340 Decision tap\n420 Decision tap\n500 Decision tap\n"               // the opening's messages
    "560 Decision tap\n580 Up tap\n600 Left tap\n620 Decision tap\n"       // the hero's name
    "950 Right down\n990 Right up\n1000 Up down\n1052 Up up\n"              // to the inn's door
    "1060 Right down\n1096 Right up\n1105 Up down\n1135 Up up\n"
    "1300 Right tap\n1330 Up tap\n1360 Up tap\n"                           // below Tao
    "1390 Decision tap\n1480 Decision tap\n1570 Decision tap\n1660 Decision tap\n1790 Decision tap\n"
    "1860 Cancel tap\n1970 Cancel tap\n"                                   // the menu and back
    "2060 Right tap\n2090 Right tap\n2120 Up tap\n2150 Up tap\n"           // before the innkeeper
    "2180 Decision tap\n2290 Decision tap\n2350 Down tap\n2380 Decision tap\n"  // stay (refused), leave
    "2470 Left tap\n2500 Left tap\n2530 Left tap\n2560 Left tap\n2590 Left tap\n2620 Left tap\n"
    "2650 Left tap\n2680 Left tap\n2710 Up tap\n"                          // before the shopkeeper
    "2740 Decision tap\n2860 Decision tap\n"                               // the shop, then buy
    "2930 Down tap\n2960 Down tap\n2990 Down tap\n"                        // down to the bronze sword
    "3040 Cancel tap\n3100 Cancel tap\n";                                  // back to the menu, leave

// 1969: the menu with Tao as the third member; 2289: the inn's question, 0 gold; 2859: the
// shop's menu; 3039: the goods with the sword selected; 3190: the inn again, Tao gone.
constexpr int kFrames[] = {1969, 2289, 2859, 3039, 3190};

class Inn : public PlayerTest {};

TEST_F(Inn, TaoJoinsTheInnAsksItsPriceAndTheShopShowsItsGoods) {
  const char* bin = std::getenv("QAV_BIN");
  const char* source = std::getenv("QAV_SOURCE");
  const fs::path build = fs::path(bin ? bin : "build/bin");
  const fs::path game = build / ".." / "demo-game";
  if (!fs::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  Write("script.txt", ScriptPastIntroMovie(kScript));
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames " + std::to_string(PastIntroMovie(3191));
  for (int f : kFrames)
    args += " --screenshot " + std::to_string(PastIntroMovie(f)) + ":" + Path("shot" + std::to_string(f) + ".png");
  args += " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;

  const fs::path references = fs::path(source ? source : ".") / "tests" / "e2e" / "inn";
  const bool update = std::getenv("QAV_UPDATE_REFERENCES") != nullptr;
  for (int f : kFrames) {
    const std::string shot = "shot" + std::to_string(f) + ".png";
    const std::string name = "inn" + std::to_string(f) + ".png";
    if (update) {
      fs::create_directories(references);
      fs::copy_file(root_ / shot, references / name, fs::copy_options::overwrite_existing);
    }
    NimbraBitmap got = Picture(shot);
    NimbraBitmap want;
    auto bytes = platform::ReadWholeFile((references / name).string());
    ASSERT_TRUE(bytes) << "no reference " << name;
    TNimbraPng::Load(want, *bytes);
    EXPECT_TRUE(got.Pixels == want.Pixels) << "frame " << f << " differs from " << name;
  }
}

}  // namespace
}  // namespace qav::e2e
