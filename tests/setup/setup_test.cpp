// The installation: path rules, disk pieces, the destination rule, the work folder, the
// uninstall entry and the uninstaller copy.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/common/IniText.h"
#include "setup/InstallPath.h"
#include "setup/InstallRecord.h"
#include "setup/SetupMain.h"
#include "tests/setup/LzhFixture.h"
#include "tests/setup/SetupFake.h"

namespace fs = std::filesystem;
using namespace qav;
using qav::test::StoredMember;

// The cases sit on both sides of the length limits: "/ab" passes at three characters and "/a"
// fails at two, a slash plus 249 letters passes at 250 and 251 characters fail. The others fail
// for not starting with a slash or for holding a control byte.
TEST(InstallPath, TypedPathRules) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/ab", true},           {"/home/user/Games", true}, {"C:", false},
      {"/a", false},           {"1abc", false},            {"games/x", false},
      {"/tmp/\x01x", false},   {std::string(251, '/'), false}, {"/" + std::string(249, 'a'), true},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(IsAcceptablePathText(text), ok) << text;
  // "." components and repeated slashes vanish, so "/a/./b//" becomes "/a/b/" with exactly one
  // slash at the end.
  EXPECT_EQ(WithTrailingSlash("/a/./b//"), "/a/b/");
}

TEST(InstallPath, ReadOnlyOpticalAndMissingMountsAreRefused) {
  using platform::MountState;
  struct Case {
    MountState mount;
    bool exists;
    PathVerdict verdict;
  };
  const std::vector<Case> cases = {
      {MountState::Usable, true, PathVerdict::Accept},       {MountState::Usable, false, PathVerdict::AskCreate},
      {MountState::ReadOnly, true, PathVerdict::Refuse},     {MountState::OpticalDisc, true, PathVerdict::Refuse},
      {MountState::Missing, false, PathVerdict::Refuse},     {MountState::NotReady, true, PathVerdict::NotReady},
  };
  // The mount outranks existence: a missing folder on a usable mount leads to a question, but on a
  // missing mount it is refused outright. One flag fills both remaining fields, so they agree in
  // each case.
  for (const Case& c : cases) EXPECT_EQ(JudgeInstallPath({c.mount, c.exists, c.exists}), c.verdict);
}

TEST(SetupIniCheck, NamesMustBeOnePathComponent) {
  // An empty result means the names are accepted; any other text is the reason for refusal.
  auto check = [](std::string project, std::string title) {
    SetupIni ini;
    ini.projectName = project;
    ini.gameTitle = title;
    return CheckSetupIni(ini);
  };
  EXPECT_EQ(check("Demo", "My Game"), "");
  EXPECT_EQ(check("", "My Game"), kMissingValues);
  EXPECT_EQ(check("Demo", ""), kMissingValues);
  // The explicit length 3 keeps the NUL inside the name; built from the bare literal, the string
  // would stop at "a" and the case would test nothing.
  for (const std::string& bad : std::vector<std::string>{"..", ".", "a/b", "../x", std::string("a\0b", 3)}) {
    EXPECT_NE(check(bad, "T"), "") << bad;
    EXPECT_NE(check("P", bad), "") << bad;
  }
  // The letter C is spelled \x43 because a plain C after \xB9 would be read as a further hex digit
  // of that escape.
  SetupIni parsed = ParseSetupIni("[Setup]\r\nProjectName=Demo\r\nGameTitle=\xB9\x43\xC0\xB8\r\nDiskNumber=3\r\n");
  EXPECT_EQ(parsed.diskNumber, 3);
  EXPECT_EQ(parsed.gameTitle, "遊戲");  // Big5 converted for the dialogs
}

class InstallTest : public test::PrivateEnvTest {
protected:
  // The base class runs first because the paths below are built on root_. The Setup file written
  // here also supplies the modification time that the uninstaller test compares against.
  void SetUp() override {
    PrivateEnvTest::SetUp();
    media_ = root_ / "media";
    fs::create_directories(media_);
    test::WriteFile(media_ / "Setup", "program");
    ctx_.ini.projectName = "Demo";
    ctx_.ini.gameTitle = "Demo Game";
    ctx_.programPath = (media_ / "Setup").string();
    ctx_.setupFolder = media_.string();
    // The span covers the eight characters without the terminating NUL, so the installed copy can
    // be compared with kUninstaller as a string. It owns nothing and points at the static literal.
    ctx_.uninstaller = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kUninstaller), 8);
    ui_.root = (root_ / "games").string() + "/";
  }
  // Writing again replaces the archive, which is how a test offers a second version of the same
  // project.
  void PutArchive(const std::vector<StoredMember>& members) {
    test::WriteFile(media_ / "Demo.lzh", test::ArchiveBytes(members));
  }
  fs::path Dest() const { return root_ / "games/Demo"; }

  static constexpr const char* kUninstaller = "GDBYTES!";
  fs::path media_;
  InstallContext ctx_;
  test::FakeSetupUi ui_;
};

TEST_F(InstallTest, CancellingTheFirstDialogWritesNothing) {
  PutArchive({{"QAV_RT.ldb", "db", 0, std::nullopt}});
  ui_.cancelFirstDialog = true;
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupCancelled);
  EXPECT_EQ(ui_.shown.label1, "将安装 Demo Game 。");
  EXPECT_EQ(ui_.shown.label2, "在路径「Demo」下生成新文件夹。");
  // The dialog has already been filled when it is cancelled: the fake recorded the suggested
  // folder, which differs from the one it would have answered with.
  EXPECT_EQ(ui_.shown.root, (Data() / "Falcorinth/QAVKIT").string() + "/");
  EXPECT_TRUE(ui_.errors.empty());
  EXPECT_FALSE(fs::exists(Config()));
  EXPECT_FALSE(fs::exists(Data()));
  EXPECT_FALSE(fs::exists(root_ / "games"));
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(InstallTest, ThreeDisksAskForTwoAndThreeAndJoinPiecesInOrder) {
  std::string game = std::string(5000, 'g') + "tail";
  std::string archive = test::ArchiveBytes({{"QAV_RT.ldb", game, 0, std::nullopt}, {"Map0001.lmu", "map", 2, std::nullopt}});
  // Cuts inside the first header and inside the data, so only the right order extracts.
  test::WriteFile(media_ / "Demo.001", archive.substr(0, 10));
  // Piece 2 holds bytes 10 to 3009 and piece 3 the rest. Both lie outside the media folder, so
  // they are found only through the folder the disk dialog returns.
  test::WriteFile(root_ / "disk/Demo.002", archive.substr(10, 3000));
  test::WriteFile(root_ / "disk/Demo.003", archive.substr(3010));
  ctx_.ini.diskNumber = 3;
  ui_.diskFolder = (root_ / "disk").string();
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupDone) << (ui_.errors.empty() ? "" : ui_.errors[0]);
  // Disk 1 is never asked for, since its piece lies beside Setup.
  EXPECT_EQ(ui_.diskRequests,
            (std::vector<std::string>{"请插入编号为 2 的游戏磁盘。 ", "请插入编号为 3 的游戏磁盘。 "}));
  EXPECT_EQ(test::ReadFile(Dest() / "QAV_RT.ldb"), game);
  EXPECT_EQ(test::ReadFile(Dest() / "Map0001.lmu"), "map");
  EXPECT_EQ(ui_.infos, std::vector<std::string>{kMsgInstallDone});
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(InstallTest, CancelledDiskOrBadArchiveInterruptsAndRemovesTheWorkFolder) {
  ctx_.ini.diskNumber = 2;
  test::WriteFile(media_ / "Demo.001", "piece");
  ui_.cancelDisks = true;
  // Cancelling at a disk request counts as a failure with a message, unlike cancelling the first
  // dialog, which returns kSetupCancelled without one.
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupFailed);
  EXPECT_EQ(ui_.errors, std::vector<std::string>{kMsgInstallInterrupted});
  EXPECT_TRUE(TmpIsEmpty());

  // Disk number 0 selects the undivided Demo.lzh, so the leftover Demo.001 plays no part in the
  // second run.
  ctx_.ini.diskNumber = 0;
  ui_.errors.clear();
  PutArchive({{"ok.txt", "ok", 0, std::nullopt}, {"..\\escape.txt", "x", 0, std::nullopt}});
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupFailed);
  // An assertion, because the lines below index both entries: first the error naming the bad
  // member, then the general interruption message.
  ASSERT_EQ(ui_.errors.size(), 2u);
  EXPECT_NE(ui_.errors[0].find("escape.txt"), std::string::npos);
  EXPECT_EQ(ui_.errors[1], kMsgInstallInterrupted);
  // From games/Demo, the member's "..\" would lead here if it were followed as a parent folder.
  EXPECT_FALSE(fs::exists(root_ / "games/escape.txt"));
  EXPECT_TRUE(TmpIsEmpty());
}

TEST_F(InstallTest, ANonEmptyFolderIsOnlyReusedForAnEarlierInstallOfTheSameProject) {
  PutArchive({{"QAV_RT.ldb", "v1", 0, std::nullopt}});
  test::WriteFile(Dest() / "letter.txt", "mine");
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupFailed);
  EXPECT_FALSE(fs::exists(Dest() / "QAV_RT.ldb"));
  EXPECT_EQ(test::ReadFile(Dest() / "letter.txt"), "mine");

  // The folder itself stays, now empty, and an empty folder is accepted. The third run then finds
  // a filled folder, but one left by the same project, and overwrites v1 with v2.
  fs::remove(Dest() / "letter.txt");
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupDone);
  PutArchive({{"QAV_RT.ldb", "v2", 0, std::nullopt}});
  EXPECT_EQ(RunInstallation(ctx_, ui_), kSetupDone);
  EXPECT_EQ(test::ReadFile(Dest() / "QAV_RT.ldb"), "v2");
}

TEST_F(InstallTest, UninstallEntryKeyHasNoSeparatorAndNewerUninstallerIsKept) {
  PutArchive({{"QAV_RT.ldb", "db", 0, std::nullopt}});
  ui_.uninstall = true;
  fs::path shared = Data() / "Falcorinth/QAVKIT";
  test::WriteFile(shared / "GameDelete", "newer");
  // One hour later than Setup makes the installed copy the newer one; the file times decide, not
  // the contents.
  fs::last_write_time(shared / "GameDelete", fs::last_write_time(media_ / "Setup") + std::chrono::hours(1));
  ASSERT_EQ(RunInstallation(ctx_, ui_), kSetupDone);
  EXPECT_EQ(test::ReadFile(shared / "GameDelete"), "newer");

  platform::IniText ind = platform::IniText::Parse(test::ReadFile(Dest() / "QAV_RT.ind"));
  EXPECT_EQ(ind.Get("Install Data", "Title"), "Demo Game");
  // The prefix and the project name are joined directly, "QAVKIT" and "Demo" giving "QAVKITDemo".
  // The entry is read back under that same name below.
  EXPECT_EQ(ind.Get("Install Data", "UninstallKeyName"), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QAVKITDemo");
  EXPECT_EQ(ind.Get("Install Data", "ShortcutName"), "QAVKIT/游戏/Demo Game.desktop");
  platform::SettingsStore uninstall(kUninstallParentKey);
  EXPECT_EQ(uninstall.Read("QAVKITDemo", "DisplayName"), "QAVKIT - Demo Game");
  EXPECT_EQ(uninstall.Read("QAVKITDemo", "UninstallString"),
            "\"" + (shared / "GameDelete").string() + "\" \"" + (Dest() / "QAV_RT.ind").string() + "\"");
  EXPECT_TRUE(fs::exists(Data() / "applications/QAVKIT/Uninstall Demo Game.desktop"));

  // An older copy is replaced by the carried one, executable and dated like Setup.
  fs::last_write_time(shared / "GameDelete", fs::last_write_time(media_ / "Setup") - std::chrono::hours(1));
  ASSERT_EQ(RunInstallation(ctx_, ui_), kSetupDone);
  EXPECT_EQ(test::ReadFile(shared / "GameDelete"), kUninstaller);
  // The mask drops the special mode bits, so just the read, write and execute bits are compared.
  EXPECT_EQ(fs::status(shared / "GameDelete").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  EXPECT_EQ(fs::last_write_time(shared / "GameDelete"), fs::last_write_time(media_ / "Setup"));
}

TEST_F(InstallTest, ShortcutStartsThePlayerOnTheGameFolderWithQuotedArguments) {
  PutArchive({{"QAV_RT", "#!/bin/sh\n", 2, 0100755}});
  ctx_.ini.gameTitle = "Quest \"$1\"";
  // The space in this path and the quotes and dollar sign in the title make the quoting matter.
  ui_.root = (root_ / "my games").string() + "/";
  ui_.shortcut = true;
  ASSERT_EQ(RunInstallation(ctx_, ui_), kSetupDone);
  std::string entry = test::ReadFile(Data() / "applications/QAVKIT/游戏/Quest \"$1\".desktop");
  std::string game = (root_ / "my games/Demo").string();
  EXPECT_NE(entry.find("Name=Quest \"$1\"\n"), std::string::npos) << entry;
  // Program, option and folder are each quoted separately, so the space does not split the path
  // into two arguments.
  EXPECT_NE(entry.find("Exec=\"" + game + "/QAV_RT\" \"--game\" \"" + game + "\"\n"), std::string::npos) << entry;
  EXPECT_EQ(platform::SettingsStore(kQavkitKey).Read("", "RegisterProgramOption"), "1");
  // The stored path is the chosen parent folder with its trailing slash, not the game's own
  // folder.
  EXPECT_EQ(platform::SettingsStore(kQavkitKey).Read("", "ApplicationPath"), (root_ / "my games").string() + "/");
}
