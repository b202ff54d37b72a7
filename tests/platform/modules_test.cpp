// Loadable modules: found only beside the program or in the installed library folder
// relative to it, opened with a message that names the file and the loader's reason when
// they cannot be; the player's movie module as built.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/modules/Modules.h"
#include "platform/movie/MovieModule.h"

namespace fs = std::filesystem;
using namespace qav::platform;

namespace {

// Builds a small install tree in a temporary folder, with bin as the program's folder. The program
// file itself is never created, since the search uses only its path. Beside and Installed are the
// two places where a module may lie.
class ModulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("qav-modules-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(root_ / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Touch(const fs::path& file, const std::string& text = "not a library\n") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  fs::path Program() const { return root_ / "bin" / "QAV_RT"; }
  fs::path Beside() const { return root_ / "bin" / "mod.so"; }
  // The installed folder is given relative to the program's, so the ".." is resolved in the text
  // of the path to make it comparable with what the search returns.
  fs::path Installed() const { return (root_ / "bin" / kInstalledModuleFolder / "mod.so").lexically_normal(); }
  fs::path root_;
};

TEST_F(ModulesTest, TheInstalledFolderIsALibraryFolderOutsideTheProgramsOwn) {
  const std::string folder = kInstalledModuleFolder;
  // rfind with position 0 matches only at the start, so this asks whether the folder begins with
  // "../".
  EXPECT_EQ(folder.rfind("../", 0), 0u) << folder;
  EXPECT_EQ(fs::path(folder).filename(), "qav-rt") << folder;
  EXPECT_EQ(ModulePlaces(Program(), "mod.so"), (std::vector<fs::path>{Beside(), Installed()}));
}

TEST_F(ModulesTest, AModuleIsFoundBesideTheProgramFirstThenInTheInstalledFolder) {
  struct Case {
    const char* what;
    bool beside, installed;
    int want;  // 0 none, 1 beside, 2 installed
  } cases[] = {
      {"build tree", true, false, 1},
      {"installed", false, true, 2},
      {"both", true, true, 1},
      {"neither", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left behind; removing a file that isn't there is no error.
    fs::remove(Beside());
    fs::remove(Installed());
    if (c.beside) Touch(Beside());
    if (c.installed) Touch(Installed());
    std::string why;
    const fs::path found = FindModule(Program(), "mod.so", &why);
    EXPECT_EQ(found, c.want == 1 ? Beside() : c.want == 2 ? Installed() : fs::path());
    // A failed search has to name the module and both places tried, so that the user can see where
    // to put it.
    if (c.want == 0) {
      EXPECT_NE(why.find("mod.so not found"), std::string::npos) << why;
      EXPECT_NE(why.find(Beside().string()), std::string::npos) << why;
      EXPECT_NE(why.find(Installed().string()), std::string::npos) << why;
    }
  }
}

// A real file waits in the current folder and a directory has the module's name beside the
// program; the search must pass over both.
TEST_F(ModulesTest, NeitherTheCurrentFolderNorAFolderOfTheSameNameIsTaken) {
  const fs::path before = fs::current_path();
  Touch(root_ / "cwd" / "mod.so");
  fs::create_directories(Beside());  // a folder named like the module
  fs::current_path(root_ / "cwd");
  std::string why;
  const fs::path found = FindModule(Program(), "mod.so", &why);
  // The current folder belongs to the whole process, so it is restored before the checks and
  // before TearDown deletes the tree it lies in.
  fs::current_path(before);
  EXPECT_EQ(found, fs::path());
  EXPECT_NE(why.find("not found"), std::string::npos);
}

TEST_F(ModulesTest, AFileThatIsNoLibraryIsRefusedWithItsPathAndTheLoadersReason) {
  // The file exists and can be read, so the refusal has to come from the system's loader.
  Touch(Beside(), std::string(4096, 'x'));
  std::string why;
  EXPECT_EQ(OpenModuleFunction(Beside(), kMovieModuleFunction, &why), nullptr);
  EXPECT_EQ(why.rfind("cannot load module " + Beside().string() + ": ", 0), 0u) << why;
  // The loader's wording differs between systems, so the test only asks that more than four
  // characters follow the prefix.
  EXPECT_GT(why.size(), ("cannot load module " + Beside().string() + ": ").size() + 4) << why;
}

// The movie module of this build, in the programs' folder.
TEST(MovieModule, TheBuiltModuleGivesDecodersAndRefusesAnotherInterfaceVersion) {
  const char* bin = std::getenv("QAV_BIN");
  if (bin == nullptr) GTEST_SKIP() << "QAV_BIN not set";
  const fs::path module = fs::path(bin) / kMovieModuleFile;
  std::string why;
  auto make = reinterpret_cast<MovieModuleFunction>(OpenModuleFunction(module, kMovieModuleFunction, &why));
  // An ASSERT, because the function is called on the next line.
  ASSERT_NE(make, nullptr) << why;
  // The module's function returns a raw pointer, and the caller takes ownership of it.
  std::unique_ptr<MovieDecoder> decoder(make());
  ASSERT_NE(decoder, nullptr);
  EXPECT_FALSE(decoder->Open("/nonexistent/movie.avi", &why));
  EXPECT_NE(why.find("/nonexistent/movie.avi"), std::string::npos) << why;

  // The interface version is part of the function's name, so a module with another version lacks
  // the symbol and gives null instead of a decoder with a different layout.
  EXPECT_EQ(OpenModuleFunction(module, "qav_make_movie_decoder_0", &why), nullptr);
  EXPECT_NE(why.find(module.string()), std::string::npos) << why;
  EXPECT_NE(why.find("qav_make_movie_decoder_0"), std::string::npos) << why;

  // This test program lives beside the module too, so the player's loader finds it.
  std::unique_ptr<MovieDecoder> loaded = MakeModuleMovieDecoder();
  ASSERT_NE(loaded, nullptr);
  // The failed open names the movie, which shows that the player's own loader returned a working
  // decoder object and not just a non-null pointer.
  EXPECT_FALSE(loaded->Open("/nonexistent/movie.avi", &why));
  EXPECT_NE(why.find("/nonexistent/movie.avi"), std::string::npos) << why;
}

}  // namespace
