// The battle animation graphic: flash and shake tables from timings, cells drawn where
// the frame puts them (mirrored or not), with their opacity.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/data/LD_Animation.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/ui/GR_Animation.h"

using namespace qav;
namespace fs = std::filesystem;

namespace {

// Checks the battle animation graphic from two sides: the flash and shake tables Start fills from
// an animation's timings, and the pixels DrawFrame puts on a board. The table tests build their
// animation in memory and need no picture. The drawing tests first write a two-colour picture into
// a temporary game folder, so the colour of a pixel tells which half of a cell landed there.
// Frames in the data count from 1, while the graphic's methods take an index from 0.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

// Appends a pure red flash, 31 being the top of a five-bit channel. Scope 1 lands in the target
// table and scope 2 in the screen table. The graphic sees a new timing only at its next Start.
TLcfAnimationTimingItem& AddTiming(TLcfAnimationItem& a, int frame, int scope, int strength, int shake) {
  auto& t = a.timings.Append();
  t.frame = frame;
  t.flashScope = static_cast<uint8_t>(scope);
  t.flashRed = 31;
  t.flashGreen = 0;
  t.flashBlue = 0;
  t.flashStrength = strength;
  t.shake = shake;
  return t;
}

TEST(AnimationTimings, FlashFadesOverSixFramesAndLaterTimingsOverwrite) {
  TLcfAnimationItem a(1);
  AddTiming(a, 3, 1, 31, 1);
  TLcfAnimationGraphic g;
  g.Start(a, false, false);
  // At step k from 0 to 5 the strength is strength * (7 - k) / 6 in whole numbers, capped at 31.
  // For 31 at frame 3, index 2 gives 36, capped to 31, then 31, 25, 20, 15 and 10, and index 8 is
  // back to 0.
  const int expected[] = {0, 0, 31, 31, 25, 20, 15, 10, 0};
  for (int f = 0; f < 9; ++f) {
    EXPECT_EQ(g.TargetFlash(f).strength, expected[f]) << "frame " << f;
    EXPECT_EQ(g.ScreenFlash(f).strength, 0);
    EXPECT_EQ(g.Shake(f), f >= 2 && f <= 7 ? TAnimationShake::Target : TAnimationShake::None);
  }
  EXPECT_EQ(g.TargetFlash(2), (TAnimationFlash{31, 0, 0, 31}));
  EXPECT_EQ(g.TimingLength(), 3);

  // A screen flash at frame 5 overwrites the shake of frames 4..9 and fills the screen table.
  AddTiming(a, 5, 2, 12, 2);
  // Start has to run again, since the tables were filled before this timing was added.
  g.Start(a, false, false);
  // The two flash tables are separate: the screen flash leaves the target's fade as it was, while
  // the single shake table is overwritten from index 4 on.
  EXPECT_EQ(g.TargetFlash(4).strength, 25);
  EXPECT_EQ(g.ScreenFlash(4).strength, 14);  // 12 * 7 / 6
  EXPECT_EQ(g.ScreenFlash(9).strength, 12 * 2 / 6);
  EXPECT_EQ(g.Shake(3), TAnimationShake::Target);
  EXPECT_EQ(g.Shake(4), TAnimationShake::Screen);
  // Frames past the table (20 frames + 10 spare) and before it give nothing.
  EXPECT_EQ(g.ScreenFlash(30).strength, 0);
  EXPECT_EQ(g.TargetFlash(-1).strength, 0);

  // A whole-screen animation keeps the tables empty.
  g.Start(a, false, true);
  EXPECT_EQ(g.TargetFlash(3).strength, 0);
  EXPECT_EQ(g.Shake(4), TAnimationShake::None);
  // The lengths still follow the timings here, although the tables stay empty.
  EXPECT_EQ(g.TimingLength(), 5);
  EXPECT_EQ(g.CounterLength(), 40);
}

TEST(AnimationTimings, OutOfRangeTimingValuesStayInTheTables) {
  TLcfAnimationItem a(1);
  // Frames 1000000 and -5 lie outside the tables and must not be written or counted in the length.
  // Only the third timing lands, at index 0: its strength 1000 is capped to 31, and shake 7 is no
  // known kind, so it reads as None.
  AddTiming(a, 1000000, 1, 1000, 9);
  AddTiming(a, -5, 2, -40, -1);
  AddTiming(a, 1, 1, 1000, 7);
  TLcfAnimationGraphic g;
  g.Start(a, false, false);
  EXPECT_EQ(g.TargetFlash(0).strength, 31);
  EXPECT_EQ(g.Shake(0), TAnimationShake::None);
  EXPECT_EQ(g.TimingLength(), 1);
}

// A game folder whose Battle picture has five 96-pixel cells in one row: each cell's left
// half is index 1 (red), its right half index 2 (green).
class AnimationGame : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    folder_ = fs::temp_directory_path() / ("qav-anim-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "Battle");
    SetGameFolder(folder_.string());
    NimbraBitmap bitmap;
    bitmap.Resize(480, 96, 8, "bad");
    bitmap.Palette[1] = {255, 0, 0};
    bitmap.Palette[2] = {0, 255, 0};
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 480; ++x) bitmap.Row(y)[x] = static_cast<uint8_t>((x % 96) < 48 ? 1 : 2);
    ASSERT_TRUE(platform::WriteFileAtomic((folder_ / "Battle" / "cells.png").string(), TNimbraPng::Save(bitmap)));
    // The listing may have been read before the picture was written, so it is dropped to let the
    // new file be found.
    ForgetFolderListings();
    anim_.fileName = "cells";
    auto& cell = anim_.frames.ById(1).cells.Append();
    cell.cell = 1;
    cell.x = 10;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  TLcfAnimationItem anim_{1};
};

// The cell sits 10 pixels right of x 160, so its centre is 170, or 150 when mirrored. Mirroring
// also swaps its halves, which puts green on the left.
TEST_F(AnimationGame, CellsAreDrawnAtTheirOffsetAndMirroredInPlace) {
  struct Case {
    bool mirror;
    int centre;  // the cell's centre x on the board
    uint16_t left;
  } cases[] = {{false, 170, kRed}, {true, 150, kGreen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mirror);
    TLcfAnimationGraphic g;
    g.Start(anim_, c.mirror, false);
    TNimbraBoard board(320, 240);
    g.DrawFrame(board, 160, 0, 120);
    const uint16_t* row = board.Row(120);
    EXPECT_EQ(row[c.centre - 48], c.left);
    EXPECT_EQ(row[c.centre - 1], c.left);
    EXPECT_EQ(row[c.centre + 47], c.left == kRed ? kGreen : kRed);
    // A 96-pixel cell covers centre - 48 to centre + 47, so the pixels just outside stay blank.
    // Vertically it starts at row 120 - 48 = 72.
    EXPECT_EQ(row[c.centre - 49], 0);
    EXPECT_EQ(row[c.centre + 48], 0);
    EXPECT_EQ(board.Row(71)[c.centre], 0);
    EXPECT_EQ(board.Row(72)[c.centre], row[c.centre]);
  }
}

TEST_F(AnimationGame, InvisibleAndOutOfRangeCellsAndFramesDrawNothing) {
  auto& cells = anim_.frames.ById(1).cells;
  cells.ItemAt(0)->visible = false;
  cells.Append().cell = 5;   // past the picture's single row
  cells.Append().cell = -1;
  TLcfAnimationGraphic g;
  g.Start(anim_, false, false);
  TNimbraBoard board(320, 240);
  // All three calls draw on one board, so a stray pixel from any of them is still there for the
  // check below.
  g.DrawFrame(board, 160, 0, 120);
  g.DrawFrame(board, 160, 20, 120);
  g.DrawFrame(board, 160, -1, 120);
  // ASSERT stops at the first wrong pixel instead of reporting up to 76800 of them.
  for (uint16_t p : board.Pixels()) ASSERT_EQ(p, 0);
}

TEST_F(AnimationGame, TransparencyBlendsTheCell) {
  anim_.frames.ById(1).cells.ItemAt(0)->transparency = 100;
  TLcfAnimationGraphic g;
  g.Start(anim_, false, false);
  TNimbraBoard board(320, 240);
  g.DrawFrame(board, 160, 0, 120);
  // Column 150 is in the red left half, which spans 122 to 169. Transparency 100 leaves the board
  // untouched there.
  EXPECT_EQ(board.Row(120)[150], 0);
  // No new Start follows: DrawFrame reads the cell from the animation itself, so the animation
  // must outlive the graphic's use of it.
  anim_.frames.ById(1).cells.ItemAt(0)->transparency = 0;
  g.DrawFrame(board, 160, 0, 120);
  EXPECT_EQ(board.Row(120)[150], kRed);
}

}  // namespace
