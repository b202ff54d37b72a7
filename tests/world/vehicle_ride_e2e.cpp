// The party and a boat end to end: QAV_RT --headless on a small game where the party
// stands on the shore beside a boat, boards it with the decision key, sails out over
// the water, comes back and steps ashore. Each sprite is one flat colour, so the
// screenshots show where the party and the boat are.
#include <cmath>

#include "player/data/LD_Map.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

constexpr uint8_t kRed = 1, kBlue = 2, kSea = 3;
constexpr int kWater = 0, kGround = 5000;

// Every cell of sprite 0 is blue (the party), of sprite 1 red (the boat).
NimbraBitmap SpritePicture() {
  NimbraBitmap b;
  b.Resize(288, 256, 8, "bad");
  b.Palette[kRed] = {255, 0, 0};
  b.Palette[kBlue] = {0, 0, 255};
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 144; ++x) {
      const int cx = x % 24, cy = y % 32;
      if (cx >= 4 && cx < 20 && cy >= 8) b.Row(y)[x] = x < 72 ? kBlue : kRed;
    }
  return b;
}

// One dark green for every tile; upper tiles clear.
NimbraBitmap TilePicture() {
  NimbraBitmap b;
  b.Resize(480, 256, 8, "bad");
  b.Palette[kSea] = {0, 64, 32};
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x) b.Row(y)[x] = kSea;
  return b;
}

class VehicleRide : public PlayerTest {
protected:
  void WriteGame() {
    WritePicture("game/CharSet/Cars.png", SpritePicture());
    WritePicture("game/ChipSet/Sea.png", TilePicture());
    TLcfDataBase database;
    TLcfChipSetItem& chips = database.chipsets.GetOrCreate(1);
    chips.picture = "Sea";
    chips.lowerFlags.fill(0x0F);
    chips.lowerFlags[0] = 0;   // water: no walking
    chips.upperFlags[0] = 0x1F;  // the empty upper tile: open, drawn above
    chips.terrain[0] = 2;      // water is terrain 2, where boats sail
    database.terrains.GetOrCreate(1);
    database.terrains.GetOrCreate(2).boatPass = true;
    TLcfPlayerItem& hero = database.actors.GetOrCreate(1);
    hero.charsetName = "Cars";
    hero.charsetIndex = 0;
    TLcfSystem& system = database.system;
    system.boatName = "Cars";
    system.boatIndex = 1;
    system.partySize = 1;
    system.party = {1, 0};
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());

    TLcfMapTree tree;
    tree.GetOrCreate(1).nodeType = kNodeMap;
    tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 9, 7};
    tree.startPositions.positions[TLcfMapStartPosition::kBoat] = {1, 10, 7};
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes());

    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) map.lower.SetTile(x, y, static_cast<uint16_t>(x < 10 ? kGround : kWater));
    platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes());
  }

  void WritePicture(const std::string& rel, const NimbraBitmap& b) {
    fs::create_directories((root_ / rel).parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(Path(rel), TNimbraPng::Save(b)));
  }

  // The mean x of the screenshot's pixels in a pure colour (0 red, 2 blue of the
  // blue-green-red bytes); -1 when none is there.
  double CentreOf(const NimbraBitmap& shot, int channel) const {
    int64_t sum = 0, count = 0;
    for (int y = 0; y < shot.Height; ++y)
      for (int x = 0; x < shot.Width; ++x) {
        const uint8_t* p = shot.Row(y) + x * 3;
        if (p[channel] > 200 && p[(channel + 1) % 3] < 40 && p[(channel + 2) % 3] < 40) sum += x, ++count;
      }
    return count ? static_cast<double>(sum) / static_cast<double>(count) : -1;
  }
};

TEST_F(VehicleRide, PartyBoardsTheBoatSailsOutAndStepsAshoreAgain) {
  WriteGame();
  // The title's new game at 60 (a test play shows no logo); the map has faded in by 200.
  Write("script.txt",
        "60 Decision tap\n"
        "205 Right tap\n"       // face the boat (it blocks the step)
        "215 Decision tap\n"    // board: walk onto it
        "240 Right down\n"      // three tiles out to sea
        "261 Right up\n"
        "290 Left down\n"       // back to the shore
        "311 Left up\n"
        "330 Decision tap\n");  // step ashore
  const std::string args = "--game '" + Path("game") + "' --seed 1 --input '" + Path("script.txt") +
                           "' --frames 370 --screenshot 200:" + Path("start.png") + " --screenshot 280:" +
                           Path("sea.png") + " --screenshot 360:" + Path("ashore.png") + " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  constexpr int kRedByte = 2, kBlueByte = 0;
  const auto cell = [](int x) { return x * 16 + 8; };  // the map fits the screen: camera at 0

  const NimbraBitmap start = Picture("start.png");
  EXPECT_NEAR(CentreOf(start, kBlueByte), cell(9), 2) << "the party on the shore";
  EXPECT_NEAR(CentreOf(start, kRedByte), cell(10), 2) << "the boat beside it";

  const NimbraBitmap sea = Picture("sea.png");
  EXPECT_EQ(CentreOf(sea, kBlueByte), -1) << "aboard, only the boat shows";
  EXPECT_NEAR(CentreOf(sea, kRedByte), cell(13), 2);

  const NimbraBitmap ashore = Picture("ashore.png");
  EXPECT_NEAR(CentreOf(ashore, kBlueByte), cell(9), 2);
  EXPECT_NEAR(CentreOf(ashore, kRedByte), cell(10), 2) << "the boat waits at the shore";
}

}  // namespace
}  // namespace qav::e2e
