// Chipset tile drawing: a fixture chipset whose 8x8 quarters carry their own coordinates
// in their pixels, so a drawn board decodes back to the quarters that were used.
#include <gtest/gtest.h>

#include "player/data/LD_ChipSet.h"
#include "player/world/GR_ChipSet.h"

using namespace qav;

namespace {

// Palette entry i has a 5-6-5 colour that gives i back: red 5 bits low, green high.
void SetDecodablePalette(TNimbraSheet& sheet) {
  for (int i = 0; i < 256; ++i) sheet.SetPaletteEntry(i, (i & 31) << 3, (i >> 5) << 2, 0);
  sheet.RebuildColors();
}

int Decode(uint16_t c) { return Red565(c) | (Green565(c) << 5); }

// Quarter (qx, qy): pixel (0,0) = qx + 1, pixel (1,0) = qy + 1, the rest 255.
void FillQuarterCodes(TNimbraSheet& sheet) {
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) {
      uint8_t v = 255;
      if (y % 8 == 0 && x % 8 == 0) v = static_cast<uint8_t>(x / 8 + 1);
      if (y % 8 == 0 && x % 8 == 1) v = static_cast<uint8_t>(y / 8 + 1);
      sheet.Row(y)[x] = v;
    }
}

struct Quarter {
  int x, y;
  friend bool operator==(const Quarter&, const Quarter&) = default;
};

class ChipSetDraw : public ::testing::Test {
protected:
  void SetUp() override {
    record_.picture = "";
    graphic_.SetChipSet(&record_);
    FillQuarterCodes(graphic_.Sheet());
    SetDecodablePalette(graphic_.Sheet());
    graphic_.ComputeTables();
    board_.SetSize(16, 16);
  }

  // Draws the tile and decodes its four quarters (top-left, top-right, bottom-left, bottom-right).
  std::array<Quarter, 4> Draw(int32_t tile, int64_t frame = 0) {
    board_.ClearBoard();
    graphic_.DrawTile(board_, 0, 0, tile, frame);
    std::array<Quarter, 4> q{};
    for (int i = 0; i < 4; ++i) {
      int x = (i % 2) * 8, y = (i / 2) * 8;
      q[static_cast<size_t>(i)] = {Decode(board_.Row(y)[x]) - 1, Decode(board_.Row(y)[x + 1]) - 1};
    }
    return q;
  }
  Quarter Origin(int32_t tile, int64_t frame = 0) { return Draw(tile, frame)[0]; }

  TLcfChipSetItem record_{1};
  TLcfChipSetGraphic graphic_;
  TNimbraBoard board_;
};

}  // namespace

TEST_F(ChipSetDraw, PlainAndUpperTilesComeFromTheirColumns) {
  struct Case {
    int32_t tile;
    int pixelX, pixelY;
  };
  for (Case c : {Case{5000, 192, 0}, Case{5095, 272, 240}, Case{5096, 288, 0}, Case{10000, 288, 128},
                 Case{10048, 384, 0}, Case{10143, 464, 240}, Case{10200, 464, 240}}) {
    EXPECT_EQ(Origin(c.tile), (Quarter{c.pixelX / 8, c.pixelY / 8})) << c.tile;
  }
}

TEST_F(ChipSetDraw, WaterKindsEdgesCornersAndAnimation) {
  // Kind 1, variant 0: one whole block at 0,64 shifted 16 and 32 pixels on later frames.
  EXPECT_EQ(Draw(1000), (std::array<Quarter, 4>{{{0, 8}, {1, 8}, {0, 9}, {1, 9}}}));
  EXPECT_EQ(Origin(1000, 24), (Quarter{2, 8}));
  EXPECT_EQ(Origin(1000, 48), (Quarter{4, 8}));
  // Kind 1 moves quarters above row 8 six to the right; kind 2 uses rows 14 and 15.
  EXPECT_EQ(Draw(1001)[0], (Quarter{6, 6}));
  EXPECT_EQ(Draw(2000), (std::array<Quarter, 4>{{{0, 14}, {1, 14}, {0, 15}, {1, 15}}}));
  EXPECT_EQ(Draw(2049), (std::array<Quarter, 4>{{{0, 12}, {1, 12}, {0, 13}, {1, 13}}}));
  // Corner bits 3 replace the upper quarters; 17 acts like 1 (only four bits are used).
  EXPECT_EQ(Draw(150), (std::array<Quarter, 4>{{{0, 10}, {1, 10}, {0, 9}, {1, 9}}}));
  EXPECT_EQ(Draw(850), Draw(50));
  EXPECT_EQ(Draw(2050)[0], (Quarter{0, 12}));
}

TEST_F(ChipSetDraw, WaterFrameOrderFollowsTypeAndSpeedFlags) {
  auto frames = [&](int64_t step) {
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) shown.push_back(Origin(0, i * step).x / 2);
    return shown;
  };
  EXPECT_EQ(frames(24), (std::vector<int>{0, 1, 2, 1, 0}));
  record_.waterAnimation = 1;
  EXPECT_EQ(frames(24), (std::vector<int>{0, 1, 2, 0, 1}));
  record_.waterSpeed = 1;
  EXPECT_EQ(frames(12), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(ChipSetDraw, AnimatedAndTerrainTiles) {
  for (int f = 0; f < 4; ++f) EXPECT_EQ(Origin(3050, f * 6), (Quarter{8, 8 + 2 * f})) << f;
  // Terrain kind 1 (origin 6,16), variant 1 takes its top-left quarter from 4,0.
  EXPECT_EQ(Draw(4051), (std::array<Quarter, 4>{{{10, 16}, {9, 20}, {8, 21}, {9, 21}}}));
  EXPECT_EQ(Draw(4000 + 11 * 50 + 46), (std::array<Quarter, 4>{{{18, 26}, {23, 26}, {18, 31}, {23, 31}}}));
}

TEST_F(ChipSetDraw, IdsThatNameNoTileDrawNothing) {
  for (int32_t tile : {-1, 3150, 3999, 4600, 4999, 5144, 9999, 20000}) {
    board_.ClearBoard();
    graphic_.DrawTile(board_, 0, 0, tile, 0);
    for (uint16_t px : board_.Pixels()) ASSERT_EQ(px, 0) << tile;
    EXPECT_FALSE(graphic_.IsOpaque(tile) && tile >= 5144) << tile;
  }
}

TEST(ChipSetTables, OpaqueEmptyAndBlendPartners) {
  TLcfChipSetItem record(1);
  TLcfChipSetGraphic graphic;
  graphic.SetChipSet(&record);
  TNimbraSheet& sheet = graphic.Sheet();
  // Plain tile 0 (pixel 192,0) solid, tile 1 (208,0) blank, tile 2 (224,0) partly blank.
  sheet.FillIndex(RectXYWH(192, 0, 16, 16), 7);
  sheet.FillIndex(RectXYWH(224, 0, 8, 16), 7);
  // Terrain kind 1's middle block equals terrain kind 3's top-left block.
  sheet.FillIndex(RectXYWH(48 + 16, 128, 16, 16), 9);
  sheet.FillIndex(RectXYWH(48, 192, 16, 16), 9);
  graphic.ComputeTables();
  EXPECT_TRUE(graphic.IsOpaque(5000));
  EXPECT_TRUE(graphic.ChipAt(19).empty);
  EXPECT_FALSE(graphic.IsOpaque(5002));
  EXPECT_FALSE(graphic.ChipAt(20).empty);
  EXPECT_EQ(graphic.BlendPartner(7), 9);
  // Kind 0's middle block is blank and so is kind 0's own top-left: the first match wins.
  EXPECT_EQ(graphic.BlendPartner(6), 6);
  EXPECT_EQ(graphic.BlendPartner(3), 0);
  EXPECT_EQ(graphic.BlendPartner(18), -1);
}
