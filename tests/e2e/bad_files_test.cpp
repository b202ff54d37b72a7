// Files that are not regular files or are far too large: the player ends at once with a
// message naming the file instead of waiting on a FIFO or filling the memory.
#include <sys/stat.h>

#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

using BadFiles = PlayerTest;

enum class Make { Fifo, Folder, Sparse };

TEST_F(BadFiles, AFifoAFolderOrAHugeFileEndsTheRunWithItsName) {
  struct Case {
    const char* what;
    std::string rel;  // below the scratch folder
    Make make;
    uint64_t size;        // of the sparse file
    std::string message;  // the beginning of the message
    std::string named;    // how the message ends: the file's name, then a quote
  };
  const std::string open = "Cannot open file \"";
  const std::string large = "File too large \"";
  const Case cases[] = {
      {"database FIFO", "game/QAV_RT.ldb", Make::Fifo, 0, open, "/QAV_RT.ldb"},
      {"database folder", "game/QAV_RT.ldb", Make::Folder, 0, open, "/QAV_RT.ldb"},
      {"database too large", "game/QAV_RT.ldb", Make::Sparse, (64u << 20) + 1, large, "/QAV_RT.ldb"},
      {"picture too large", "game/Title/Huge.png", Make::Sparse, (32u << 20) + 1, large, "/Huge.png"},
      // The asset lookup takes only files, so the picture is not found under its name: a
      // missing picture, which only strict assets (as every picture case here) make an error.
      {"picture FIFO", "game/Title/Huge.png", Make::Fifo, 0, open, "Huge"},
      {"picture folder", "game/Title/Huge.png", Make::Folder, 0, open, "Huge"},
      {"input script FIFO", "script.txt", Make::Fifo, 0, open, "/script.txt"},
      {"input script folder", "script.txt", Make::Folder, 0, open, "/script.txt"},
      {"input script too large", "script.txt", Make::Sparse, (16u << 20) + 1, large, "/script.txt"},
  };
  TLcfDataBase withTitle;
  withTitle.system.titlePicture = "Huge";
  const auto goodDatabase = TLcfDataBase().SaveToBytes();
  for (const Case& c : cases) {
    fs::remove_all(root_ / "game");
    fs::create_directories(root_ / "game/Title");
    fs::remove_all(root_ / "script.txt");
    Write("game/QAV_RT.ini", "[QAV_RT]\nFullPackageFlag=1\nGameTitle=E2E\n");
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), c.rel.find("Title") != std::string::npos
                                                           ? withTitle.SaveToBytes()
                                                           : goodDatabase);
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), TLcfMapTree().SaveToBytes());
    fs::remove_all(root_ / c.rel);
    switch (c.make) {
      case Make::Fifo: ASSERT_EQ(::mkfifo(Path(c.rel).c_str(), 0600), 0) << c.what; break;
      case Make::Folder: fs::create_directories(root_ / c.rel); break;
      case Make::Sparse:
        Write(c.rel, "");
        fs::resize_file(root_ / c.rel, c.size);
        break;
    }
    const bool script = c.rel == "script.txt";
    const bool picture = c.rel.find("Title") != std::string::npos;
    const std::string args = "--game '" + Path("game") + "' --frames 30" + (picture ? " --strict-assets" : "") +
                             (script ? " --input '" + Path("script.txt") + "'" : std::string()) + " TestPlay Window";
    EXPECT_EQ(Run(args), 1) << c.what << ": " << stderr_;
    EXPECT_NE(stderr_.find(c.message), std::string::npos) << c.what << ": " << stderr_;
    EXPECT_NE(stderr_.find(c.named + "\"\n"), std::string::npos) << c.what << ": " << stderr_;
  }
}

}  // namespace
}  // namespace qav::e2e
