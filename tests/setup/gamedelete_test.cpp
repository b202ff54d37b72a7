// The uninstaller: it removes exactly one recorded install and takes nothing on trust.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "setup/InstallRecord.h"
#include "setup/SetupMain.h"
#include "tests/setup/LzhFixture.h"
#include "tests/setup/SetupFake.h"
#include "uninstaller/GameDelete.h"

namespace fs = std::filesystem;
using namespace qav;

namespace {

class FakeUninstallUi : public UninstallUi {
public:
  bool answer = true;
  std::vector<std::string> questions, refusals;
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    questions.push_back(caption + "|" + text);
    return answer;
  }
  void Refuse(const std::string& text) override { refusals.push_back(text); }
  void Report(const std::string&) override {}
};

class GameDeleteTest : public test::PrivateEnvTest {
protected:
  void SetUp() override {
    PrivateEnvTest::SetUp();
    test::WriteFile(root_ / "media/Setup", "program");
    platform::SettingsStore(kQavkitKey).Write("", "RuntimePackagePath", "/opt/rtp");
  }
  // Installs project `name` titled `title` with shortcut and uninstall entry; returns its .ind.
  fs::path Install(const std::string& name, const std::string& title) {
    test::WriteFile(root_ / "media" / (name + ".lzh"),
                    test::ArchiveBytes({{"QAV_RT.ldb", "db", 0, std::nullopt}, {"Save\\Save01.lsd", "s", 0, std::nullopt}}));
    InstallContext ctx;
    ctx.ini.projectName = name;
    ctx.ini.gameTitle = title;
    ctx.programPath = (root_ / "media/Setup").string();
    ctx.setupFolder = (root_ / "media").string();
    static const uint8_t bytes[] = {'G', 'D'};
    ctx.uninstaller = bytes;
    test::FakeSetupUi ui;
    ui.root = (root_ / "games").string() + "/";
    ui.shortcut = ui.uninstall = true;
    EXPECT_EQ(RunInstallation(ctx, ui), kSetupDone);
    return root_ / "games" / name / "QAV_RT.ind";
  }
  fs::path Menu() const { return Data() / "applications/QAVKIT"; }
  FakeUninstallUi ui_;
};

}  // namespace

TEST_F(GameDeleteTest, UninstallingOneGameKeepsTheOthersEntries) {
  fs::path a = Install("Alpha", "Alpha Quest");
  fs::path b = Install("Beta", "Beta Quest");
  EXPECT_EQ(RunGameDelete(a.string(), ui_), kDeleteDone);
  EXPECT_EQ(ui_.questions, std::vector<std::string>{"アンインストールの確認|Alpha Quest をアンインストールしますか？"});
  EXPECT_FALSE(fs::exists(a.parent_path()));
  EXPECT_FALSE(fs::exists(Menu() / "游戏/Alpha Quest.desktop"));
  EXPECT_FALSE(fs::exists(Menu() / "Uninstall Alpha Quest.desktop"));
  EXPECT_TRUE(fs::exists(Menu() / "游戏/Beta Quest.desktop"));
  EXPECT_TRUE(fs::exists(b));
  platform::SettingsStore uninstall(kUninstallParentKey);
  EXPECT_FALSE(uninstall.Read("QAVKITAlpha", "DisplayName"));
  EXPECT_TRUE(uninstall.Read("QAVKITBeta", "DisplayName"));

  EXPECT_EQ(RunGameDelete(b.string(), ui_), kDeleteDone);
  EXPECT_FALSE(fs::exists(Menu()));
  EXPECT_TRUE(fs::exists(root_ / "games"));  // the install root is not the game's
  EXPECT_EQ(platform::SettingsStore(kQavkitKey).Read("", "RuntimePackagePath"), "/opt/rtp");
}

TEST_F(GameDeleteTest, LinksInsideTheGameFolderAreRemovedNotFollowed) {
  fs::path ind = Install("Alpha", "Alpha Quest");
  fs::path sentinel = root_ / "sentinel";
  test::WriteFile(sentinel / "precious.txt", "keep");
  fs::create_directory_symlink(sentinel, ind.parent_path() / "Save" / "link");
  fs::create_symlink(sentinel / "precious.txt", ind.parent_path() / "file-link");
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_FALSE(fs::exists(ind.parent_path()));
  EXPECT_EQ(test::ReadFile(sentinel / "precious.txt"), "keep");
}

TEST_F(GameDeleteTest, RefusesWhatSetupDidNotRecord) {
  fs::path ind = Install("Alpha", "Alpha Quest");
  // A copy of the install data file elsewhere, a file with another name, a relative path.
  test::WriteFile(root_ / "elsewhere/QAV_RT.ind", test::ReadFile(ind));
  test::WriteFile(ind.parent_path() / "Other.ind", test::ReadFile(ind));
  fs::create_directories(Home() / "games");
  test::WriteFile(Home() / "QAV_RT.ind", test::ReadFile(ind));
  WriteInstallRecord("Home", {Home().string(), (Home() / "QAV_RT.ind").string(), "", "", ""});
  const std::vector<std::string> refused = {
      (root_ / "elsewhere/QAV_RT.ind").string(), (ind.parent_path() / "Other.ind").string(),
      "games/Alpha/QAV_RT.ind", (root_ / "missing/QAV_RT.ind").string(), (Home() / "QAV_RT.ind").string()};
  for (const std::string& file : refused) {
    ui_.refusals.clear();
    EXPECT_EQ(RunGameDelete(file, ui_), kDeleteRefused) << file;
    EXPECT_EQ(ui_.refusals.size(), 1u) << file;
  }
  EXPECT_TRUE(ui_.questions.empty());
  EXPECT_TRUE(fs::exists(ind));
  EXPECT_TRUE(fs::exists(Home() / "games"));
  EXPECT_TRUE(fs::exists(root_ / "elsewhere/QAV_RT.ind"));
}

TEST_F(GameDeleteTest, NoTitleOrNoAnswerDoesNothing) {
  fs::path ind = Install("Alpha", "Alpha Quest");
  ui_.answer = false;
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDeclined);
  EXPECT_TRUE(fs::exists(ind));
  test::WriteFile(ind, "[Install Data]\nUninstallKeyName=Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QAVKITAlpha\n");
  ui_.answer = true;
  ui_.questions.clear();
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_TRUE(ui_.questions.empty());
  EXPECT_TRUE(fs::exists(ind.parent_path() / "QAV_RT.ldb"));
  EXPECT_TRUE(platform::SettingsStore(kUninstallParentKey).Read("QAVKITAlpha", "DisplayName"));
}
