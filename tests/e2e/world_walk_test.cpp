// The map world end to end: a small game whose start map holds water, autotiles and
// upper tiles, with events walking and jumping their move routes; screenshots at fixed
// frames are compared with reference pictures kept beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run.
#include <cstdlib>

#include "player/data/LD_Map.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

constexpr int kWater = 0, kAutotile = 4000, kGround = 5000, kStone = 5007, kRoof = 10001, kPost = 10002;

// Palette: 0 black (transparent where it matters), 1..254 a spread of hues, 255 white.
void Rainbow(NimbraBitmap& b) {
  for (int i = 1; i < 255; ++i)
    b.Palette[static_cast<size_t>(i)] = {static_cast<uint8_t>((i * 37) & 255), static_cast<uint8_t>((i * 91) & 255),
                                         static_cast<uint8_t>((i * 53) & 255)};
  b.Palette[255] = {255, 255, 255};
}

// The chipset: every 8x8 quarter of the lower half in its own colour with a white dot
// at its corner, so a screenshot shows which quarters a tile was composed from. Upper
// tiles are clear except for a ring (tile 1, a roof drawn above characters) or a post.
NimbraBitmap ChipSetPicture() {
  NimbraBitmap b;
  b.Resize(480, 256, 8, "bad");
  Rainbow(b);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 480; ++x) {
      const int qx = x / 8, qy = y / 8;
      uint8_t v = static_cast<uint8_t>(1 + (qx * 5 + qy * 11) % 254);
      if (x % 8 == 0 && y % 8 == 0) v = 255;
      if (x >= 288) {
        const int tx = (x - 288) % 16, ty = y % 16;
        const bool ring = tx < 2 || tx > 13 || ty < 2 || ty > 13;
        const bool post = tx >= 6 && tx < 10;
        const int upper = ((x - 288) / 16) + ((y - 128) / 16) * 6;  // upper tile numbers from y = 128
        v = 0;
        if (y >= 128 && upper == 1 && ring) v = 200;
        if (y >= 128 && upper == 2 && post) v = 120;
      }
      b.Row(y)[x] = v;
    }
  return b;
}

// Cells of 24x32: a body in the colour of (sprite, direction) and a head that moves
// with the pattern; background 0 (transparent).
NimbraBitmap CharSetPicture() {
  NimbraBitmap b;
  b.Resize(288, 256, 8, "bad");
  Rainbow(b);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x) {
      const int sprite = x / 72 + (y / 128) * 4, direction = (y % 128) / 32, pattern = (x % 72) / 24;
      const int cx = x % 24, cy = y % 32;
      uint8_t v = 0;
      if (cx >= 4 && cx < 20 && cy >= 14) v = static_cast<uint8_t>(10 + sprite * 16 + direction * 4);
      if (cy >= 4 && cy < 12 && cx >= 6 + pattern * 4 && cx < 12 + pattern * 4) v = 255;
      b.Row(y)[x] = v;
    }
  return b;
}

class WorldWalk : public PlayerTest {
protected:
  void WriteGame() {
    WritePicture("game/ChipSet/Tiles.png", ChipSetPicture());
    WritePicture("game/CharSet/Walker.png", CharSetPicture());
    TLcfDataBase database;
    TLcfChipSetItem& chips = database.chipsets.GetOrCreate(1);
    chips.picture = "Tiles";
    chips.upperFlags[1] = 0x1F;  // the roof: open and drawn above characters
    chips.terrain[6] = 2;        // the autotile is tall grass
    database.terrains.GetOrCreate(2).bushDepth = 2;
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());

    TLcfMapTree tree;
    tree.GetOrCreate(1).nodeType = kNodeMap;
    tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 9, 7};
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes());

    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) {
        int lower = kGround;
        if (x >= 6 && x <= 9 && y >= 3 && y <= 8) lower = kWater + (x == 6 ? 1 : 0) + (y == 3 ? 4 : 0);
        if (x >= 12 && x <= 15 && y >= 3 && y <= 8) lower = kAutotile + ((x + y) % 3 == 0 ? 20 : 0);
        if (y == 12) lower = kStone;
        map.lower.SetTile(x, y, static_cast<uint16_t>(lower));
      }
    for (int x = 10; x <= 11; ++x)
      for (int y = 3; y <= 6; ++y) map.upper.SetTile(x, y, kRoof);
    map.upper.SetTile(4, 10, kPost);
    // A walker circling over water, roof and grass; a jumper; a tile-graphic event.
    AddEvent(map, 1, 4, 4, "Walker", 0, 4, 8, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0});
    AddEvent(map, 2, 3, 11, "Walker", 1, 3, 7, {24, 1, 1, 25, 23, 24, 3, 3, 25, 23, 18});
    AddEvent(map, 3, 16, 11, "", 2, 3, 8, {});
    platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes());
  }

  static void AddEvent(TLcfMap& map, int id, int x, int y, const std::string& sprite, int index, int speed,
                       int frequency, std::initializer_list<int32_t> route) {
    TLcfEventItem& e = map.events.GetOrCreate(id);
    e.x = x;
    e.y = y;
    TLcfEventPageItem& page = *e.pages.ItemAt(0);
    page.charsetName = sprite;
    page.charsetIndex = index;
    page.moveSpeed = speed;
    page.moveFrequency = frequency;
    page.layer = sprite.empty() ? 0 : 1;
    page.moveRoute.commands.clear();
    for (int32_t code : route) {
      TLcfMoveRouteItem item;
      item.code = code;
      page.moveRoute.commands.push_back(item);
    }
    page.moveRoute.repeat = true;
    page.moveType = 6;  // the custom route
  }

  void WritePicture(const std::string& rel, const NimbraBitmap& b) {
    fs::create_directories((root_ / rel).parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(Path(rel), TNimbraPng::Save(b)));
  }
};

TEST_F(WorldWalk, EventsWalkTheirRoutesOverWaterAutotilesAndUpperTiles) {
  WriteGame();
  // The title's new game (a test play shows no logo) leads to the map; frame numbers
  // below count from the map's first frame.
  const int frames[] = {30, 52, 75, 110, 160};
  constexpr int kMapStart = 130;
  Write("script.txt", "60 Decision tap\n");
  std::string args = "--game '" + Path("game") + "' --seed 3 --input '" + Path("script.txt") + "' --frames " +
                     std::to_string(kMapStart + 160);
  for (int f : frames)
    args += " --screenshot " + std::to_string(kMapStart + f) + ":" + Path("shot" + std::to_string(f) + ".png");
  args += " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  const fs::path references = fs::path(QAV_SOURCE_DIR) / "tests" / "e2e" / "world";
  const bool update = std::getenv("QAV_UPDATE_REFERENCES") != nullptr;
  for (int f : frames) {
    const std::string name = "walk" + std::to_string(f) + ".png";
    const fs::path shot = root_ / ("shot" + std::to_string(f) + ".png");
    if (update) fs::copy_file(shot, references / name, fs::copy_options::overwrite_existing);
    NimbraBitmap got = Picture("shot" + std::to_string(f) + ".png");
    NimbraBitmap want;
    auto bytes = platform::ReadWholeFile((references / name).string());
    ASSERT_TRUE(bytes) << "no reference " << name;
    TNimbraPng::Load(want, *bytes);
    EXPECT_EQ(got.Width, want.Width);
    EXPECT_TRUE(got.Pixels == want.Pixels) << "frame " << f << " differs from " << name;
  }
  // The frames differ from each other: the characters moved and the water flowed.
  EXPECT_FALSE(Read("shot30.png") == Read("shot52.png"));
  EXPECT_FALSE(Read("shot110.png") == Read("shot160.png"));
}

}  // namespace
}  // namespace qav::e2e
