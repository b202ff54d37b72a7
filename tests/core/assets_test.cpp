// Asset lookup order, case-insensitive names, the run-time package discovery and helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "player/core/Assets.h"
#include "player/core/Helpers.h"
#include "player/core/Paths.h"
#include "platform/SettingsStore.h"

namespace qav {
namespace {

namespace fs = std::filesystem;

// Each test gets its own tree with game, bin and config folders. The folders and the package
// override are process-wide settings, so SetUp has to point them at the new tree before any
// lookup.
class AssetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test name plus the clock count keeps repeated or parallel runs out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("qav_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "config");
    // Redirects the configuration folder, so that a package path remembered by a test stays out of
    // the user's own settings.
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    SetGameFolder((root_ / "game").string());
    SetProgramFolder((root_ / "bin").string());
    SetRuntimePackageOverride("");
    // Listings kept from an earlier test would describe folders that are gone.
    ForgetFolderListings();
  }
  void TearDown() override {
    SetRuntimePackageOverride("");
    fs::remove_all(root_);
  }
  // Creates missing parent folders and overwrites an existing file, which lets a test give the
  // same file new contents.
  std::string Touch(const fs::path& rel, const std::string& text = "x") {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }
  std::string Path(const fs::path& rel) { return (root_ / rel).string(); }
  fs::path root_;
};

TEST_F(AssetsTest, GameFolderComesFirstThenPackageAndExtensionsInListOrder) {
  SetRuntimePackageOverride(Path("rtp"));
  Touch("rtp/Title/Logo.bmp");
  Touch("game/Title/Logo.png");
  Touch("game/Title/Logo.xyz");
  Touch("rtp/CharSet/Hero.png");
  Touch("rtp/CharSet/Hero.xyz");
  Touch("game/Music/Song.mp3");
  Touch("game/Music/Song.mid");
  struct Case {
    std::string name, folder;
    std::span<const std::string_view> extensions;
    std::string expected;
  };
  // Logo has a bmp in the package and a png in the game folder, and the game folder wins. Within
  // one folder png beats xyz and mid beats mp3. Logo.png is not matched although that file exists,
  // and each miss returns the name as given.
  const std::vector<Case> cases = {
      {"Logo", "Title", kImageExtensions, Path("game/Title/Logo.png")},
      {"Hero", "CharSet", kImageExtensions, Path("rtp/CharSet/Hero.png")},
      {"Song", "Music", kMusicExtensions, Path("game/Music/Song.mid")},
      {"Logo.png", "Title", kImageExtensions, "Logo.png"},
      {"Missing", "Title", kImageExtensions, "Missing"},
      {"", "Title", kImageExtensions, ""},
      {"Song", "Sound", kSoundExtensions, "Song"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindAsset(c.name, c.folder, c.extensions), c.expected) << c.name;
}

TEST_F(AssetsTest, NamesMatchWithoutRegardToCase) {
  Touch("game/CharSet/hero.png");
  Touch("game/QAV_RT.LDB");
  // The result carries the spelling found on disk, for the folder as well as the file, not the
  // spelling asked for.
  EXPECT_EQ(FindAsset("HERO", "charset", kImageExtensions), Path("game/CharSet/hero.png"));
  EXPECT_EQ(GameFilePath("qav_rt.ldb"), Path("game/QAV_RT.LDB"));
  EXPECT_EQ(GameFilePath("Save01.lsd"), Path("game/Save01.lsd"));  // absent: unchanged
}

TEST_F(AssetsTest, PackageFolderBesideTheProgramIsFoundAndRemembered) {
  // This first miss must not be remembered, since the folder is created only afterwards and the
  // next call has to find it.
  EXPECT_EQ(GetRuntimePackagePath(), "");
  fs::create_directories(root_ / "bin" / "RTP");
  // The returned path ends in a slash, while the stored value checked below does not.
  EXPECT_EQ(GetRuntimePackagePath(), Path("bin/RTP") + "/");
  platform::SettingsStore store(kPackageKey);
  EXPECT_EQ(store.Read("", kPackageValue), Path("bin/RTP"));
  // A later run from elsewhere still finds it through the store.
  SetProgramFolder(Path("elsewhere"));
  EXPECT_EQ(GetRuntimePackagePath(), Path("bin/RTP") + "/");
}

TEST_F(AssetsTest, FullPackageFlagIsANonZeroIntegerInTheGameIni) {
  struct Case {
    std::string ini;
    bool full;
  };
  const std::vector<Case> cases = {
      {"[QAV_RT]\nFullPackageFlag=1\n", true},  {"[qav_rt]\nfullpackageflag=2\n", true},
      {"[QAV_RT]\nFullPackageFlag=0\n", false}, {"[QAV_RT]\nFullPackageFlag=yes\n", false},
      {"[Other]\nFullPackageFlag=1\n", false},  {"", false},
  };
  EXPECT_FALSE(IsFullPackage());  // no file at all
  for (const auto& c : cases) {
    // Every case rewrites the same ini file, so the flag has to be read afresh on each call; an
    // answer kept from the first case would fail the next ones.
    Touch("game/QAV_RT.ini", c.ini);
    EXPECT_EQ(IsFullPackage(), c.full) << c.ini;
  }
}

TEST_F(AssetsTest, RiffFilesAreRecognisedByTheirFirstFourBytes) {
  EXPECT_TRUE(IsRiffFile(Touch("a.wav", "RIFFxxxxWAVE")));
  // Three bytes are too few for the mark, and the absent file below gives false rather than an
  // error.
  EXPECT_FALSE(IsRiffFile(Touch("b.wav", "RIF")));
  EXPECT_FALSE(IsRiffFile(Touch("c.wav", "MThd")));
  EXPECT_FALSE(IsRiffFile(Path("none.wav")));
}

TEST(Helpers, ClampTestsTheLowBoundFirst) {
  // With crossed bounds the order of the tests shows: 5 is below 10, so the low bound answers 10,
  // where testing the high bound first would give 0.
  EXPECT_EQ(Clamp(5, 10, 0), 10);
  EXPECT_EQ(Clamp(-3, 0, 9), 0);
  EXPECT_EQ(Clamp(12, 0, 9), 9);
  EXPECT_EQ(Clamp(4, 0, 9), 4);
}

// Covers all 256 byte values, so bytes from 128 up must be refused whatever the locale.
TEST(Helpers, IsLetterIsAsciiLettersOnly) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(IsLetter(static_cast<uint8_t>(c)), (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
}

TEST(Paths, IncludeDelimiterAddsOneSlash) {
  EXPECT_EQ(IncludeDelimiter("/a/b"), "/a/b/");
  EXPECT_EQ(IncludeDelimiter("/a/b/"), "/a/b/");
  // An empty path stays empty, because a lone slash would turn it into the root folder.
  EXPECT_EQ(IncludeDelimiter(""), "");
}

}  // namespace
}  // namespace qav
