// The save and load screen end to end: Continue on the title opens it in load mode over
// save files made here; its pictures are compared with references kept beside this test.
//
// QAV_UPDATE_REFERENCES=1 rewrites the references from the current run.
#include <cstdlib>

#include "player/data/SaveHeader.h"
#include "player/data/StreamUtils.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

class SaveScreen : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    TLcfDataBase database;
    database.system.systemGraphic = "Blue";
    database.system.titlePicture = "EmberVale";
    TLcfVocabulary& words = database.vocabulary;
    *words.Slot(vocab::kNewGame) = "New Game";
    *words.Slot(vocab::kContinue) = "Continue";
    *words.Slot(vocab::kShutdown) = "Quit";
    *words.Slot(vocab::kLoadPrompt) = "Load which file?";
    *words.Slot(vocab::kSaveSlot) = "File";
    *words.Slot(vocab::kLevelShort) = "L";
    *words.Slot(vocab::kHitPointsShort) = "HP";
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());
    const char* bin = std::getenv("QAV_BIN");
    rtp_ = " --rtp '" + std::string(bin ? bin : "build/bin") + "/RTP' ";
  }

  void WriteSave(int slot, const TLcfgSaveHeader& h) {
    TWriteStream body;
    h.SaveToStream(body);
    TWriteStream file;
    WriteCompressedString(file, kSaveDataSignature);
    WriteCompressedInt(file, kSaveHeaderSection);
    WriteCompressedInt(file, static_cast<int32_t>(body.Bytes().size()));
    file.Write(body.Bytes());
    ASSERT_TRUE(platform::WriteFileAtomic(Path("game/" + SaveFileName(slot)), file.Bytes()));
  }

  // Compares screenshot `shot` with reference `name` (or rewrites the reference).
  void ExpectReference(const std::string& shot, const std::string& name) {
    const fs::path references = fs::path(QAV_SOURCE_DIR) / "tests" / "e2e" / "savescene";
    if (std::getenv("QAV_UPDATE_REFERENCES")) {
      fs::create_directories(references);
      fs::copy_file(root_ / shot, references / name, fs::copy_options::overwrite_existing);
    }
    NimbraBitmap got = Picture(shot);
    NimbraBitmap want;
    auto bytes = platform::ReadWholeFile((references / name).string());
    ASSERT_TRUE(bytes) << "no reference " << name;
    TNimbraPng::Load(want, *bytes);
    EXPECT_EQ(got.Width, want.Width);
    EXPECT_TRUE(got.Pixels == want.Pixels) << shot << " differs from " << name;
  }

  std::string Args(const std::string& more) const { return "--game '" + Path("game") + "'" + rtp_ + more + " TestPlay"; }
  std::string rtp_;
};

TEST_F(SaveScreen, ContinueListsTheSlotsWithTheirHeadersFromTheLatestSave) {
  TLcfgSaveHeader older;
  older.saveTime = 46000.25;
  older.leaderName = "Rin";
  older.leaderLevel = 7;
  older.leaderHp = 120;
  older.face1 = "Heroes";
  older.faceIndex1 = 0;
  older.face2 = "Heroes";
  older.faceIndex2 = 1;
  older.face3 = "Heroes";
  older.faceIndex3 = 2;
  older.face4 = "Heroes";
  older.faceIndex4 = 3;
  WriteSave(2, older);
  TLcfgSaveHeader latest;
  latest.saveTime = 46003.75;
  latest.leaderName = "Tam";
  latest.leaderLevel = 12;
  latest.leaderHp = 9;
  latest.face1 = "Heroes";
  latest.faceIndex1 = 2;
  latest.face2 = "Heroes";
  latest.faceIndex2 = 4;  // the second row of the face picture
  WriteSave(4, latest);
  Write("game/Save05.lsd", "damaged");  // lists as an empty slot

  // Continue on the title; later the cursor goes down past the third window, which
  // slides the column up.
  Write("script.txt", "60 Down tap\n70 Decision tap\n130 Down tap\n150 Down tap\n");
  ASSERT_EQ(Run(Args(" --seed 1 --input '" + Path("script.txt") + "' --frames 160 --screenshot 120:" +
                     Path("list.png") + " --screenshot 154:" + Path("sliding.png"))),
            0)
      << stderr_;
  ExpectReference("list.png", "list.png");
  ExpectReference("sliding.png", "sliding.png");
}

}  // namespace
}  // namespace qav::e2e
