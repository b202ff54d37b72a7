// The window keys end to end: F6 writes the screen into the pictures folder, and F4, F5
// and F7 are remembered in the settings file for the next run.
#include "tests/e2e/PlayerRun.h"

#include "platform/common/IniText.h"

namespace qav::e2e {
namespace {

class WindowKeys : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    TLcfDataBase database;
    database.system.systemGraphic = "Blue";
    database.system.titlePicture = "EmberVale";
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());
    const char* bin = std::getenv("QAV_BIN");
    rtp_ = std::string(bin ? bin : "build/bin") + "/RTP";
  }
  // A headless run of the title with `script` and the pictures folder in the scratch folder.
  int RunWith(const std::string& script, const std::string& more) {
    Write("script.txt", script);
    std::string cmd = "XDG_CONFIG_HOME='" + Path("config") + "' XDG_PICTURES_DIR='" + Path("pictures") + "' '" +
                      Binary() + "' --headless --game '" + Path("game") + "' --rtp '" + rtp_ + "' --input '" +
                      Path("script.txt") + "' " + more + " TestPlay 2>'" + Path("stderr.txt") + "'";
    int status = std::system(cmd.c_str());
    stderr_ = Read("stderr.txt");
    return status >> 8;
  }
  std::optional<std::string> Setting(const char* name) const {
    return platform::IniText::Parse(Read("config/Falcorinth/QAVKIT/QAVKIT.ini")).Get("Window", name);
  }
  std::string rtp_;
};

TEST_F(WindowKeys, F6WritesTheScreenIntoThePicturesFolderAndSaysWhere) {
  ASSERT_EQ(RunWith("150 F6 tap\n", "--frames 160 --screenshot 150:'" + Path("expected.png") + "'"), 0) << stderr_;
  std::vector<fs::path> shots;
  for (const auto& e : fs::directory_iterator(root_ / "pictures" / "QAV_RT")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].extension(), ".png");
  EXPECT_NE(stderr_.find("QAV_RT: screenshot saved to " + shots[0].string()), std::string::npos) << stderr_;
  // The still title: the key's picture is the screen of that frame.
  const std::string rel = fs::relative(shots[0], root_).string();
  EXPECT_TRUE(Read(rel) == Read("expected.png"));
  EXPECT_FALSE(IsBlack(Picture(rel)));
}

TEST_F(WindowKeys, FullScreenZoomAndScalingAreRememberedForTheNextRun) {
  // Nothing chosen yet: full screen, zoomed, whole multiples. Each key flips one and is stored.
  ASSERT_EQ(RunWith("20 F4 tap\n30 F5 tap\n40 F7 tap\n", "--frames 50"), 0) << stderr_;
  EXPECT_EQ(Setting("FullScreen"), "0");
  EXPECT_EQ(Setting("Zoom"), "0");
  EXPECT_EQ(Setting("WholeMultiples"), "0");
  // The next run starts from what was stored: F4 now goes back to full screen, the rest stays.
  ASSERT_EQ(RunWith("20 F4 tap\n", "--frames 30"), 0) << stderr_;
  EXPECT_EQ(Setting("FullScreen"), "1");
  EXPECT_EQ(Setting("Zoom"), "0");
  EXPECT_EQ(Setting("WholeMultiples"), "0");
}

}  // namespace
}  // namespace qav::e2e
