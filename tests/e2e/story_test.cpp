// The demo village's story end to end: after the opening and the hero's name, the party
// talks to the boy (a face and a choice in one window), takes his race, runs to the well
// against the timer, wins (the win counter shown through "\V"), then opens the chest, whose
// page changes to the open chest and whose potions are in the menu's item list. Parts of
// the screenshots at fixed frames (the message window, the timer, the chest, the menu) are
// compared with small references beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run (a change of the
// village, its events or the window skin moves the pictures; look at them before keeping).
#include <cstdlib>
#include <cstring>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// The party walks a tile in 8 frames; taps are far enough apart for each step to end. Frames
// here are the game's own: the runs move them past the opening's movie.
constexpr const char* kScript =
    "60 Decision tap\n"                                          // the title's new game
    "340 Decision tap\n420 Decision tap\n500 Decision tap\n"     // the opening's three messages
    "560 Decision tap\n580 Up tap\n600 Left tap\n620 Decision tap\n"  // the hero's name: one letter, confirm
    "702 Up tap\n732 Up tap\n762 Left tap\n"                     // beside the boy's path at (14, 13)
    "832 Decision tap\n"                                         // talk to him
    "932 Decision tap\n"                                         // "Sure!"
    "1012 Decision tap\n"                                         // "Ready... go!": the timer starts
    "1062 Up tap\n1092 Right tap\n1116 Right tap\n1140 Right tap\n1164 Right tap\n1188 Right tap\n"
    "1212 Right tap\n1236 Right tap\n1260 Right tap\n1284 Right tap\n"  // along row 12 to the well
    "1322 Decision tap\n1422 Decision tap\n"                    // the well: the race is won
    "1452 Down tap\n1482 Right tap\n1512 Right tap\n1542 Right tap\n"
    "1572 Down tap\n1602 Down tap\n1632 Down tap\n1662 Right tap\n"     // beside the chest, facing it
    "1692 Decision tap\n1782 Decision tap\n"                    // open it, close the message
    "1852 Decision tap\n"                                       // look again: it is empty
    "1930 Decision tap\n1970 Cancel tap\n2060 Decision tap\n";  // the menu, then its item list

struct Part {
  int frame;
  const char* name;
  int x, y, width, height;
};

// 922: the boy's question with his face and the two choices (bottom window);
// 1052: the race's timer at 15 seconds; 1372: the boy admits defeat, "Races you won: 1";
// 1672, 1832: the chest before and after opening (the party beside it);
// 1752: "Found Potion x2!" (top window); 1912: "The chest is empty." with its second line;
// 2050: the menu's members, the hero under the name given at the start; 2130: the item
// list with the chest's two potions.
constexpr Part kParts[] = {
    {922, "choice", 0, 160, 320, 80},  {1052, "timer", 0, 0, 64, 24},       {1372, "won", 0, 160, 320, 80},
    {1672, "chest_closed", 240, 140, 80, 60}, {1752, "found", 0, 0, 320, 80}, {1832, "chest_open", 240, 140, 80, 60},
    {1912, "empty", 0, 0, 320, 80},    {2050, "members", 88, 0, 232, 120}, {2130, "items", 0, 0, 320, 64},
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
  Write("script.txt", ScriptPastIntroMovie(kScript));
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames " + std::to_string(PastIntroMovie(2140));
  for (const Part& p : kParts)
    args += " --screenshot " + std::to_string(PastIntroMovie(p.frame)) + ":" +
            Path("shot" + std::to_string(p.frame) + ".png");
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
  Write("script.txt", ScriptPastIntroMovie(kCollapseScript));
  const Part parts[] = {{1100, "collapse", 0, 0, 320, 80}, {1400, "collapse_gameover", 0, 0, 320, 240}};
  std::string args = "--game '" + game.string() + "' --rtp '" + (build / "RTP").string() + "' --seed 1 --input '" +
                     Path("script.txt") + "' --frames " + std::to_string(PastIntroMovie(1400));
  for (const Part& p : parts)
    args += " --screenshot " + std::to_string(PastIntroMovie(p.frame)) + ":" +
            Path("shot" + std::to_string(p.frame) + ".png");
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
