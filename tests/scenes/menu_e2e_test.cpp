// The menu end to end: the field opens it with the cancel key, the order screen puts the
// second member first, and the cancel key returns to the field. Screenshots are compared
// with the pictures in tests/scenes/menu; QAV_UPDATE_REFERENCES=1 writes them anew.
#include <cstdlib>
#include <filesystem>

#include "player/data/LD_Map.h"
#include "player/data/LD_System.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

// Builds a small game on disk for the player process to load; the player then sees only these
// files and the key script, nothing of the test's memory.
class MenuRun : public PlayerTest {
protected:
  void WriteGame() {
    TLcfDataBase db;
    db.system.systemGraphic = "Blue";
    db.system.partySize = 2;
    // Each id takes two bytes, low byte first, so the four bytes are actors 1 and 2, matching
    // partySize.
    db.system.party = {1, 0, 2, 0};
    db.system.menuCount = 8;
    db.system.menu.clear();
    // Entries are two bytes as well: eight commands give 16 bytes for menuCount 8. Order must stay
    // seventh, since the key script reaches it with six Down taps.
    for (int c : {kMenuItems, kMenuSkills, kMenuEquipment, kMenuSave, kMenuStatus, kMenuRow, kMenuOrder, kMenuBattleMode})
      db.system.menu.insert(db.system.menu.end(), {static_cast<uint8_t>(c), 0});
    const char* words[][2] = {{"106", "Items"}, {"107", "Skills"}, {"108", "Equip"}, {"110", "Save"},
                              {"118", "Status"}, {"119", "Row"},    {"120", "Order"}, {"122", "Active"},
                              {"112", "Quit"},   {"95", "G"},       {"128", "L"},     {"129", "H"},
                              {"130", "S"},      {"126", "Fine"}};
    for (auto& w : words)
      if (std::string* slot = db.vocabulary.Slot(std::atoi(w[0]))) *slot = w[1];
    const char* names[2] = {"Rin", "Tao"};
    for (int i = 1; i <= 2; ++i) {
      TLcfPlayerItem& a = db.actors.GetOrCreate(i);
      a.name = names[i - 1];
      a.charsetName = "Heroes";
      a.charsetIndex = i - 1;
      a.faceName = "Heroes";
      a.faceIndex = i - 1;
      // The curves lie one after another in blocks of kCurveLevels values, the second being max
      // SP. Flat values keep the numbers in the pictures independent of the level.
      for (int l = 0; l < kCurveLevels; ++l) {
        a.curves[static_cast<size_t>(l)] = 80;
        a.curves[static_cast<size_t>(kCurveLevels + l)] = 20;
      }
    }
    db.chipsets.GetOrCreate(1).picture = "Town";
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), db.SaveToBytes());

    TLcfMapTree tree;
    tree.GetOrCreate(1).nodeType = kNodeMap;
    tree.startPositions.positions[TLcfMapStartPosition::kParty] = {1, 9, 7};
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes());
    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) map.lower.SetTile(x, y, 5000);
    platform::WriteFileAtomic(Path("game/Map0001.lmu"), map.SaveToBytes());
  }
};

TEST_F(MenuRun, CancelOpensTheMenuWhoseOrderScreenReordersTheParty) {
  WriteGame();
  // New game at 60; the menu at 170; Order is the seventh command; Tao, then Rin, confirm;
  // back to the field at 330.
  Write("script.txt",
        "60 Decision tap\n170 Cancel tap\n"
        "210 Down tap\n214 Down tap\n218 Down tap\n222 Down tap\n226 Down tap\n230 Down tap\n"
        "240 Decision tap\n260 Down tap\n264 Decision tap\n270 Down tap\n274 Decision tap\n284 Decision tap\n"
        "330 Cancel tap\n");
  // Without QAV_BIN the path is relative to the working directory. WriteGame puts no pictures in
  // the game folder, so Blue, Heroes and Town have to come from the RTP folder.
  const char* bin = std::getenv("QAV_BIN");
  // The screenshots fall between key taps: 200 is after the menu opens at 170 and before the first
  // Down at 210, 320 is after the confirmation at 284 and before Cancel at 330. Moving a tap means
  // checking these frames too.
  const std::string args = "--game '" + Path("game") + "' --rtp '" + std::string(bin ? bin : "build/bin") +
                           "/RTP' --seed 1 --input '" + Path("script.txt") + "' --frames 380 --screenshot 200:" +
                           Path("menu.png") + " --screenshot 320:" + Path("reordered.png") + " --screenshot 380:" +
                           Path("field.png") + " TestPlay";
  ASSERT_EQ(Run(args), 0) << stderr_;
  const std::filesystem::path references = std::filesystem::path(std::getenv("QAV_SOURCE") ? std::getenv("QAV_SOURCE") : ".") / "tests/scenes" / "menu";
  const bool update = std::getenv("QAV_UPDATE_REFERENCES") != nullptr;
  for (const char* name : {"menu.png", "reordered.png"}) {
    // When updating, the new screenshot replaces the reference before it is read back, so the
    // comparison below passes for whatever was drawn.
    if (update) std::filesystem::copy_file(root_ / name, references / ("e2e_" + std::string(name)),
                                           std::filesystem::copy_options::overwrite_existing);
    auto bytes = platform::ReadWholeFile((references / ("e2e_" + std::string(name))).string());
    ASSERT_TRUE(bytes) << "no reference e2e_" << name;
    NimbraBitmap want;
    TNimbraPng::Load(want, *bytes);
    // Decoded pixels are compared, so a different PNG compression of the same picture still
    // matches.
    EXPECT_TRUE(Picture(name).Pixels == want.Pixels) << name << " differs";
  }
  // Holds even with freshly written references: if the order screen changed nothing visible, both
  // files would be equal.
  EXPECT_FALSE(Read("menu.png") == Read("reordered.png"));
  // The field has no reference picture; it only has to show something, and something other than
  // the menu.
  EXPECT_FALSE(IsBlack(Picture("field.png")));
  EXPECT_FALSE(Read("field.png") == Read("reordered.png"));
}

}  // namespace
}  // namespace qav::e2e
