// Names from game data found on disk as raw code-page bytes, in UTF-8, in another letter
// case (non-ASCII letters too); names that would leave the folder are never found;
// missing assets are reported once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "player/core/PlayLog.h"
#include "player/core/Utf8.h"

namespace qav {
namespace {

namespace fs = std::filesystem;

class FileNamesTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("qav_names_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "config");
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    SetGameFolder((root_ / "game").string());
    SetRuntimePackageOverride((root_ / "rtp").string());
    ForgetFolderListings();
    ForgetReportedMisses();
  }
  void TearDown() override {
    SetRuntimePackageOverride("");
    SetGameCodePage(950);
    SetStrictAssets(false);
    ClosePlayLog();
    fs::remove_all(root_);
  }
  // `rel` is taken byte for byte (code-page bytes or UTF-8).
  std::string Touch(const std::string& rel) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
    return p.string();
  }
  fs::path root_;
};

TEST_F(FileNamesTest, DataNamesFindFilesStoredRawInUtf8AndInAnyLetterCase) {
  struct Case {
    int codePage;
    std::string onDisk;  // below the game folder
    std::string name;    // as game data holds it (Picture folder)
  };
  const std::vector<Case> cases = {
      {1252, "game/Picture/Bäume2.png", "B\xe4ume2"},            // unpacked from a zip: UTF-8
      {1252, "game/Picture/B\xe4ume3.png", "B\xe4ume3"},         // installed as it was: raw bytes
      {1252, "game/Picture/BÄUME4.png", "b\xe4ume4"},            // another case of the umlaut
      {1252, "game/Picture/\xc4rger.png", "\xe4RGER"},           // raw bytes in another case
      {1251, "game/Picture/Дом.png", "\xe4\xee\xec"},            // Cyrillic, folded
      {950, "game/Picture/功.png", "\xa5\x5c"},                  // Big5 trail byte 0x5C
      {950, "game/Picture/\xa5\x5c\xaf\xe0.png", "\xa5\x5c\xaf\xe0"},  // the same raw
      {950, "rtp/Picture/ΑΒΓ.png", "\xa3\x44\xa3\x45\xa3\x46"},  // Greek capitals in Big5, from the package
  };
  for (const auto& c : cases) {
    SetGameCodePage(c.codePage);
    const std::string path = Touch(c.onDisk);
    ForgetFolderListings();
    EXPECT_EQ(FindAsset(c.name, "Picture", kImageExtensions), path) << c.onDisk;
    EXPECT_TRUE(LookupAsset(c.name, "Picture", kImageExtensions).inexact || c.onDisk.find(c.name) != std::string::npos)
        << c.onDisk;
  }
}

TEST_F(FileNamesTest, AnExactNameIsNotInexactAndGameFilesResolveToo) {
  SetGameCodePage(1252);
  Touch("game/Picture/Tree.png");
  const std::string save = Touch("game/Säve01.lsd");
  EXPECT_FALSE(LookupAsset("Tree", "Picture", kImageExtensions).inexact);
  EXPECT_TRUE(LookupAsset("tree", "picture", kImageExtensions).inexact);
  EXPECT_EQ(GameFilePath("S\xe4VE01.LSD"), save);
}

TEST_F(FileNamesTest, NamesThatWouldLeaveTheFoldersAreNeverFound) {
  Touch("secret/Picture/Key.png");
  Touch("game/Picture/Inside.png");
  fs::create_symlink(root_ / "secret" / "Picture" / "Key.png", root_ / "game" / "Picture" / "Link.png");
  fs::create_directories(root_ / "game" / "Picture" / "sub");
  const std::vector<std::string> names = {"../../secret/Picture/Key", "../Picture/Inside",
                                         "sub/../../secret/Picture/Key", (root_ / "secret" / "Picture" / "Key").string(),
                                         "Link"};
  for (const std::string& name : names)
    EXPECT_EQ(LookupAsset(name, "Picture", kImageExtensions).place, TAssetPlace::Missing) << name;
  EXPECT_EQ(LookupAsset("Inside", "Picture", kImageExtensions).place, TAssetPlace::Game);
}

TEST_F(FileNamesTest, AMissingAssetIsReportedOnceAndSkippedUnlessStrict) {
  ASSERT_TRUE(OpenPlayLog((root_ / "log.jsonl").string()));
  SetPlayLogFrame(0);
  SetGameCodePage(1252);
  EXPECT_EQ(FindAssetToLoad("Gr\xfcn", "Picture", kImageExtensions), std::nullopt);
  EXPECT_EQ(FindAssetToLoad("Gr\xfcn", "Picture", kImageExtensions), std::nullopt);
  EXPECT_EQ(FindAssetToLoad("", "Picture", kImageExtensions), std::nullopt);
  EXPECT_EQ(FindAsset("(OFF)", "Music", kMusicExtensions), "(OFF)");
  SetStrictAssets(true);
  EXPECT_EQ(FindAssetToLoad("Blau", "Picture", kImageExtensions), std::optional<std::string>("Blau"));
  ClosePlayLog();
  std::ifstream in(root_ / "log.jsonl");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "{\"frame\":0,\"event\":\"missing\",\"folder\":\"Picture\",\"name\":\"Grün\"}\n");
}

TEST(UserTexts, CodePageBytesBecomeUtf8AndUtf8Stays) {
  struct Case {
    int codePage;
    std::string text, shown;
  };
  const std::vector<Case> cases = {
      {1252, "W\xfcstenzelt", "Wüstenzelt"},
      {1252, "Cannot open file \"/home/jürgen/Picture/B\xe4ume\"", "Cannot open file \"/home/jürgen/Picture/Bäume\""},
      {950, "\xa5\x5c\xaf\xe0 ok", "功能 ok"},
      {950, "指定的事件為無效。", "指定的事件為無效。"},
  };
  for (const auto& c : cases) {
    SetGameCodePage(c.codePage);
    EXPECT_EQ(UserText(c.text), c.shown);
  }
  SetGameCodePage(950);
}

TEST(CaseFolding, FoldsLatinGreekAndCyrillicLetters) {
  const std::pair<std::string, std::string> cases[] = {
      {"ÄÖÜ ÀÉÎ ÇÑ", "äöü àéî çñ"}, {"ŁĄĘŚŻŹĆŃ", "łąęśżźćń"}, {"ČŠŽŘĚŮ ŐŰ", "čšžřěů őű"},
      {"ΑΒΓΔ ΆΈΏ Σς", "αβγδ άέώ σσ"}, {"ДОМ ЁЖИК ЇЄ", "дом ёжик їє"},  {"ẞ ſ µ", "ß s μ"},
      {"ＡＢＣ", "ａｂｃ"},          {"İı", "İı"},  // Turkish dotted capital I has no simple folding
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(FoldText(text), folded) << text;
  EXPECT_EQ(FoldText("A\xe4Z"), "a\xe4z");  // bytes that are not UTF-8 stay as they are
}

}  // namespace
}  // namespace qav
