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

TEST_F(SaveScreen, ADamagedSaveChosenForLoadingIsReportedAndTheLoadScreenStays) {
  // Slot 2: a header that lists fine over an actor list that claims more actors than it
  // holds. Slot 3: a folder where the file should be.
  TLcfgSaveHeader header;
  header.saveTime = 46001.5;
  header.leaderName = "Rin";
  header.leaderLevel = 7;
  TWriteStream body;
  header.SaveToStream(body);
  TWriteStream file;
  WriteCompressedString(file, kSaveDataSignature);
  WriteCompressedInt(file, kSaveHeaderSection);
  WriteCompressedInt(file, static_cast<int32_t>(body.Bytes().size()));
  file.Write(body.Bytes());
  const uint8_t actors[] = {0x7F, 1, 0};
  WriteCompressedInt(file, 108);
  WriteCompressedInt(file, 3);
  file.Write(actors);
  ASSERT_TRUE(platform::WriteFileAtomic(Path("game/Save02.lsd"), file.Bytes()));
  fs::create_directories(Path("game/Save03.lsd"));

  // Continue; Decision on slot 2 (the latest save); later Down to slot 3 and Decision,
  // which only buzzes; then the cancel key back to the title.
  Write("script.txt", "60 Down tap\n70 Decision tap\n130 Decision tap\n330 Down tap\n350 Decision tap\n420 Cancel tap\n");
  ASSERT_EQ(Run(Args(" --seed 1 --input '" + Path("script.txt") + "' --frames 500 --log '" + Path("log.jsonl") +
                     "' --screenshot 125:" + Path("before.png") + " --screenshot 248:" + Path("after.png") +
                     " --screenshot 400:" + Path("folder.png"))),
            0)
      << stderr_;
  // The message names the failure; the player went on.
  EXPECT_NE(stderr_.find("E2E: Cannot load the game from "), std::string::npos) << stderr_;
  EXPECT_NE(stderr_.find("Save02.lsd: "), std::string::npos) << stderr_;
  const std::string log = Read("log.jsonl");
  EXPECT_NE(log.find("\"event\":\"error\""), std::string::npos) << log;
  EXPECT_EQ(log.find("\"event\":\"load\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"event\":\"end\",\"frames\":500,\"exit\":0"), std::string::npos) << log;
  // The load screen came back as it was, on slot 2 (frame 248 shows the cursor's blink
  // as frame 125 did before the load); slot 3 lists as empty and did not load either.
  ExpectReference("before.png", "damaged-list.png");
  ExpectReference("after.png", "damaged-list.png");
  ExpectReference("folder.png", "folder-slot.png");
}

}  // namespace
}  // namespace qav::e2e
