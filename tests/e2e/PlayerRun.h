// Runs build/bin/QAV_RT headless on a scratch game folder and reads its screenshots.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_MapTree.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "platform/common/Files.h"

namespace qav::e2e {

namespace fs = std::filesystem;

// The demo's opening plays the package's movie (Movie/Sunrise) while the game stands still:
// a new game started from the title at frame 60 shows the movie from frame kIntroMovieFrame
// for kIntroMovieFrames frames, so every later point of the game comes that much later.
// Tests of the demo write their scripts and screenshot frames in the game's own frames and
// move them past the movie with these.
inline constexpr int kIntroMovieFrame = 193;
inline constexpr int kIntroMovieFrames = 242;
inline int PastIntroMovie(int frame) { return frame >= kIntroMovieFrame ? frame + kIntroMovieFrames : frame; }
// An input script ("FRAME BUTTON ACTION" lines) with each frame moved by PastIntroMovie.
inline std::string ScriptPastIntroMovie(const std::string& script) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line)) {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits > 0) line = std::to_string(PastIntroMovie(std::stoi(line.substr(0, digits)))) + line.substr(digits);
    out += line;
    out += '\n';
  }
  return out;
}

// The build's program folder (QAV_BIN) and the demo game the build writes beside it.
inline fs::path BinFolder() {
  const char* bin = std::getenv("QAV_BIN");
  return fs::path(bin ? bin : "build/bin");
}
inline fs::path DemoGameFolder() { return BinFolder() / ".." / "demo-game"; }

// The (x, y, width, height) part of a screenshot.
inline NimbraBitmap Crop(const NimbraBitmap& b, int x, int y, int width, int height) {
  NimbraBitmap out;
  out.Resize(width, height, b.BitsPerPixel, "bad crop");
  out.Palette = b.Palette;
  const size_t bytes = static_cast<size_t>(b.BitsPerPixel / 8);
  for (int row = 0; row < height; ++row)
    std::memcpy(out.Row(row), b.Row(y + row) + static_cast<size_t>(x) * bytes, static_cast<size_t>(width) * bytes);
  return out;
}

// Expects `got` to equal the reference picture `file`; with QAV_UPDATE_REFERENCES set, the
// reference is rewritten from `got` first (look at it before keeping it).
inline void ExpectReference(const NimbraBitmap& got, const fs::path& file) {
  if (std::getenv("QAV_UPDATE_REFERENCES") != nullptr) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(file.string(), TNimbraPng::Save(got)));
  }
  auto bytes = platform::ReadWholeFile(file.string());
  ASSERT_TRUE(bytes) << "no reference " << file;
  NimbraBitmap want;
  TNimbraPng::Load(want, *bytes);
  EXPECT_TRUE(got.Pixels == want.Pixels) << file << " differs from its reference";
}

// A scratch folder per test with a game folder "game" (full package, so no run-time
// package is needed) and an empty settings folder.
class PlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Unique per run: the plain and the sanitizer builds may run the same test at once.
    root_ = fs::temp_directory_path() / (std::string("qav_e2e_") + info->test_suite_name() + "_" + info->name() + "_" +
                                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
    fs::create_directories(root_ / "config");
    Write("game/QAV_RT.ini", "[QAV_RT]\nFullPackageFlag=1\nGameTitle=E2E\n");
    // The smallest game: a database and a map tree as the editor leaves them new.
    TLcfDataBase database;
    TLcfMapTree tree;
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), database.SaveToBytes());
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), tree.SaveToBytes());
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  static std::string Binary() {
    const char* bin = std::getenv("QAV_BIN");
    return std::string(bin ? bin : "build/bin") + "/QAV_RT";
  }
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the player with `args` (appended to --headless); returns its exit code and
  // keeps its standard error in stderr_.
  int Run(const std::string& args, const std::string& program = "") {
    std::string cmd = "XDG_CONFIG_HOME='" + Path("config") + "' '" + (program.empty() ? Binary() : program) +
                      "' --headless " + args + " 2>'" + Path("stderr.txt") + "' >/dev/null";
    int status = std::system(cmd.c_str());
    stderr_ = Read("stderr.txt");
    return status >> 8;
  }

  NimbraBitmap Picture(const std::string& rel) const {
    auto bytes = platform::ReadWholeFile(Path(rel));
    NimbraBitmap b;
    if (!bytes) {
      ADD_FAILURE() << "no screenshot " << rel;
      return b;
    }
    TNimbraPng::Load(b, *bytes);
    return b;
  }
  static bool IsBlack(const NimbraBitmap& b) {
    for (uint8_t v : b.Pixels)
      if (v != 0) return false;
    return !b.Pixels.empty();
  }

  fs::path root_;
  std::string stderr_;
};

// A player test that runs the demo game the build made, from the build's own folder.
class DemoPlayerTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    build_ = BinFolder();
    demo_ = DemoGameFolder();
  }
  bool DemoBuilt() const { return fs::exists(demo_ / "QAV_RT.ldb"); }

  fs::path build_, demo_;
};

}  // namespace qav::e2e
