// The uninstaller: it removes exactly one recorded install and takes nothing on trust.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/installer/InstallerFiles.h"
#include "setup/InstallRecord.h"
#include "setup/SetupMain.h"
#include "tests/setup/LzhFixture.h"
#include "tests/setup/SetupFake.h"
#include "uninstaller/GameDelete.h"

namespace fs = std::filesystem;
using namespace qav;

namespace {

// Plays the user for RunGameDelete: it answers from preset flags and stores the texts it is given,
// so a test can check what was asked and how often. The vectors grow over several runs, so a test
// that runs more than once clears them, or assigns a fresh object, before it counts entries or
// reads the first one.
class FakeUninstallUi : public UninstallUi {
public:
  // Both answers start as yes, so a test that sets nothing goes through to the deletion.
  bool answer = true;
  std::vector<std::string> questions, refusals, finished;
  bool complete = true;
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    // Caption and text are joined with "|", so one string comparison covers both.
    questions.push_back(caption + "|" + text);
    return answer;
  }
  bool removeSaves = true;
  std::vector<std::string> saveQuestions;
  bool AskRemoveSaves(const std::string& caption, const std::string& text) override {
    saveQuestions.push_back(caption + "|" + text);
    return removeSaves;
  }
  void Refuse(const std::string& text) override { refusals.push_back(text); }
  void Report(const std::string&) override {}
  void Finish(const std::string& text, bool done) override {
    finished.push_back(text);
    // Holds the flag of the last Finish call and starts as true, so a true value alone does not
    // show that Finish was called.
    complete = done;
  }
};

// Each test runs a real installation into root_/games and then RunGameDelete on the .ind path that
// Install returns. The files, settings and menu entries being removed are therefore the ones
// RunInstallation really made.
class GameDeleteTest : public test::PrivateEnvTest {
protected:
  void SetUp() override {
    PrivateEnvTest::SetUp();
    test::WriteFile(root_ / "media/Setup", "program");
    // A setting that belongs to no game; the first test reads it back after both games are gone.
    platform::SettingsStore(kQavkitKey).Write("", "RuntimePackagePath", "/opt/rtp");
  }
  // Installs project `name` titled `title` with shortcut and uninstall entry; returns its .ind.
  fs::path Install(const std::string& name, const std::string& title,
                   const std::vector<test::StoredMember>& members = {{"QAV_RT.ldb", "db", 0, std::nullopt},
                                                                     {"Save\\Save01.lsd", "s", 0, std::nullopt}}) {
    // The archive takes the project's name, so several projects can share one media folder, and
    // installing a project again replaces its archive.
    test::WriteFile(root_ / "media" / (name + ".lzh"), test::ArchiveBytes(members));
    InstallContext ctx;
    ctx.ini.projectName = name;
    ctx.ini.gameTitle = title;
    ctx.programPath = (root_ / "media/Setup").string();
    ctx.setupFolder = (root_ / "media").string();
    // Static storage keeps the bytes valid however long the context refers to them. Two bytes are
    // enough, because these tests call RunGameDelete directly and never start the installed
    // uninstaller.
    static const uint8_t bytes[] = {'G', 'D'};
    ctx.uninstaller = bytes;
    test::FakeSetupUi ui;
    ui.root = (root_ / "games").string() + "/";
    ui.shortcut = ui.uninstall = true;
    // An ASSERT macro returns without a value and cannot be used in a function that returns a
    // path. After a failed installation the test is marked as failed but carries on with the
    // returned path.
    EXPECT_EQ(RunInstallation(ctx, ui), kSetupDone);
    return root_ / "games" / name / "QAV_RT.ind";
  }
  fs::path Menu() const { return Data() / "applications/QAVKIT"; }
  // Turns the record of `project` into one written by the Setup before lists were kept.
  static void MakeRecordUnlisted(const std::string& project) {
    // The project must already be installed, because the result is dereferenced without a check.
    // Only the flag changes; the other fields are written back as they were read.
    InstallRecord r = *ReadInstallRecord(project);
    r.listed = false;
    WriteInstallRecord(project, r);
  }
  FakeUninstallUi ui_;
};

}  // namespace

// Both games share the menu folder and the parent settings key, so removing Alpha must pick out
// its own entries, such as QAVKITAlpha. Only when Beta goes too is the menu folder left without
// entries and removed.
TEST_F(GameDeleteTest, UninstallingOneGameKeepsTheOthersEntries) {
  fs::path a = Install("Alpha", "Alpha Quest");
  fs::path b = Install("Beta", "Beta Quest");
  EXPECT_EQ(RunGameDelete(a.string(), ui_), kDeleteDone);
  // Comparing the whole vector also proves that there was exactly one question. The archive's own
  // Save/Save01.lsd is not named in it as a save.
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

TEST_F(GameDeleteTest, LinksInsideTheGameFolderAreNeverFollowed) {
  // A listed install keeps the links, which are not Setup's; an install recorded by an
  // earlier Setup goes whole, the links as links.
  for (bool listed : {true, false}) {
    fs::path ind = Install("Alpha", "Alpha Quest");
    if (!listed) MakeRecordUnlisted("Alpha");
    fs::path sentinel = root_ / "sentinel";
    test::WriteFile(sentinel / "precious.txt", "keep");
    // One link leads to a folder and sits in a subfolder, the other leads to a file and sits at
    // the top. A recursive delete that followed the first would destroy precious.txt.
    fs::create_directory_symlink(sentinel, ind.parent_path() / "Save" / "link");
    fs::create_symlink(sentinel / "precious.txt", ind.parent_path() / "file-link");
    ui_.finished.clear();
    EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone) << listed;
    // The folder survives exactly when the record is listed, because only then are the two links
    // left in it.
    EXPECT_EQ(fs::exists(ind.parent_path()), listed);
    EXPECT_EQ(test::ReadFile(sentinel / "precious.txt"), "keep");
    if (listed) {
      EXPECT_FALSE(fs::exists(ind));
      EXPECT_FALSE(fs::exists(ind.parent_path() / "QAV_RT.ldb"));
      EXPECT_FALSE(fs::exists(ind.parent_path() / "Save/Save01.lsd"));
      ASSERT_EQ(ui_.finished.size(), 1u);
      EXPECT_NE(ui_.finished[0].find("Save/link"), std::string::npos) << ui_.finished[0];
      EXPECT_NE(ui_.finished[0].find("file-link"), std::string::npos) << ui_.finished[0];
      // The listed pass leaves the links behind. Without this, creating Save/link again in the
      // second pass would throw because the name exists.
      fs::remove_all(ind.parent_path());
    } else {
      EXPECT_TRUE(ui_.finished.empty());
      // The question for an unlisted record must warn that the whole folder will be deleted. The
      // questions of both passes accumulate, so the last one is the one to check.
      EXPECT_NE(ui_.questions.back().find("将删除整个文件夹"), std::string::npos);
    }
  }
}

TEST_F(GameDeleteTest, RefusesWhatSetupDidNotRecord) {
  fs::path ind = Install("Alpha", "Alpha Quest");
  // A copy of the install data file elsewhere, a file with another name, a relative path.
  test::WriteFile(root_ / "elsewhere/QAV_RT.ind", test::ReadFile(ind));
  // Right contents in the right folder, but under a name that was not recorded: neither contents
  // nor folder is enough.
  test::WriteFile(ind.parent_path() / "Other.ind", test::ReadFile(ind));
  fs::create_directories(Home() / "games");
  test::WriteFile(Home() / "QAV_RT.ind", test::ReadFile(ind));
  // Here the record and the file agree with each other, so a mismatch cannot be the reason for the
  // refusal. What must be refused is a record whose game folder is the home directory itself.
  InstallRecord home;
  home.folder = Home().string();
  home.installData = (Home() / "QAV_RT.ind").string();
  WriteInstallRecord("Home", home);
  const std::vector<std::string> refused = {
      (root_ / "elsewhere/QAV_RT.ind").string(), (ind.parent_path() / "Other.ind").string(),
      "games/Alpha/QAV_RT.ind", (root_ / "missing/QAV_RT.ind").string(), (Home() / "QAV_RT.ind").string()};
  for (const std::string& file : refused) {
    ui_.refusals.clear();
    EXPECT_EQ(RunGameDelete(file, ui_), kDeleteRefused) << file;
    EXPECT_EQ(ui_.refusals.size(), 1u) << file;
  }
  // A refusal comes before any question, so the user is never asked about a file that will not be
  // accepted.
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
  // The file still names its uninstall key but has no title. RunGameDelete then returns
  // kDeleteDone without asking or removing anything, so that code alone does not prove a deletion.
  test::WriteFile(ind, "[Install Data]\nUninstallKeyName=Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QAVKITAlpha\n");
  ui_.answer = true;
  ui_.questions.clear();
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_TRUE(ui_.questions.empty());
  EXPECT_TRUE(fs::exists(ind.parent_path() / "QAV_RT.ldb"));
  EXPECT_TRUE(platform::SettingsStore(kUninstallParentKey).Read("QAVKITAlpha", "DisplayName"));
}

TEST_F(GameDeleteTest, WhatTheUserAddedStaysAndIsNamedSavesGoAndAreNamed) {
  // This archive contains no saves, so the save files written below can only count as the player's
  // own.
  fs::path ind = Install("Alpha", "Alpha Quest",
                         {{"QAV_RT.ldb", "db", 0, std::nullopt}, {"Music\\Title.mid", "MThd", 0, std::nullopt}});
  const fs::path game = ind.parent_path();
  test::WriteFile(game / "Save03.lsd", "save");
  // Save names match whatever their case, and the question shows them as they are on disk. Number
  // 12 counts as a save slot, 16 does not, so Save16.lsd is treated like any other added file.
  test::WriteFile(game / "save12.LSD", "save");
  test::WriteFile(game / "Save16.lsd", "not a slot");
  // Lies beside the installed Title.mid: the listed file must go while its folder stays, because
  // it is not empty.
  test::WriteFile(game / "Music/mine.mid", "the user's");
  test::WriteFile(game / "notes.txt", "the user's");
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  ASSERT_EQ(ui_.questions.size(), 1u);
  EXPECT_NE(ui_.questions[0].find("Save03.lsd、save12.LSD"), std::string::npos) << ui_.questions[0];
  EXPECT_EQ(ui_.questions[0].find("Save16"), std::string::npos) << ui_.questions[0];
  EXPECT_FALSE(fs::exists(game / "Save03.lsd"));
  EXPECT_FALSE(fs::exists(game / "save12.LSD"));
  EXPECT_FALSE(fs::exists(game / "QAV_RT.ldb"));
  EXPECT_FALSE(fs::exists(game / "Music/Title.mid"));
  EXPECT_FALSE(fs::exists(ind));
  EXPECT_EQ(test::ReadFile(game / "Music/mine.mid"), "the user's");
  EXPECT_EQ(test::ReadFile(game / "notes.txt"), "the user's");
  EXPECT_TRUE(fs::exists(game / "Save16.lsd"));
  ASSERT_EQ(ui_.finished.size(), 1u);
  for (const char* kept : {"Music/mine.mid", "notes.txt", "Save16.lsd"})
    EXPECT_NE(ui_.finished[0].find(kept), std::string::npos) << ui_.finished[0];
  // Files kept because they were added later are not a failure. The run counts as complete, and
  // the record and the menu entry go even though the game folder remains.
  EXPECT_TRUE(ui_.complete);
  EXPECT_FALSE(ReadInstallRecord("Alpha"));
  EXPECT_FALSE(fs::exists(Menu()));
}

// Answering no to removing the saves keeps them, and with them the game folder, for records
// with lists and for the whole-folder records of the earlier Setup alike.
TEST_F(GameDeleteTest, SavesTheUserKeepsStayWithTheirFolder) {
  for (bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "whole folder");
    fs::path ind = Install("Alpha", "Alpha Quest");
    if (!listed) MakeRecordUnlisted("Alpha");
    const fs::path game = ind.parent_path();
    test::WriteFile(game / "Save02.lsd", "second");
    test::WriteFile(game / "Save11.lsd", "eleventh");
    // A fresh object empties the vectors and resets the flags between passes, so removeSaves has
    // to be set after it.
    ui_ = FakeUninstallUi{};
    ui_.removeSaves = false;
    EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
    ASSERT_EQ(ui_.questions.size(), 1u);
    // The first question names the saves on one line, before the user has decided about them; the
    // separate save question then lists them one to a line.
    EXPECT_NE(ui_.questions[0].find("Save02.lsd、Save11.lsd"), std::string::npos) << ui_.questions[0];
    ASSERT_EQ(ui_.saveQuestions.size(), 1u);
    EXPECT_NE(ui_.saveQuestions[0].find("\n  Save02.lsd\n  Save11.lsd"), std::string::npos) << ui_.saveQuestions[0];
    EXPECT_EQ(test::ReadFile(game / "Save02.lsd"), "second");
    EXPECT_EQ(test::ReadFile(game / "Save11.lsd"), "eleventh");
    EXPECT_FALSE(fs::exists(game / "QAV_RT.ldb"));
    EXPECT_FALSE(fs::exists(ind));
    EXPECT_TRUE(ui_.complete);
    EXPECT_FALSE(ReadInstallRecord("Alpha"));
    EXPECT_FALSE(fs::exists(Menu()));
    // Without saves nothing more is asked.
    fs::remove_all(game);
  }
  // The archive's Save/Save01.lsd is present again, but it does not lead to a question about
  // saves.
  fs::path ind = Install("Alpha", "Alpha Quest");
  ui_ = FakeUninstallUi{};
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_TRUE(ui_.saveQuestions.empty());
}

TEST_F(GameDeleteTest, AnExistingEmptyFolderKeepsWhatWasPutThereLater) {
  const fs::path game = root_ / "games/Alpha";
  // The folder exists before the installation, so it is not one that Setup made, and the
  // uninstaller must leave it even when it ends up empty. The Save folder inside it is Setup's and
  // goes.
  fs::create_directories(game);
  fs::path ind = Install("Alpha", "Alpha Quest");
  test::WriteFile(game / "later.txt", "put there after installing");
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_EQ(test::ReadFile(game / "later.txt"), "put there after installing");
  EXPECT_FALSE(fs::exists(game / "Save"));
  EXPECT_FALSE(fs::exists(ind));
  ASSERT_EQ(ui_.finished.size(), 1u);
  EXPECT_NE(ui_.finished[0].find("later.txt"), std::string::npos);
  // Emptied, the folder stays: it was there before Setup.
  fs::remove(game / "later.txt");
  ind = Install("Alpha", "Alpha Quest");
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_TRUE(fs::is_directory(game));
  EXPECT_TRUE(fs::is_empty(game));
}

TEST_F(GameDeleteTest, WhatCannotBeRemovedKeepsTheRecordAndTheUninstallerCanRunAgain) {
  fs::path ind = Install("Alpha", "Alpha Quest",
                         {{"QAV_RT.ldb", "db", 0, std::nullopt}, {"Music\\Title.mid", "MThd", 0, std::nullopt}});
  const fs::path music = ind.parent_path() / "Music";
  // Deleting a file needs write permission on its folder, so Title.mid can no longer be removed.
  fs::permissions(music, fs::perms::owner_write, fs::perm_options::remove);
  // A superuser is not held back by permission bits. Asking access() shows whether the change has
  // any effect, and the test picks its obstacle accordingly.
  const bool readOnly = ::access(music.c_str(), W_OK) != 0;
  InstallRecord record = *ReadInstallRecord("Alpha");
  if (!readOnly) {
    // A user who may write anywhere: a damaged entry of the record stands for what
    // cannot be removed.
    record.files.push_back("Music/../../outside");
    WriteInstallRecord("Alpha", record);
  }
  // The .ind file, the record, the menu entry and the uninstall setting must all outlast an
  // incomplete run, because the next run and the user's way to start it depend on them.
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteIncomplete);
  EXPECT_FALSE(ui_.complete);
  ASSERT_EQ(ui_.finished.size(), 1u);
  EXPECT_NE(ui_.finished[0].find(readOnly ? "Music/Title.mid" : "Music/../../outside"), std::string::npos)
      << ui_.finished[0];
  EXPECT_TRUE(fs::exists(ind));
  EXPECT_TRUE(ReadInstallRecord("Alpha"));
  EXPECT_TRUE(fs::exists(Menu() / "游戏/Alpha Quest.desktop"));
  EXPECT_TRUE(platform::SettingsStore(kUninstallParentKey).Read("QAVKITAlpha", "DisplayName"));
  std::error_code ec;
  // The form with an error code does not throw if the folder is already gone, which can happen
  // when the damaged entry was the only obstacle.
  fs::permissions(music, fs::perms::owner_write, fs::perm_options::add, ec);
  if (!readOnly) {
    // Takes off the damaged entry and writes back the list as it was before the first run, so the
    // second run may meet entries whose files are already gone.
    record.files.pop_back();
    WriteInstallRecord("Alpha", record);
  }
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_FALSE(fs::exists(ind.parent_path()));
  EXPECT_FALSE(ReadInstallRecord("Alpha"));
}

TEST_F(GameDeleteTest, ExtractionAndDeletionShareOneDepthLimit) {
  // Builds a member name below the given number of folders: deep(2) gives d\d\deep.txt.
  auto deep = [](int folders) {
    std::string path;
    for (int i = 0; i < folders; ++i) path += "d\\";
    return path + "deep.txt";
  };
  // As deep as extraction allows: installed, then removed completely.
  fs::path ind = Install("Alpha", "Alpha Quest", {{"QAV_RT.ldb", "db", 2, std::nullopt},
                                                  {deep(platform::kMaxFolderDepth), "deep", 2, std::nullopt}});
  ASSERT_TRUE(fs::exists(ind));
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_FALSE(fs::exists(ind.parent_path()));
  // When nothing is left behind, Finish is not called at all.
  EXPECT_TRUE(ui_.finished.empty());

  // One deeper: the member is refused and the installation interrupted; what was made
  // is recorded, so installing again and uninstalling leaves nothing behind.
  test::WriteFile(root_ / "media/Beta.lzh",
                  test::ArchiveBytes({{"QAV_RT.ldb", "db", 2, std::nullopt},
                                      {deep(platform::kMaxFolderDepth + 1), "deep", 2, std::nullopt}}));
  // The context is built by hand because Install expects kSetupDone, and this run has to fail.
  InstallContext ctx;
  ctx.ini.projectName = "Beta";
  ctx.ini.gameTitle = "Beta Quest";
  ctx.programPath = (root_ / "media/Setup").string();
  ctx.setupFolder = (root_ / "media").string();
  test::FakeSetupUi setupUi;
  setupUi.root = (root_ / "games").string() + "/";
  EXPECT_EQ(RunInstallation(ctx, setupUi), kSetupFailed);
  ASSERT_EQ(setupUi.errors.size(), 2u);
  EXPECT_NE(setupUi.errors[0].find("deep.txt"), std::string::npos) << setupUi.errors[0];
  EXPECT_TRUE(fs::exists(root_ / "games/Beta/QAV_RT.ldb"));
  // Install overwrites Beta.lzh with the default archive, so this run can succeed on top of the
  // interrupted one.
  ind = Install("Beta", "Beta Quest");
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_FALSE(fs::exists(root_ / "games/Beta"));

  // A folder deeper than the limit put into an install of an earlier Setup cannot be
  // removed whole: that is reported and the install stays recorded.
  ind = Install("Gamma", "Gamma Quest");
  MakeRecordUnlisted("Gamma");
  fs::path p = ind.parent_path();
  // Counting from 0 up to and including the limit plus 1 makes two folders more than the limit: a
  // limit of 3 would give 5. They are made one by one because create_directory needs an existing
  // parent.
  for (int i = 0; i <= platform::kMaxFolderDepth + 1; ++i) {
    p /= "d";
    fs::create_directory(p);
  }
  test::WriteFile(p / "bottom.txt", "too deep");
  ui_.finished.clear();
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteIncomplete);
  ASSERT_EQ(ui_.finished.size(), 1u);
  EXPECT_NE(ui_.finished[0].find("d/d/d/"), std::string::npos) << ui_.finished[0].substr(0, 200);
  EXPECT_TRUE(fs::exists(ind));
  EXPECT_TRUE(ReadInstallRecord("Gamma"));
}

TEST_F(GameDeleteTest, AFolderReplacedByALinkIsNotEntered) {
  fs::path ind = Install("Alpha", "Alpha Quest");
  const fs::path game = ind.parent_path();
  fs::remove_all(game / "Save");
  // The record still lists Save/Save01.lsd, and the link's target holds a file of that very name.
  // Deleting by plain path would go through the link and remove this one.
  test::WriteFile(root_ / "elsewhere/Save01.lsd", "precious");
  fs::create_directory_symlink(root_ / "elsewhere", game / "Save");
  EXPECT_EQ(RunGameDelete(ind.string(), ui_), kDeleteDone);
  EXPECT_EQ(test::ReadFile(root_ / "elsewhere/Save01.lsd"), "precious");
  EXPECT_TRUE(fs::is_symlink(game / "Save"));
  ASSERT_EQ(ui_.finished.size(), 1u);
  EXPECT_NE(ui_.finished[0].find("Save"), std::string::npos);
}
