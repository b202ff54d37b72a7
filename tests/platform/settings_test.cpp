// Settings store and ini text: names ignore case, writes land whole, bad key paths are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/SettingsStore.h"
#include "platform/common/IniText.h"

using namespace qav::platform;

TEST(IniText, SectionsAndNamesIgnoreCaseAndFirstValueWins) {
  // The text mixes both line endings, spaces around the equals sign and a note. gametitle repeats
  // GameTitle in another case, so its value Other must lose.
  IniText ini = IniText::Parse("[QAV_RT]\r\nGameTitle = My Game\r\ngametitle=Other\n; note\n[x]\nk=v\n");
  EXPECT_EQ(ini.Get("qav_rt", "GAMETITLE"), "My Game");
  EXPECT_EQ(ini.Get("X", "k"), "v");
  EXPECT_FALSE(ini.Get("QAV_RT", "FullPackageFlag"));
  ini.Set("qav_rt", "FullPackageFlag", "1");
  EXPECT_EQ(IniText::Parse(ini.Print()).Get("QAV_RT", "fullpackageflag"), "1");
}

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The seed can be the same on the next run, so the name may repeat; whatever an earlier run
    // left there is removed first.
    dir_ = std::filesystem::temp_directory_path() / ("qav-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // Points the store at the scratch folder instead of the user's own settings. The folder is not
    // created here, so the first Write has to make it.
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SettingsStoreTest, KeyPathMapsToIniFileAndValuesRoundTrip) {
  SettingsStore store("Software\\Falcorinth\\QAVKIT");
  // The leading Software part is dropped, and the last part names both the folder and the ini
  // file.
  EXPECT_EQ(store.FilePath(), (dir_ / "Falcorinth/QAVKIT/QAVKIT.ini").string());
  EXPECT_FALSE(store.Read("", "RuntimePackagePath"));
  ASSERT_TRUE(store.Write("", "RuntimePackagePath", "/opt/rtp"));
  ASSERT_TRUE(store.Write("Uninstall", "DisplayName", "Game"));
  EXPECT_EQ(store.Read("", "RuntimePackagePath"), "/opt/rtp");
  EXPECT_TRUE(store.EraseSection("Uninstall"));
  EXPECT_FALSE(store.Read("Uninstall", "DisplayName"));
  EXPECT_EQ(store.Read("", "RuntimePackagePath"), "/opt/rtp");
  // Only the ini file is left in the folder: no temporary files.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_ / "Falcorinth/QAVKIT")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsStoreTest, KeyPathsThatEscapeTheFolderAreRefused) {
  // One case each for a parent step, a forward slash, an empty part between two backslashes, and
  // an empty path.
  for (const char* bad : {"Software\\..\\x", "a/b", "Software\\\\x", ""}) {
    SettingsStore store(bad);
    EXPECT_EQ(store.FilePath(), "") << bad;
    EXPECT_FALSE(store.Write("", "k", "v")) << bad;
  }
}

TEST_F(SettingsStoreTest, DocumentsFolderComesFromUserDirsAndAFifoThereIsNotWaitedOn) {
  std::filesystem::create_directories(dir_);
  const auto dirs = dir_ / "user-dirs.dirs";
  { std::ofstream(dirs) << "XDG_DOCUMENTS_DIR=\"/srv/documents\"\n"; }
  EXPECT_EQ(DocumentsFolder(), "/srv/documents");
  std::filesystem::remove(dirs);
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // plain open would hang the test. The regular file had to go first, as mkfifo fails on an
  // existing name.
  ASSERT_EQ(::mkfifo(dirs.c_str(), 0600), 0);
  EXPECT_NE(DocumentsFolder(), "/srv/documents");
}
