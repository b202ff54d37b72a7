// The field's map picture: where the tile grid lands for a camera position, and which
// tiles cover the characters (star tiles) and which the characters cover.
#include <gtest/gtest.h>

#include <random>

#include "player/world/MapView.h"
#include "tests/world/WorldFixture.h"

namespace qav::test {
namespace {

// A character drawn as a solid 16 x 16 square over its cell.
class SquareCharacter : public TTestCharacter {
public:
  using TTestCharacter::TTestCharacter;
  void Draw(TNimbraBoard& board, int, int) override {
    board.FillColor(TRect{ScreenX() - 8, ScreenY() - 16, ScreenX() + 8, ScreenY()}, TNimbraRgb{255, 0, 0});
  }
};

class MapView : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    Paint();
  }
  // Every 16 x 16 block of the chipset picture in its own colour, except upper tile 0
  // (at 288, 128), which stays clear; the upper layer holds it everywhere.
  void Paint() {
    std::fill(file_->upper.Tiles().begin(), file_->upper.Tiles().end(), uint16_t{kEmptyUpper});
    TNimbraSheet& sheet = state_.ChipSetGraphic().Sheet();
    for (int i = 1; i < 256; ++i) sheet.SetPaletteEntry(i, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255);
    sheet.RebuildColors();
    for (int y = 0; y < sheet.Height(); ++y)
      for (int x = 0; x < sheet.Width(); ++x) {
        const bool clear = x >= 288 && x < 304 && y >= 128 && y < 144;
        sheet.Row(y)[x] = clear ? 0 : static_cast<uint8_t>(1 + (x / 16 + y / 16 * 30) % 254);
      }
    state_.ChipSetGraphic().ComputeTables();
    state_.ChipSetGraphic().SetTransparent(true);
    board_.ClearBoard();
  }
  // The colour a tile has at its top-left pixel when drawn alone.
  uint16_t TileColour(int32_t tile) {
    TNimbraBoard one(16, 16);
    one.ClearBoard();
    state_.ChipSetGraphic().DrawTile(one, 0, 0, tile, 0);
    return one.Row(0)[0];
  }
  void DrawMap(TMapDrawLists lists = {}, int shakeX = 0) {
    DrawMapView(board_, state_, nullptr, lists, nullptr, shakeX, 0, 0);
  }
  TNimbraBoard board_{320, 240};
};

TEST_F(MapView, GridOffsetsTruncateTowardZero) {
  struct Case {
    int32_t cameraX;
    int shakeX;
    int32_t tileX;
    int fx;
  };
  // 8.5 pixels into tile 10; a shake of one pixel at the left edge gives a negative
  // offset (the picture moves right), still from tile 0.
  for (Case c : {Case{10 * 256 + 136, 0, 10, 8}, Case{0, 1, 0, -1}, Case{256, 2, 0, 14}}) {
    const TMapGrid grid = MapGridAt(c.cameraX, 0, c.shakeX, 0);
    EXPECT_EQ(grid.tileX, c.tileX) << c.cameraX << " " << c.shakeX;
    EXPECT_EQ(grid.fx, c.fx) << c.cameraX << " " << c.shakeX;
  }
}

TEST_F(MapView, CameraHalfwayIntoATileDrawsThatTileEightPixelsLeft) {
  MakeMap(30, 15, 0);
  Paint();
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 15; ++y) file_->lower.SetTile(x, y, static_cast<uint16_t>(kGround + x % 4));
  state_.cameraX = 10 * 256 + 136;
  DrawMap();
  const uint16_t tile10 = TileColour(kGround + 10 % 4), tile11 = TileColour(kGround + 11 % 4);
  ASSERT_NE(tile10, tile11);
  // Tile 10 spans x = -8 .. 7 (tile 9, column -1, lies wholly off screen at -24).
  EXPECT_EQ(board_.Row(0)[0], tile10);
  EXPECT_EQ(board_.Row(0)[7], tile10);
  EXPECT_EQ(board_.Row(0)[8], tile11);
}

TEST_F(MapView, StarTilesCoverCharactersAndOtherUpperTilesDoNot) {
  file_->upper.SetTile(3, 3, kStarUpper);
  file_->upper.SetTile(5, 3, kBlockUpper);
  SquareCharacter under(1), before(2);
  for (SquareCharacter* c : {&under, &before}) c->map = &state_;
  under.SetPosition(1, 3, 3);
  before.SetPosition(1, 5, 3);
  TMapDrawLists lists;
  lists.same = {&under, &before};
  DrawMap(lists);
  const uint16_t star = TileColour(kStarUpper), block = TileColour(kBlockUpper);
  const uint16_t character = [] {
    TNimbraBoard b(1, 1);
    b.FillColor(TRect{0, 0, 1, 1}, TNimbraRgb{255, 0, 0});
    return b.Row(0)[0];
  }();
  ASSERT_NE(star, character);
  ASSERT_NE(block, character);
  EXPECT_EQ(board_.Row(3 * 16)[3 * 16], star);       // the star tile is drawn over the character
  EXPECT_EQ(board_.Row(3 * 16)[5 * 16], character);  // the character is drawn over the other tile
}

// The composed drawing (panorama in runs, both tile layers from their caches) against the
// cell by cell reference, frame after frame while the camera scrolls, tiles animate, tiles
// of either layer are substituted and the sheet's transparency and opacity change; the
// caches live on between frames, the reference starts from nothing each time.
TEST_F(MapView, ComposedDrawingEqualsCellByCellAcrossScrollingAnimationAndSubstitution) {
  std::mt19937 rng(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  MakeMap(41, 33, kLoopHorizontal | kLoopVertical);
  TNimbraSheet& sheet = state_.ChipSetGraphic().Sheet();
  for (int i = 0; i < 256; ++i) sheet.SetPaletteEntry(i, pick(0, 255), pick(0, 255), pick(0, 255));
  sheet.RebuildColors();
  // Random indices; some blocks have a hole of index 0, so some tiles are not opaque.
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) {
      const bool hole = (x / 16 + y / 16) % 3 == 0 && x % 16 > 9 && y % 16 < 5;
      sheet.Row(y)[x] = hole ? 0 : static_cast<uint8_t>(pick(1, 255));
    }
  state_.ChipSetGraphic().ComputeTables();
  state_.ChipSetGraphic().SetTransparent(true);
  Chips().lowerFlags[20] = 0x1F;  // plain tile 2 is a star tile
  for (int i = 1; i < 144; i += 5) Chips().upperFlags[static_cast<size_t>(i)] = 0x1F;  // and some upper tiles
  // Water, animated tiles, ids that draw nothing, terrain and plain tiles below; plain and
  // star tiles above.
  const int32_t lowerIds[] = {0, 49, 150, 1000, 1849, 2049, 2999, 3000, 3060, 3149, 3150, 3999,
                              4000, 4049, 4321, 4599, 4600, 5000, 5001, 5002, 5050, 5143, 9999};
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 41; ++x) {
      file_->lower.SetTile(x, y, static_cast<uint16_t>(lowerIds[pick(0, std::size(lowerIds) - 1)]));
      file_->upper.SetTile(x, y, static_cast<uint16_t>(pick(0, 3) == 0 ? 10000 + pick(0, 143) : kEmptyUpper));
    }
  panorama_.Configure("", true, 33, 41, 0, 0, false, false, true, true, false, false, false, false);
  panorama_.LoadPanorama();
  TNimbraSheet& back = panorama_.Sheet();
  for (int i = 0; i < 256; ++i) back.SetPaletteEntry(i, pick(0, 255), pick(0, 255), pick(0, 255));
  back.RebuildColors();
  uint8_t image[16][16];
  for (auto& row : image)
    for (uint8_t& p : row) p = static_cast<uint8_t>(pick(0, 255));
  for (int y = 0; y < back.Height(); ++y)
    for (int x = 0; x < back.Width(); ++x) back.Row(y)[x] = image[y % 16][x % 16];

  TNimbraBoard composed(320, 240), reference(320, 240);
  int64_t frame = 0;
  for (int step = 0; step < 120; ++step) {
    state_.cameraX = (state_.cameraX + pick(0, 3) * 16 * pick(0, 9)) % (41 * 256);
    state_.cameraY = (state_.cameraY + pick(0, 2) * 16 * pick(0, 9)) % (33 * 256);
    frame += pick(0, 1) == 0 ? 1 : pick(2, 13);
    panorama_.SetOffsetX(pick(0, 16 * 32));
    const int shakeX = step % 7 == 3 ? pick(-9, 9) : 0;
    if (step % 17 == 5) state_.SubstituteTile(0, pick(0, 143), pick(0, 143));
    if (step % 13 == 7) state_.SubstituteTile(1, pick(0, 143), pick(0, 143));
    if (step == 60) state_.ChipSetGraphic().SetTransparent(false);
    if (step == 80) state_.ChipSetGraphic().SetOpacityLevel(3);
    if (step == 100) {
      state_.ChipSetGraphic().SetOpacityLevel(0);
      state_.ChipSetGraphic().SetTransparent(true);
    }
    TMapDrawLists lists;
    composed.ClearBoard();
    reference.ClearBoard();
    SetComposedMapDrawing(true);
    DrawMapView(composed, state_, &panorama_, lists, nullptr, shakeX, 0, frame);
    SetComposedMapDrawing(false);
    DrawMapView(reference, state_, &panorama_, lists, nullptr, shakeX, 0, frame);
    SetComposedMapDrawing(true);
    ASSERT_TRUE(std::equal(composed.Pixels().begin(), composed.Pixels().end(), reference.Pixels().begin()))
        << "step " << step << " camera " << state_.cameraX << "," << state_.cameraY << " frame " << frame;
  }
}

}  // namespace
}  // namespace qav::test
