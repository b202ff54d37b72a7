// Bounded reads: only regular files are read, each kind of file is held to its size, and
// nothing waits on a FIFO.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "platform/common/Files.h"

namespace fs = std::filesystem;
using namespace qav::platform;

namespace {

// Gives each test its own folder under the system's temporary one, named after the clock so that
// runs don't share files, and removes it with everything in it afterwards.
class ReadFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qav-files-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A sparse file of `size` bytes: no disk space, and no read needed to refuse it.
  std::string Sparse(const std::string& name, uint64_t size) const {
    // The file has to exist before resize_file can extend it.
    std::ofstream(Path(name)).close();
    fs::resize_file(Path(name), size);
    return Path(name);
  }
  fs::path dir_;
};

// Each case runs through all three readers. A link to a regular file is followed, while folders,
// FIFOs and devices get the same "cannot open" message as a missing file. The big files are one
// byte over the limit of their kind.
TEST_F(ReadFileTest, OnlyRegularFilesWithinTheKindsSizeAreRead) {
  std::ofstream(Path("ok.ini")) << "[QAV_RT]\n";
  fs::create_directory(Path("folder"));
  // Nobody ever writes to this FIFO, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink(Path("ok.ini"), Path("link.ini"));
  struct Case {
    std::string path;
    FileKind kind;
    std::string error;  // "" when the read succeeds
  } cases[] = {
      {Path("ok.ini"), FileKind::Text, ""},
      {Path("link.ini"), FileKind::Text, ""},
      {Path("missing"), FileKind::Data, "Cannot open file \"" + Path("missing") + "\""},
      {Path("folder"), FileKind::Data, "Cannot open file \"" + Path("folder") + "\""},
      {Path("fifo"), FileKind::Text, "Cannot open file \"" + Path("fifo") + "\""},
      {"/dev/zero", FileKind::Sound, "Cannot open file \"/dev/zero\""},
      {Sparse("big.ldb", MaxFileSize(FileKind::Data) + 1), FileKind::Data, "File too large \"" + Path("big.ldb") + "\""},
      {Sparse("big.png", MaxFileSize(FileKind::Picture) + 1), FileKind::Picture,
       "File too large \"" + Path("big.png") + "\""},
      {Sparse("big.wav", MaxFileSize(FileKind::Sound) + 1), FileKind::Sound, "File too large \"" + Path("big.wav") + "\""},
      {Sparse("big.txt", MaxFileSize(FileKind::Text) + 1), FileKind::Text, "File too large \"" + Path("big.txt") + "\""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto bytes = ReadWholeFile(c.path, c.kind, &error);
    EXPECT_EQ(bytes.has_value(), c.error.empty()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "[QAV_RT]\n");
    }
    if (!c.error.empty()) {
      // Asking for four bytes doesn't get round the limit: the size of the whole file decides, not
      // the amount requested.
      EXPECT_FALSE(ReadFileHead(c.path, 4, c.kind)) << c.path;
      try {
        ReadFileOrThrow(c.path, c.kind);
        // Reached only when the call above didn't throw.
        ADD_FAILURE() << c.path << " was read";
      } catch (const qav::Error& e) {
        EXPECT_EQ(e.what(), c.error);
      }
    }
  }
  // Shifting by 20 turns mebibytes into bytes, so 64u << 20 is 67108864.
  EXPECT_EQ(MaxFileSize(FileKind::Data), 64u << 20);
  EXPECT_EQ(MaxFileSize(FileKind::Picture), 32u << 20);
  EXPECT_EQ(MaxFileSize(FileKind::Sound), 256u << 20);
  EXPECT_EQ(MaxFileSize(FileKind::Text), 16u << 20);
}

// A missing file is a normal answer and gives an empty result. Something that exists under that
// name but can't be read throws, so a broken settings file isn't mistaken for an absent one.
TEST_F(ReadFileTest, AnAbsentOptionalFileIsNothingButAFifoIsAnError) {
  EXPECT_FALSE(ReadFileIfPresent(Path("QAV_RT.ini"), FileKind::Text));
  ASSERT_EQ(::mkfifo(Path("QAV_RT.ini").c_str(), 0600), 0);
  EXPECT_THROW(ReadFileIfPresent(Path("QAV_RT.ini"), FileKind::Text), qav::Error);
  // The FIFO has to go first, as opening it for writing would wait for a reader.
  fs::remove(Path("QAV_RT.ini"));
  std::ofstream(Path("QAV_RT.ini")) << "abcdef";
  EXPECT_EQ(ReadFileIfPresent(Path("QAV_RT.ini"), FileKind::Text)->size(), 6u);
  EXPECT_EQ(ReadFileHead(Path("QAV_RT.ini"), 4, FileKind::Text)->size(), 4u);
  // A file shorter than the requested head is returned whole, without padding or an error.
  EXPECT_EQ(ReadFileHead(Path("QAV_RT.ini"), 100, FileKind::Text)->size(), 6u);
}

}  // namespace
