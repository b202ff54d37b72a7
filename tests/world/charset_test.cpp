// Character sheets: cache upkeep by used marks, and cells drawn with bush depth and opacity.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/common/Files.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/core/Paths.h"
#include "player/world/GR_CharSet.h"

using namespace qav;
namespace fs = std::filesystem;

namespace {

// A game folder with CharSet pictures: every pixel of cell (character, direction, pattern)
// is index 1 + character * 12 + direction * 3 + pattern; palette i is grey level i.
class CharSetGame : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qav-charset-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "CharSet");
    SetGameFolder(folder_.string());
    ForgetFolderListings();
  }
  void TearDown() override { fs::remove_all(folder_); }

  void WriteSheet(const std::string& name) {
    NimbraBitmap bitmap;
    bitmap.Resize(288, 256, 8, "bad");
    for (int i = 0; i < 256; ++i) bitmap.Palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 288; ++x) {
        int character = (x / 72) + (y / 128) * 4, direction = (y % 128) / 32, pattern = (x % 72) / 24;
        bitmap.Row(y)[x] = static_cast<uint8_t>(1 + character * 12 + direction * 3 + pattern);
      }
    ASSERT_TRUE(platform::WriteFileAtomic((folder_ / "CharSet" / (name + ".png")).string(), TNimbraPng::Save(bitmap)));
    ForgetFolderListings();
  }

  fs::path folder_;
};

}  // namespace

TEST_F(CharSetGame, PurgeFreesUnmarkedEntriesOnlyOnceTheCacheIsLarge) {
  TLcfCharSetGraphic cache;
  for (int i = 0; i < 21; ++i) WriteSheet("s" + std::to_string(i));
  for (int i = 0; i < 19; ++i) cache.Acquire("s" + std::to_string(i));
  cache.ClearUsedMarks();
  cache.Acquire("s3");
  cache.PurgeUnused();
  EXPECT_EQ(cache.Count(), 19);  // fewer than 20 cached: nothing is freed

  cache.Acquire("s19");
  cache.Acquire("s20");  // 21 entries; marked: s3, s19, s20
  cache.PurgeUnused();
  // s0 and s1 go; at s2 fewer than 20 are cached and the walk stops.
  EXPECT_EQ(cache.Count(), 19);
  EXPECT_EQ(cache.Name(0), "s2");
  EXPECT_EQ(cache.IndexOf("s0"), -1);
  EXPECT_EQ(cache.IndexOf("s4"), 2);
}

TEST_F(CharSetGame, PurgeNeverExaminesTheLastEntry) {
  TLcfCharSetGraphic cache;
  for (int i = 0; i < 21; ++i) WriteSheet("s" + std::to_string(i));
  for (int i = 0; i < 21; ++i) cache.Acquire("s" + std::to_string(i));
  cache.ClearUsedMarks();
  for (int i = 0; i < 20; ++i) cache.Acquire("s" + std::to_string(i));
  cache.PurgeUnused();
  EXPECT_EQ(cache.Count(), 21);
  EXPECT_EQ(cache.Name(20), "s20");
}

TEST_F(CharSetGame, CellsAreCutByBushDepthAndDrawnAtHalfOpacityBelow) {
  WriteSheet("hero");
  TLcfCharSetGraphic cache;
  int index = cache.Acquire("hero");
  TNimbraBoard board(48, 48);
  auto level = [&](int x, int y) { return Red565(board.Row(y)[x]) << 3; };
  // Character 5, direction 2, pattern 3 (shown as 1): index 1 + 60 + 6 + 1 = 68.
  struct Case {
    int bush;
    int fullRows;
    int halfRows;
  };
  for (Case c : {Case{0, 32, 0}, Case{1, 21, 11}, Case{2, 16, 16}, Case{3, 0, 32}, Case{4, 0, 0}}) {
    board.FillColor(board.BoundsRect(), 255, 255, 255);
    cache.DrawCharacter(board, 24, 40, index, 5, 2, 3, c.bush);
    // The cell spans x 12..35 and y 8..39; a pixel blended at half over white is brighter.
    for (int row = 0; row < 32; ++row) {
      int v = level(20, 8 + row);
      if (row < c.fullRows) EXPECT_EQ(v, 68 & ~7) << "bush " << c.bush << " row " << row;
      else if (row < c.fullRows + c.halfRows) EXPECT_GT(v, 68) << "bush " << c.bush << " row " << row;
      else EXPECT_EQ(v, 248) << "bush " << c.bush << " row " << row;
    }
    EXPECT_EQ(level(11, 20), 248);
    EXPECT_EQ(level(36, 20), 248);
  }
}
