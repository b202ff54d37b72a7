// The player end to end: screenshots, reproducible runs, F12 restart, refusals, --help.
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

using StartUp = PlayerTest;

// The title with the package's skin and title picture; "TestPlay" skips the logo.
class TitleRun : public PlayerTest {
protected:
  // The base class sets up first, so that the database written here is the one left in the game
  // folder.
  void SetUp() override {
    PlayerTest::SetUp();
    TLcfDataBase database;
    database.system.systemGraphic = "Blue";
    database.system.titlePicture = "EmberVale";
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());
    const char* bin = std::getenv("QAV_BIN");
    // The spaces at both ends matter: Args joins its pieces without adding any.
    rtp_ = " --rtp '" + std::string(bin ? bin : "build/bin") + "/RTP' ";
  }
  std::string Args(const std::string& more) const { return "--game '" + Path("game") + "'" + rtp_ + more + " TestPlay"; }
  std::string rtp_;
};

TEST_F(TitleRun, WritesA320x240ScreenshotAndTwoRunsAreIdentical) {
  // The text ends in "120:" so that each run can append its own file name. The second run also
  // gives its two screenshots in the other order, which must not change the pictures.
  const std::string shots = " --seed 7 --frames 120 --screenshot 20:" + Path("a20.png") + " --screenshot 120:";
  ASSERT_EQ(Run(Args(shots + Path("a120.png"))), 0) << stderr_;
  ASSERT_EQ(Run(Args(shots + Path("b120.png") + " --screenshot 20:" + Path("b20.png"))), 0) << stderr_;
  NimbraBitmap a = Picture("a120.png");
  EXPECT_EQ(a.Width, 320);
  EXPECT_EQ(a.Height, 240);
  EXPECT_FALSE(IsBlack(a));
  EXPECT_TRUE(Read("a120.png") == Read("b120.png"));
  EXPECT_TRUE(Read("a20.png") == Read("b20.png"));
  EXPECT_FALSE(Read("a20.png") == Read("a120.png"));  // frame 20 is still fading in
}

TEST_F(TitleRun, F12RestartsTheGameFromTheTitle) {
  // A run without input gives the pictures to compare with: frame 70 with the cursor untouched,
  // frame 100 with the title settled.
  ASSERT_EQ(Run(Args(" --frames 100 --screenshot 70:" + Path("fresh70.png") + " --screenshot 100:" +
                     Path("fresh.png"))),
            0)
      << stderr_;
  // The cursor moves to the second command; F12 brings the title back with the cursor on the first.
  Write("script.txt", "# move the cursor, then restart\n60 Down tap\n80 F12 tap\n");
  // F12 at frame 80 leaves 120 frames for the restart and the title's fade before the shot at 200.
  ASSERT_EQ(Run(Args(" --input '" + Path("script.txt") + "' --frames 200 --screenshot 70:" + Path("moved.png") +
                     " --screenshot 200:" + Path("again.png"))),
            0)
      << stderr_;
  // The cursor must be seen to have moved; otherwise the last comparison would hold even if F12
  // did nothing.
  EXPECT_FALSE(Read("moved.png") == Read("fresh70.png"));
  EXPECT_TRUE(Read("again.png") == Read("fresh.png"));
}

TEST_F(TitleRun, HoldingF12KeepsTheScreenBlackWhileHeldAnd20FramesMore) {
  Write("script.txt", "50 F12 down\n100 F12 up\n");
  // Frame 99 is the last one with the key held, 118 lies within the 20 frames after its release at
  // 100, and 160 is well past them.
  ASSERT_EQ(Run(Args(" --input '" + Path("script.txt") + "' --frames 160 --screenshot 99:" + Path("held.png") +
                     " --screenshot 118:" + Path("after.png") + " --screenshot 160:" + Path("title.png"))),
            0)
      << stderr_;
  EXPECT_TRUE(IsBlack(Picture("held.png")));
  EXPECT_TRUE(IsBlack(Picture("after.png")));
  EXPECT_FALSE(IsBlack(Picture("title.png")));
}

TEST_F(StartUp, WithoutARunTimePackageItRefusesToStart) {
  fs::remove(root_ / "game" / "QAV_RT.ini");
  // A copy of the program in a folder without "RTP" beside it, and no stored package path.
  fs::create_directories(root_ / "bin");
  fs::copy_file(Binary(), root_ / "bin" / "QAV_RT");
  // The shell can start the copy only with the execute bit; "add" leaves the other permissions as
  // they were copied.
  fs::permissions(root_ / "bin" / "QAV_RT", fs::perms::owner_exec, fs::perm_options::add);
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 5", Path("bin/QAV_RT")), 1);
  EXPECT_NE(stderr_.find("QAVKIT: The run-time package (RTP) could not be found."), std::string::npos) << stderr_;
  // With a package folder it starts.
  fs::create_directories(root_ / "rtp");
  // The folder is empty: it is enough for the start that it exists, whatever it lacks.
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 5 --rtp '" + Path("rtp") + "'", Path("bin/QAV_RT")), 0)
      << stderr_;
}

TEST_F(StartUp, BattleTestWithBadNumbersReportsTheInvalidTroop) {
  // Three ways to spoil the numbers: one too few, a word that is no number, and one too large for
  // 32 bits. Each must end in the same message, not in a battle with some other troop.
  for (const char* words : {"BattleTest HideTitle Window 1 0 0", "BattleTest HideTitle Window 1 x 0 0",
                            "BattleTest HideTitle Window 1 0 0 99999999999"}) {
    EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 60 " + words), 1) << words;
    // The whole of stderr is compared, so a further warning would fail the test as well.
    EXPECT_EQ(stderr_, "E2E: 指定的敵方群體為無效。\n") << words;
  }
}

TEST_F(StartUp, AMissingOrDamagedDatabaseEndsWithTheLoadersError) {
  fs::remove(root_ / "game" / "QAV_RT.ldb");
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 5"), 1);
  EXPECT_NE(stderr_.find("E2E: "), std::string::npos) << stderr_;
  // A length byte of 11 and then eleven letters, of which only the last is wrong: the length fits
  // and the name does not. The error gives byte 0, where the signature starts.
  Write("game/QAV_RT.ldb", "\x0bLcfDataBasX");
  EXPECT_EQ(Run("--game '" + Path("game") + "' --frames 5"), 1);
  EXPECT_EQ(stderr_, "E2E: 無效的簽署。\nFile \"" + Path("game") + "/QAV_RT.ldb\", byte 0.\n");
}

TEST_F(StartUp, HelpListsOptionsWordsAndKeys) {
  // This goes through the shell directly because the help is read from standard output. The shift
  // by 8 takes the exit code out of the status std::system returns.
  std::string cmd = "'" + Binary() + "' --help >'" + Path("help.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()) >> 8, 0);
  std::string help = Read("help.txt");
  for (const char* word : {"--headless", "--screenshot", "--rtp", "BattleTest", "HideTitle", "F12", "Alt+Enter"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  // An unknown option exits with 2, apart from the 1 of a game that cannot start.
  EXPECT_EQ(Run("--bogus"), 2);
}

}  // namespace
}  // namespace qav::e2e
