// The demo's Lantern Inn end to end: after the opening, the hero's name and the purse of
// 100 gold, the party walks into the inn, Tao joins (he is in the menu's member list and
// leaves the room), the innkeeper asks for the night's price with the gold shown, the stay
// is paid and the morning comes, and in the shop the members' figures and marks show for a
// sword before a potion is bought; the menu then shows the gold left. The whole screen at
// fixed frames is compared with references beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run (a change of the
// demo's village, inn or window skin moves the pictures; look at them before keeping).
#include <cstdlib>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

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
    "2180 Decision tap\n2290 Decision tap\n"                               // ask, stay
    "2940 Decision tap\n"                                                  // good morning
    "3030 Left tap\n3060 Left tap\n3090 Left tap\n3120 Left tap\n3150 Left tap\n3180 Left tap\n"
    "3210 Left tap\n3240 Left tap\n3270 Up tap\n"                          // before the shopkeeper
    "3300 Decision tap\n3450 Decision tap\n"                               // the shop, then buy
    "3540 Down tap\n3570 Down tap\n3600 Down tap\n"                        // down to the bronze sword
    "3650 Up tap\n3680 Up tap\n3710 Up tap\n"                              // back to the potion
    "3760 Decision tap\n3830 Decision tap\n"                               // one potion, bought
    "3930 Cancel tap\n4000 Cancel tap\n4110 Cancel tap\n";                 // the shop's menu, leave, the menu

// 1969: the menu with Tao as the third member; 2289: the inn's question with 100 gold;
// 2939: the morning after the stay; 3649: the goods with the sword selected (80 gold);
// 3829: one potion in the quantity box; 4240: the menu with 50 gold left.
constexpr int kFrames[] = {1969, 2289, 2939, 3649, 3829, 4240};

class Inn : public PlayerTest {};

TEST_F(Inn, TaoJoinsTheStayIsPaidAndTheShopSellsAPotion) {
  const char* bin = std::getenv("QAV_BIN");
  const char* source = std::getenv("QAV_SOURCE");
  const fs::path build = fs::path(bin ? bin : "build/bin");
  const fs::path game = build / ".." / "demo-game";
  if (!fs::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  Write("script.txt", kScript);
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames 4241";
  for (int f : kFrames) args += " --screenshot " + std::to_string(f) + ":" + Path("shot" + std::to_string(f) + ".png");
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
