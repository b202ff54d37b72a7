// A whole game session end to end: a new game, a walk, the menu's save into slot 2, a
// restart to the title (F12), Continue from slot 2; the field looks the same before
// the save and after the load.
#include <algorithm>
#include <cstdlib>

#include "player/data/LD_Map.h"
#include "player/data/SaveHeader.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// "" when the pictures are the same; otherwise how many pixels differ and where.
std::string DifferingPixels(const NimbraBitmap& a, const NimbraBitmap& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size()) return "sizes differ";
  const size_t bytesPerPixel = a.Pixels.size() / static_cast<size_t>(a.Width * a.Height);
  int count = 0, left = a.Width, top = a.Height, right = -1, bottom = -1;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(a.Width) + static_cast<size_t>(x)) * bytesPerPixel;
      if (!std::equal(a.Pixels.begin() + static_cast<std::ptrdiff_t>(at),
                      a.Pixels.begin() + static_cast<std::ptrdiff_t>(at + bytesPerPixel),
                      b.Pixels.begin() + static_cast<std::ptrdiff_t>(at)))
        ++count, left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  if (count == 0) return "";
  return std::to_string(count) + " pixels in (" + std::to_string(left) + ", " + std::to_string(top) + ")-(" +
         std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

class SaveSession : public PlayerTest {
protected:
  // One actor on a 20 x 15 map whose ground differs from cell to cell, so a picture
  // shows where the party stands and where the camera is.
  void WriteGame() {
    TLcfDataBase database;
    database.system.systemGraphic = "Blue";
    database.system.titlePicture = "EmberVale";
    database.system.partySize = 1;
    database.system.party = {1, 0};
    database.system.menuCount = 1;
    database.system.menu = {static_cast<uint8_t>(kMenuSave), 0};
    TLcfVocabulary& words = database.vocabulary;
    *words.Slot(vocab::kNewGame) = "New Game";
    *words.Slot(vocab::kContinue) = "Continue";
    *words.Slot(vocab::kShutdown) = "Quit";
    *words.Slot(vocab::kSavePrompt) = "Save to which file?";
    *words.Slot(vocab::kLoadPrompt) = "Load which file?";
    *words.Slot(vocab::kSaveSlot) = "File";
    *words.Slot(vocab::kLevelShort) = "L";
    *words.Slot(vocab::kHitPointsShort) = "HP";
    *words.Slot(vocab::kMenuSave) = "Save";
    TLcfPlayerItem& rin = database.actors.GetOrCreate(1);
    rin.name = "Rin";
    rin.charsetName = "Heroes";
    rin.faceName = "Heroes";
    rin.initialLevel = 3;
    database.chipsets.GetOrCreate(1).picture = "Town";
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());

    TLcfMapTree tree;
    tree.GetOrCreate(1).nodeType = kNodeMap;
    tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 6, 7};
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes());

    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) map.lower.SetTile(x, y, static_cast<uint16_t>(5000 + (x * 3 + y * 5) % 12));
    platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes());
  }
  std::string Args(const std::string& more) const {
    const char* bin = std::getenv("QAV_BIN");
    return "--game '" + Path("game") + "' --rtp '" + std::string(bin ? bin : "build/bin") + "/RTP' --seed 5 " + more +
           " TestPlay";
  }
};

TEST_F(SaveSession, ContinueFromSlotTwoShowsTheFieldAsItWasSaved) {
  WriteGame();
  // Frames of the script (see the comments); the field pictures are taken while the
  // party stands still: at the start, before opening the menu, and after the load's
  // fade-in.
  constexpr int kStart = 190, kBefore = 300, kAfter = 900;
  Write("script.txt",
        "60 Decision tap\n"          // title: new game
        "200 Right down\n230 Right up\n"  // walk right
        "250 Down down\n265 Down up\n"    // and down
        "310 Cancel tap\n"           // the menu
        "370 Decision tap\n"         // its save command
        "420 Down tap\n"             // slot 2
        "440 Decision tap\n"         // save; back in the menu
        "520 Cancel tap\n"           // the field again
        "580 F12 tap\n"              // restart: the title
        "680 Down tap\n690 Decision tap\n"  // continue: the latest save, slot 2, is preselected
        "760 Decision tap\n");       // load
  auto shot = [this](int frame, const char* name) {
    return " --screenshot " + std::to_string(frame) + ":" + Path(name);
  };
  ASSERT_EQ(Run(Args("--input '" + Path("script.txt") + "' --frames 920" + shot(kStart, "start.png") +
                     shot(kBefore, "before.png") + shot(kAfter, "after.png"))),
            0)
      << stderr_;
  // The save went to slot 2 with the leader in its header.
  auto bytes = platform::ReadWholeFile(Path("game/Save02.lsd"));
  ASSERT_TRUE(bytes);
  auto header = ReadSaveHeader(*bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->leaderName, "Rin");
  EXPECT_EQ(header->leaderLevel, 3);
  EXPECT_FALSE(fs::exists(Path("game/Save01.lsd")));
  NimbraBitmap before = Picture("before.png");
  EXPECT_FALSE(IsBlack(before));
  NimbraBitmap after = Picture("after.png");
  EXPECT_EQ(DifferingPixels(before, after), "");
  // The party had walked away from its start position: the load did not start anew.
  EXPECT_NE(DifferingPixels(Picture("start.png"), before), "");
}

}  // namespace
}  // namespace qav::e2e
