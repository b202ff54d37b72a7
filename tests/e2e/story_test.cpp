// The demo village's story end to end: after the opening, the party talks to the boy
// (a face and a choice in one window), takes his race, runs to the well against the
// timer, wins (the win counter shown through "\V"), then opens the chest, whose page
// changes to the open chest. Parts of the screenshots at fixed frames (the message
// window, the timer, the chest) are compared with small references beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run (a change of the
// village, its events or the window skin moves the pictures; look at them before keeping).
#include <cstdlib>
#include <cstring>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// The party walks a tile in 8 frames; taps are far enough apart for each step to end.
constexpr const char* kScript =
    "60 Decision tap\n"                                          // the title's new game
    "340 Decision tap\n420 Decision tap\n500 Decision tap\n"     // the opening's three messages
    "570 Up tap\n600 Up tap\n630 Left tap\n"                     // beside the boy's path at (14, 13)
    "700 Decision tap\n"                                         // talk to him
    "800 Decision tap\n"                                         // "Sure!"
    "880 Decision tap\n"                                         // "Ready... go!": the timer starts
    "930 Up tap\n960 Right tap\n984 Right tap\n1008 Right tap\n1032 Right tap\n1056 Right tap\n"
    "1080 Right tap\n1104 Right tap\n1128 Right tap\n1152 Right tap\n"  // along row 12 to the well
    "1190 Decision tap\n1290 Decision tap\n"                    // the well: the race is won
    "1320 Down tap\n1350 Right tap\n1380 Right tap\n1410 Right tap\n"
    "1440 Down tap\n1470 Down tap\n1500 Down tap\n1530 Right tap\n"     // beside the chest, facing it
    "1560 Decision tap\n1650 Decision tap\n"                    // open it, close the message
    "1720 Decision tap\n";                                      // look again: it is empty

struct Part {
  int frame;
  const char* name;
  int x, y, width, height;
};

// 790: the boy's question with his face and the two choices (bottom window);
// 920: the race's timer at 15 seconds; 1240: the boy admits defeat, "Races you won: 1";
// 1540, 1700: the chest before and after opening (the party beside it);
// 1620: "Found Potion x2!" (top window); 1780: "The chest is empty." with its second line.
constexpr Part kParts[] = {
    {790, "choice", 0, 160, 320, 80},  {920, "timer", 0, 0, 64, 24},       {1240, "won", 0, 160, 320, 80},
    {1540, "chest_closed", 240, 140, 80, 60}, {1620, "found", 0, 0, 320, 80}, {1700, "chest_open", 240, 140, 80, 60},
    {1780, "empty", 0, 0, 320, 80},
};

NimbraBitmap Crop(const NimbraBitmap& b, const Part& p) {
  NimbraBitmap out;
  out.Resize(p.width, p.height, b.BitsPerPixel, "bad crop");
  out.Palette = b.Palette;
  const int bytes = b.BitsPerPixel / 8;
  for (int y = 0; y < p.height; ++y)
    std::memcpy(out.Row(y), b.Row(p.y + y) + static_cast<size_t>(p.x * bytes), static_cast<size_t>(p.width * bytes));
  return out;
}

class Story : public PlayerTest {};

TEST_F(Story, TheBoysRaceTheWellAndTheChestPlayWithFacesChoicesTimerAndPageChange) {
  const char* bin = std::getenv("QAV_BIN");
  const fs::path build = fs::path(bin ? bin : "build/bin");
  const fs::path game = build / ".." / "demo-game";
  if (!fs::exists(game / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  Write("script.txt", kScript);
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames 1790";
  for (const Part& p : kParts)
    args += " --screenshot " + std::to_string(p.frame) + ":" + Path("shot" + std::to_string(p.frame) + ".png");
  args += " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;

  const fs::path references = fs::path(QAV_SOURCE_DIR) / "tests" / "e2e" / "story";
  const bool update = std::getenv("QAV_UPDATE_REFERENCES") != nullptr;
  std::vector<NimbraBitmap> got;
  for (const Part& p : kParts) {
    const std::string name = std::string(p.name) + ".png";
    got.push_back(Crop(Picture("shot" + std::to_string(p.frame) + ".png"), p));
    if (update) {
      fs::create_directories(references);
      ASSERT_TRUE(platform::WriteFileAtomic((references / name).string(), TNimbraPng::Save(got.back())));
    }
    NimbraBitmap want;
    auto bytes = platform::ReadWholeFile((references / name).string());
    ASSERT_TRUE(bytes) << "no reference " << name;
    TNimbraPng::Load(want, *bytes);
    EXPECT_TRUE(got.back().Pixels == want.Pixels) << "frame " << p.frame << " differs from " << name;
  }
  EXPECT_FALSE(got[3].Pixels == got[5].Pixels) << "the chest shows its open page";
}

// The collapse watch: with the collapse switch turned on (here through the debug screen)
// and no time left, the watch says the cave collapses and the game is over.
constexpr const char* kCollapseScript =
    "60 Decision tap\n"
    "300 Decision tap\n340 Decision tap\n380 Decision tap\n420 Decision tap\n460 Decision tap\n"
    "500 Decision tap\n540 Decision tap\n580 Decision tap\n620 Decision tap\n660 Decision tap\n"
    "700 Decision tap\n740 Decision tap\n780 Decision tap\n820 Decision tap\n860 Decision tap\n"
    "950 F9 tap\n960 Decision tap\n"                                     // the switches 1-10
    "966 Down tap\n972 Down tap\n978 Down tap\n984 Down tap\n990 Down tap\n996 Down tap\n"
    "1002 Decision tap\n"                                                 // switch 7 on: the cave collapses
    "1010 Cancel tap\n1016 Cancel tap\n"                                  // back to the field
    "1150 Decision tap\n";                                                // close the message

TEST_F(Story, WhenTheCollapseTimeRunsOutTheCaveFallsAndTheGameIsOver) {
  const char* bin = std::getenv("QAV_BIN");
  const char* source = std::getenv("QAV_SOURCE");
  const fs::path build = fs::path(bin ? bin : "build/bin");
  const fs::path game = build / ".." / "demo-game";
  if (!fs::exists(game / "QAV_RT.ldb") || source == nullptr) GTEST_SKIP() << "the demo game is not built";
  Write("script.txt", kCollapseScript);
  const Part parts[] = {{1100, "collapse", 0, 0, 320, 80}, {1400, "collapse_gameover", 0, 0, 320, 240}};
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames 1400";
  for (const Part& p : parts)
    args += " --screenshot " + std::to_string(p.frame) + ":" + Path("shot" + std::to_string(p.frame) + ".png");
  args += " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  const fs::path references = fs::path(source) / "tests" / "e2e" / "story";
  for (const Part& p : parts) {
    const std::string name = std::string(p.name) + ".png";
    NimbraBitmap got = Crop(Picture("shot" + std::to_string(p.frame) + ".png"), p);
    if (std::getenv("QAV_UPDATE_REFERENCES") != nullptr) {
      ASSERT_TRUE(platform::WriteFileAtomic((references / name).string(), TNimbraPng::Save(got)));
    }
    NimbraBitmap want;
    auto bytes = platform::ReadWholeFile((references / name).string());
    ASSERT_TRUE(bytes) << "no reference " << name;
    TNimbraPng::Load(want, *bytes);
    EXPECT_TRUE(got.Pixels == want.Pixels) << "frame " << p.frame << " differs from " << name;
  }
}

}  // namespace
}  // namespace qav::e2e
