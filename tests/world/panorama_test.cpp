// The panorama: the wrap margin of its sheet, parallax against the camera, auto-scroll
// direction and wrapping, and the cell drawn for a screen position.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/common/Files.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/core/Paths.h"
#include "player/world/LGD_Panorama.h"

using namespace qav;
namespace fs = std::filesystem;

namespace {

class PanoramaGame : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qav-panorama-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "Panorama");
    SetGameFolder(folder_.string());
    ForgetFolderListings();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Pixel (x, y) is index 1 + x / 16 + (y / 16) * 40: one index per 16x16 block.
  void WritePicture(const std::string& name, int w, int h) {
    NimbraBitmap bitmap;
    bitmap.Resize(w, h, 8, "bad");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bitmap.Row(y)[x] = static_cast<uint8_t>(1 + x / 16 + (y / 16) * 40);
    ASSERT_TRUE(platform::WriteFileAtomic((folder_ / "Panorama" / (name + ".png")).string(), TNimbraPng::Save(bitmap)));
    ForgetFolderListings();
  }
  // A field panorama on a map of w x h tiles with the given scroll and auto-scroll.
  void Configure(TLcfgPanorama& p, const std::string& name, int w, int h, bool scrollX, bool autoX, int speedX) {
    p.Configure(name, true, h, w, 0, speedX, true, false, false, false, false, autoX, false, scrollX);
  }

  fs::path folder_;
};

TEST_F(PanoramaGame, TheSheetRepeatsItsLeftColumnsAndTopRowsInAMargin) {
  WritePicture("sky", 64, 48);
  TLcfgPanorama p;
  Configure(p, "sky", 20, 15, false, false, 0);
  p.LoadPanorama();
  ASSERT_EQ(p.Sheet().Width(), 80);
  ASSERT_EQ(p.Sheet().Height(), 64);
  EXPECT_EQ(p.Sheet().Row(5)[64 + 3], p.Sheet().Row(5)[3]);
  EXPECT_EQ(p.Sheet().Row(48 + 2)[70], p.Sheet().Row(2)[6]);  // the corner wraps both ways
}

TEST_F(PanoramaGame, AWidePanoramaReachesItsRightEdgeWithTheMaps) {
  WritePicture("wide", 640, 240);
  TLcfgPanorama p;
  Configure(p, "wide", 40, 15, false, false, 0);
  p.LoadPanorama();
  struct Case {
    int32_t camera, offsetPixels;
  } cases[] = {{0, 0}, {2560, 160}, {5120, 320}};
  for (const Case& c : cases) {
    p.SetCamera(c.camera, 0);
    p.Parallax();
    EXPECT_EQ(p.OffsetX() / 32, c.offsetPixels) << c.camera;
  }
}

TEST_F(PanoramaGame, AutoScrollMovesByAPowerOfTwoAgainstTheSpeedsSignAndWraps) {
  WritePicture("clouds", 64, 32);
  TLcfgPanorama p;
  Configure(p, "clouds", 20, 15, true, true, -3);
  p.LoadPanorama();
  p.AutoScroll();
  EXPECT_EQ(p.OffsetX(), 8);
  Configure(p, "clouds", 20, 15, true, true, 2);
  p.AutoScroll();
  EXPECT_EQ(p.OffsetX(), 4);
  for (int i = 0; i < 2; ++i) p.AutoScroll();
  EXPECT_EQ(p.OffsetX(), 64 * 32 - 4);  // wrapped below zero
  Configure(p, "clouds", 20, 15, true, true, 100000);  // huge speeds stay in range
  for (int i = 0; i < 3; ++i) p.AutoScroll();
  EXPECT_GE(p.OffsetX(), 0);
  EXPECT_LT(p.OffsetX(), 64 * 32);
  Configure(p, "clouds", 20, 15, false, true, -3);  // auto-scroll needs the scroll flag
  const int32_t before = p.OffsetX();
  p.AutoScroll();
  EXPECT_EQ(p.OffsetX(), before);
}

TEST_F(PanoramaGame, DrawCellReadsTheBlockAtTheOffsetMinusTheShake) {
  WritePicture("grid", 64, 64);
  TLcfgPanorama p;
  Configure(p, "grid", 20, 15, true, false, 0);
  p.LoadPanorama();
  for (int i = 0; i < 256; ++i) p.Sheet().SetPaletteEntry(i, (i & 31) << 3, (i >> 5) << 2, 0);
  p.Sheet().RebuildColors();
  p.SetOffsetX(16 * 32);  // one block to the right
  TNimbraBoard board(320, 240);
  p.DrawCell(board, 48, 16, 0, 0);
  p.DrawCell(board, 64, 16, 16, 0);  // shaken by 16: the block left of it
  TNimbraSheet& s = p.Sheet();
  EXPECT_EQ(board.Row(16)[48], s.Colors[1 + 0 + 40]);  // (48 + 16) mod 64 = 0: block 0, row 1
  EXPECT_EQ(board.Row(16)[64], s.Colors[1 + 0 + 40]);
  EXPECT_NE(board.Row(16)[48], s.Colors[1 + 1 + 40]);
}

}  // namespace
