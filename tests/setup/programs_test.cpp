// Setup and GameDelete as programs: command lines and exit codes, the non-interactive
// install and uninstall with the GameDelete that Setup carries, and the dialogs under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/common/IniText.h"
#include "setup/InstallRecord.h"
#include "tests/setup/LzhFixture.h"

namespace fs = std::filesystem;
using namespace qav;

namespace {

class ProgramsTest : public test::PrivateEnvTest {
protected:
  void SetUp() override {
    PrivateEnvTest::SetUp();
    const char* bin = std::getenv("QAV_BIN");
    ASSERT_NE(bin, nullptr);
    bin_ = bin;
    media_ = root_ / "media";
    fs::create_directories(media_);
    fs::copy_file(bin_ / "Setup", media_ / "Setup");
    test::WriteFile(media_ / "Setup.ini", "[Setup]\r\nProjectName=Demo\r\nGameTitle=Demo Game\r\n");
    test::WriteFile(media_ / "Demo.lzh", test::ArchiveBytes({{"QAV_RT.ldb", "db", 0, std::nullopt},
                                                             {"Music\\Title.mid", "MThd", 0, std::nullopt}}));
  }
  // Runs a shell command line; returns its exit code, with standard output and error in out_.
  // The programs run in `lang_` (the system's own texts unless a test says otherwise).
  int Run(const std::string& command) {
    fs::path out = root_ / "out.txt", rc = root_ / "rc.txt";
    std::string line = "(export LANG='" + lang_ + "'; unset LC_ALL LC_MESSAGES LANGUAGE; " + command + ") >'" +
                       out.string() + "' 2>&1; echo $? >'" + rc.string() + "'";
    std::system(line.c_str());
    out_ = test::ReadFile(out);
    return std::stoi(test::ReadFile(rc));
  }
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
  fs::path Game() const { return Data() / "Falcorinth/QAVKIT/Demo"; }

  fs::path bin_, media_;
  std::string out_;
  std::string lang_ = "zh_CN.UTF-8";
};

}  // namespace

TEST_F(ProgramsTest, CommandLinesAndExitCodes) {
  struct Case {
    std::string command;
    int code;
  };
  const std::vector<Case> cases = {
      {Q(media_ / "Setup") + " --help", 0},
      {Q(media_ / "Setup") + " --bogus", 2},
      {Q(media_ / "Setup") + " --dest /tmp", 2},
      {Q(bin_ / "GameDelete") + " --help", 0},
      {Q(bin_ / "GameDelete"), 2},
      {Q(bin_ / "GameDelete") + " --yes a b", 2},
      {Q(bin_ / "GameDelete") + " --yes relative/QAV_RT.ind", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.command), c.code) << c.command << "\n" << out_;

  test::WriteFile(media_ / "Setup.ini", "[Setup]\nProjectName=..\nGameTitle=Evil\n");
  EXPECT_EQ(Run(Q(media_ / "Setup") + " --yes"), 1);
  EXPECT_NE(out_.find("ProjectName"), std::string::npos) << out_;
  test::WriteFile(media_ / "Setup.ini", "[Setup]\nGameTitle=No project\n");
  EXPECT_EQ(Run(Q(media_ / "Setup") + " --yes"), 1);
  EXPECT_FALSE(fs::exists(Data()));
}

// Chinese and Japanese locales keep the system's own texts; every other locale reads English.
TEST_F(ProgramsTest, TextsAreTheSystemsOwnInChineseAndJapaneseAndEnglishElsewhere) {
  const struct {
    const char* lang;
    const char* setupDone;
    const char* refusal;
  } cases[] = {
      {"zh_CN.UTF-8", "安装已经完成。", "拒绝：安装数据文件的路径必须是绝对路径：relative/QAV_RT.ind"},
      {"zh_TW.UTF-8", "安装已经完成。", "拒绝："},
      {"ja_JP.UTF-8", "安装已经完成。", "拒绝："},
      {"en_US.UTF-8", "The installation is complete.",
       "Refused: the install data file must be given as an absolute path: relative/QAV_RT.ind"},
      {"de_DE.UTF-8", "The installation is complete.", "Refused: "},
      {"C", "The installation is complete.", "Refused: "},
  };
  for (const auto& c : cases) {
    lang_ = c.lang;
    fs::remove_all(root_ / "games");
    platform::SettingsStore(kInstallsKey).EraseSection("Demo");
    ASSERT_EQ(Run(Q(media_ / "Setup") + " --yes --dest " + Q(root_ / "games")), 0) << c.lang << "\n" << out_;
    EXPECT_NE(out_.find(c.setupDone), std::string::npos) << c.lang << "\n" << out_;
    EXPECT_EQ(Run(Q(bin_ / "GameDelete") + " --yes relative/QAV_RT.ind"), 1);
    EXPECT_EQ(out_.rfind(c.refusal, 0), 0u) << c.lang << "\n" << out_;
  }
  // As with gettext, LANGUAGE does not count in the C locale.
  lang_ = "C";
  EXPECT_EQ(Run("LANGUAGE=zh_CN " + Q(bin_ / "GameDelete") + " --yes relative/QAV_RT.ind"), 1);
  EXPECT_EQ(out_.rfind("Refused: ", 0), 0u) << out_;
  lang_ = "en_GB.UTF-8";
  EXPECT_EQ(Run("LANGUAGE=ja:en " + Q(bin_ / "GameDelete") + " --yes relative/QAV_RT.ind"), 1);
  EXPECT_EQ(out_.rfind("拒绝：", 0), 0u) << out_;
}

TEST_F(ProgramsTest, InstallsWithoutDialogsAndTheCarriedUninstallerRemovesIt) {
  fs::path root = root_ / "games";
  ASSERT_EQ(Run(Q(media_ / "Setup") + " --yes --dest " + Q(root) + " --shortcut --uninstall-entry"), 0) << out_;
  EXPECT_NE(out_.find("安装已经完成。"), std::string::npos) << out_;
  EXPECT_EQ(test::ReadFile(root / "Demo/Music/Title.mid"), "MThd");
  fs::path gameDelete = Data() / "Falcorinth/QAVKIT/GameDelete";
  EXPECT_EQ(test::ReadFile(gameDelete), test::ReadFile(bin_ / "GameDelete"));
  EXPECT_TRUE(fs::exists(Data() / "applications/QAVKIT/游戏/Demo Game.desktop"));
  EXPECT_TRUE(TmpIsEmpty());

  ASSERT_EQ(Run(Q(gameDelete) + " --yes " + Q(root / "Demo/QAV_RT.ind")), 0) << out_;
  EXPECT_FALSE(fs::exists(root / "Demo"));
  EXPECT_FALSE(fs::exists(Data() / "applications/QAVKIT"));
  EXPECT_TRUE(fs::exists(root));
}

TEST_F(ProgramsTest, DialogsUnderXvfb) {
  if (Run("command -v xvfb-run && xvfb-run -a true") != 0) GTEST_SKIP() << "no X server can be started here";
  fs::path shot = root_ / "first-dialog.png";
  fs::path pathShot = root_ / "path-dialog.png";
  fs::path script = root_ / "x.sh";
  // One X session for all steps: cancel with a screenshot, install, uninstall.
  test::WriteFile(script,
                  "QAV_DIALOG_AUTOPILOT=cancel QAV_DIALOG_SNAPSHOT=" + Q(shot) + " " + Q(media_ / "Setup") +
                      "; echo cancel=$?\n"
                      "QAV_DIALOG_AUTOPILOT=path QAV_DIALOG_PATH_SNAPSHOT=" + Q(pathShot) + " " + Q(media_ / "Setup") +
                      "; echo path=$?\n"
                      "QAV_DIALOG_AUTOPILOT=start QAV_DIALOG_OPTIONS=shortcut,uninstall " + Q(media_ / "Setup") +
                      "; echo start=$?\n"
                      "QAV_DIALOG_AUTOPILOT=yes " + Q(Data() / "Falcorinth/QAVKIT/GameDelete") + " " +
                      Q(Game() / "QAV_RT.ind") + "; echo delete=$?\n");
  int code = Run("xvfb-run -a -s '-screen 0 800x600x24' sh " + Q(script));
  if (code != 0 && out_.find("cancel=") == std::string::npos) GTEST_SKIP() << "Xvfb did not start: " << out_;
  EXPECT_NE(out_.find("cancel=3"), std::string::npos) << out_;
  EXPECT_NE(out_.find("path=3"), std::string::npos) << out_;
  EXPECT_NE(out_.find("start=0"), std::string::npos) << out_;
  EXPECT_NE(out_.find("delete=0"), std::string::npos) << out_;

  // The screenshot is a PNG of the whole 800 x 600 screen.
  std::string png = test::ReadFile(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&png](size_t at) {
    return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
           (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 800);
  EXPECT_EQ(be32(20), 600);
  EXPECT_TRUE(fs::exists(pathShot));
  if (const char* keep = std::getenv("QAV_KEEP_SCREENSHOT")) {
    fs::copy_file(shot, std::string(keep) + "-first.png", fs::copy_options::overwrite_existing);
    fs::copy_file(pathShot, std::string(keep) + "-path.png", fs::copy_options::overwrite_existing);
  }

  // The install went to the suggested root, and the uninstaller took it away again.
  EXPECT_FALSE(fs::exists(Game()));
  EXPECT_FALSE(fs::exists(Data() / "applications/QAVKIT"));
  EXPECT_EQ(platform::IniText::Parse(test::ReadFile(Config() / "Falcorinth/QAVKIT/QAVKIT.ini")).Get("Settings", "RegisterProgramOption"), "1");
}

// The demo media the build makes installs, its menu entry starts the game, and the
// uninstaller removes exactly what was installed.
TEST_F(ProgramsTest, DemoMediaInstallsStartsAndUninstalls) {
  fs::path built = bin_.parent_path() / "demo-media";
  if (!fs::exists(built / "Setup.ini")) GTEST_SKIP() << "the build made no demo media (no demo game yet)";
  fs::path copy = root_ / "demo-media";
  fs::copy(built, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  ASSERT_EQ(Run(Q(copy / "Setup") + " --yes --shortcut --uninstall-entry"), 0) << out_;
  fs::path game = Data() / "Falcorinth/QAVKIT/QAVDemo";
  EXPECT_TRUE(fs::exists(game / "QAV_RT.ldb"));

  fs::path entry;
  for (auto& e : fs::directory_iterator(Data() / "applications/QAVKIT/游戏")) entry = e.path();
  ASSERT_FALSE(entry.empty());
  std::string text = test::ReadFile(entry);
  size_t at = text.find("\nExec=");
  ASSERT_NE(at, std::string::npos);
  std::string exec = text.substr(at + 6, text.find('\n', at + 6) - at - 6);
  // The Exec arguments are double-quoted without characters that need escaping here. Without
  // a player beside the media the entry names the bare "QAV_RT", which may not be on the PATH.
  if (exec.rfind("\"QAV_RT\"", 0) != 0) {
    EXPECT_EQ(Run(exec + " --headless --frames 30"), 0) << exec << "\n" << out_;
  }

  ASSERT_EQ(Run(Q(Data() / "Falcorinth/QAVKIT/GameDelete") + " --yes " + Q(game / "QAV_RT.ind")), 0) << out_;
  EXPECT_FALSE(fs::exists(game));
  EXPECT_FALSE(fs::exists(Data() / "applications/QAVKIT"));
}
