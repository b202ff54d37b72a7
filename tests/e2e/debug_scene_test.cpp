// The debug scene end to end: in a test play F9 opens it over the field; a switch is
// flipped and a variable set to a negative value by keys; back in the field, the event
// whose second page asks for both shows that page.
#include "player/data/LD_Map.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

constexpr uint8_t kRed = 1, kBlue = 2, kGround = 3;

// Sprite 0 of the sheet is blue, sprite 1 red.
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

NimbraBitmap TilePicture() {
  NimbraBitmap b;
  b.Resize(480, 256, 8, "bad");
  b.Palette[kGround] = {40, 80, 40};
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x) b.Row(y)[x] = kGround;
  return b;
}

class DebugScene : public PlayerTest {
protected:
  void WriteGame() {
    WritePicture("game/CharSet/Marks.png", SpritePicture());
    WritePicture("game/ChipSet/Plain.png", TilePicture());
    TLcfDataBase database;
    TLcfChipSetItem& chips = database.chipsets.GetOrCreate(1);
    chips.picture = "Plain";
    chips.lowerFlags.fill(0x0F);
    chips.upperFlags[0] = 0x1F;
    database.actors.GetOrCreate(1);
    database.system.partySize = 1;
    database.system.party = {1, 0};
    database.system.systemGraphic = "Blue";  // from the run-time package
    for (int i = 1; i <= 20; ++i) {
      database.switches.GetOrCreate(i).name = "Switch " + std::to_string(i);
      database.variables.GetOrCreate(i).name = "Variable " + std::to_string(i);
    }
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());

    TLcfMapTree tree;
    tree.GetOrCreate(1).nodeType = kNodeMap;
    tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 5, 7};
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes());

    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    std::fill(map.lower.Tiles().begin(), map.lower.Tiles().end(), uint16_t{5000});
    TLcfEventItem& sign = map.events.GetOrCreate(1);
    sign.x = 10;
    sign.y = 7;
    TLcfEventPageItem& plain = *sign.pages.ItemAt(0);
    plain.charsetName = "Marks";
    plain.charsetIndex = 1;  // red
    TLcfEventPageItem& flagged = sign.pages.GetOrCreate(2);
    flagged.charsetName = "Marks";
    flagged.charsetIndex = 0;  // blue: switch 3 on and variable 2 at -5 or below
    flagged.condition.flags = kConditionSwitchA | kConditionVariable;
    flagged.condition.switchA = 3;
    flagged.condition.variableId = 2;
    flagged.condition.variableValue = -5;
    flagged.condition.compare = 2;
    platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes());
  }

  void WritePicture(const std::string& rel, const NimbraBitmap& b) {
    fs::create_directories((root_ / rel).parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(Path(rel), TNimbraPng::Save(b)));
  }

  // Pixels of a pure colour (byte 0 blue, 2 red of the blue-green-red bytes).
  static int Count(const NimbraBitmap& shot, int channel) {
    int count = 0;
    for (int y = 0; y < shot.Height; ++y)
      for (int x = 0; x < shot.Width; ++x) {
        const uint8_t* p = shot.Row(y) + x * 3;
        count += p[channel] > 200 && p[(channel + 1) % 3] < 40 && p[(channel + 2) % 3] < 40;
      }
    return count;
  }
};

TEST_F(DebugScene, F9FlipsASwitchAndSetsANegativeVariableThatTheFieldsEventsSee) {
  WriteGame();
  Write("script.txt",
        "60 Decision tap\n"   // the title's new game; the map has faded in by 200
        "210 F9 tap\n"
        "220 Decision tap\n"  // switches 1-10
        "226 Down tap\n"
        "232 Down tap\n"
        "238 Decision tap\n"  // switch 3 on
        "244 Cancel tap\n"
        "250 Right tap\n"     // the last page of switches: on to the variables
        "256 Decision tap\n"  // the entry cursor stays on the third row
        "262 Up tap\n"
        "268 Decision tap\n"  // variable 2 into the editor, on its last digit
        "274 Up tap\n280 Up tap\n286 Up tap\n292 Up tap\n298 Up tap\n"
        "304 Left tap\n310 Left tap\n316 Left tap\n322 Left tap\n328 Left tap\n334 Left tap\n340 Left tap\n"
        "346 Up tap\n"        // the sign: -5
        "352 Decision tap\n"
        "370 Cancel tap\n"
        "376 Cancel tap\n");  // back to the field
  const std::string bin = std::getenv("QAV_BIN") ? std::getenv("QAV_BIN") : "build/bin";
  const std::string args = "--game '" + Path("game") + "' --rtp '" + bin + "/RTP' --seed 1 --input '" +
                           Path("script.txt") + "' --frames 420 --screenshot 200:" + Path("before.png") +
                           " --screenshot 360:" + Path("debug.png") + " --screenshot 410:" + Path("after.png") +
                           " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  constexpr int kRedByte = 2, kBlueByte = 0;
  const NimbraBitmap before = Picture("before.png");
  EXPECT_GT(Count(before, kRedByte), 0) << "the first page";
  EXPECT_EQ(Count(before, kBlueByte), 0);
  const NimbraBitmap debug = Picture("debug.png");
  EXPECT_EQ(Count(debug, kRedByte), 0) << "the debug screen covers the field";
  EXPECT_FALSE(IsBlack(debug));
  const NimbraBitmap after = Picture("after.png");
  EXPECT_EQ(Count(after, kRedByte), 0);
  EXPECT_GT(Count(after, kBlueByte), 0) << "the second page: switch 3 on, variable 2 at -5";
}

}  // namespace
}  // namespace qav::e2e
