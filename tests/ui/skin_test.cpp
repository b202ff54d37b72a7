// Window skin pieces: wallpaper, border, cursor 9-slice.
#include <gtest/gtest.h>

#include <string>

#include "SkinFixture.h"

namespace qav {
namespace {

using testing::CursorBlockIndex;
using testing::SkinFixture;
using testing::WallpaperIndex;

TEST(DrawWallpaper, TilesOrStretchesTheWallpaper) {
  SkinFixture f;
  for (int mode : {1, 0}) {
    f.skin.WallpaperMode = mode;
    TNimbraSheet sheet(60, 50);
    f.skin.DrawWallpaper(sheet, 3, 2, 50, 40);
    for (int i = 0; i < 40; ++i)
      for (int j = 0; j < 50; ++j) {
        const uint8_t want = mode ? WallpaperIndex(j % 32, i % 32) : WallpaperIndex(j * 32 / 50, i * 32 / 40);
        ASSERT_EQ(sheet.Row(2 + i)[3 + j], want) << "mode " << mode << " at " << j << "," << i;
      }
    EXPECT_EQ(sheet.Row(0)[0], 0);
    EXPECT_EQ(sheet.Row(45)[56], 0);
  }
}

// The 8 x 8 block labels of a drawn area, one character per block.
std::string Blocks(const TNimbraSheet& sheet, int x, int y, int columns, int rows, const std::string& legend,
                   uint8_t first) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int v = sheet.Row(y + 8 * r + 4)[x + 8 * c + 4] - first;
      out += v >= 0 && v < static_cast<int>(legend.size()) ? legend[static_cast<size_t>(v)] : '.';
    }
    out += '/';
  }
  return out;
}

TEST(DrawWindow, BorderPiecesAlternateAndNarrowWindowsHaveNone) {
  SkinFixture f;
  // 101..112: corners 1234, top 56, bottom 78, left 9a, right bc; wallpaper is below 100.
  const std::string legend = ".123456789abc";
  TNimbraSheet sheet(48, 32);
  f.skin.DrawWindow(sheet, 0, 0, 48, 32);
  EXPECT_EQ(Blocks(sheet, 0, 0, 6, 4, legend, 100), "165652/a....c/9....b/387874/");

  // Under 8 pixels in either direction: wallpaper only.
  for (auto [w, h] : {std::pair{7, 30}, std::pair{30, 7}}) {
    TNimbraSheet narrow(w, h);
    f.skin.DrawWindow(narrow, 0, 0, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_LT(narrow.Row(y)[x], 100) << w << "x" << h;
  }
}

TEST(DrawCursor, NineSliceAtSeveralSizes) {
  SkinFixture f;
  // Block (bx, by) of frame 0 is index 160 + 4 by + bx: label them a..p.
  const std::string legend = "abcdefghijklmnop";
  struct Case {
    int w, h;
    std::string blocks;
  };
  const Case cases[] = {
      {16, 16, "ad/mp/"},
      {24, 16, "acd/mop/"},
      {40, 24, "acbcd/ikjkl/monop/"},
      {32, 32, "acbd/ikjl/egfh/monp/"},
  };
  for (const Case& c : cases) {
    TNimbraSheet sheet(64, 48);
    f.skin.DrawCursor(sheet, RectXYWH(8, 8, c.w, c.h), 0);
    EXPECT_EQ(Blocks(sheet, 8, 8, c.w / 8, c.h / 8, legend, CursorBlockIndex(0, 0, 0)), c.blocks) << c.w << "x" << c.h;
  }
  TNimbraSheet sheet(64, 48);
  f.skin.DrawCursor(sheet, RectXYWH(0, 0, 20, 7), 1);
  EXPECT_TRUE(sheet.IsBlank(sheet.BoundsRect())) << "under 8 pixels high: no cursor";
  f.skin.DrawCursor(sheet, RectXYWH(0, 0, 16, 8), 1);
  // 8 high: the bottom corners, laid last, cover the top ones.
  EXPECT_EQ(sheet.Row(0)[0], CursorBlockIndex(1, 0, 3));
  EXPECT_EQ(sheet.Row(0)[8], CursorBlockIndex(1, 3, 3));
}

}  // namespace
}  // namespace qav
