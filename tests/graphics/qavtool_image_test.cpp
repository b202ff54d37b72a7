// qavtool image and convert, run as the real program on a folder of pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraXyz.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

namespace fs = std::filesystem;

struct Result {
  int exitCode;
  std::string out;
};

// Runs qavtool with the arguments; standard output is captured through a file.
Result Qavtool(const std::string& args, const fs::path& dir) {
  const char* bin = std::getenv("QAV_BIN");
  if (bin == nullptr) return {-1, ""};
  const fs::path out = dir / "stdout.txt";
  const std::string command =
      "'" + std::string(bin) + "/qavtool' " + args + " > '" + out.string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return {(status >> 8) & 0xFF, text.str()};  // the shell's wait status: exit code in the second byte
}

class QavtoolImage : public testing::Test {
protected:
  void SetUp() override {
    if (std::getenv("QAV_BIN") == nullptr) GTEST_SKIP() << "QAV_BIN not set";
    dir_ = fs::path(WriteTempFile("qavtool_marker", {})).parent_path() / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_ / "pictures" / "sub");
  }
  void Put(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir_ / "pictures" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  fs::path dir_;
};

TEST_F(QavtoolImage, FolderListsEveryPictureWithItsSizeOrError) {
  const NimbraBitmap picture = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6});
  Put("a.xyz", TNimbraXyz::Save(picture));
  Put("sub/b.PNG", TNimbraPng::Save(picture));
  Put("c.png", Bytes{137, 'P', 'N', 'G', 13, 10, 26, 10});
  Put("notes.txt", Bytes{'h', 'i'});
  const Result r = Qavtool("image '" + (dir_ / "pictures").string() + "'", dir_);
  EXPECT_EQ(r.exitCode, 1);
  const std::string p = (dir_ / "pictures").string();
  EXPECT_EQ(r.out, p + "/a.xyz: XYZ 3x2 8-bit\n" + p + "/c.png: error: Invalid PNG Image\n" + p +
                       "/sub/b.PNG: PNG 3x2 8-bit\n");
  EXPECT_EQ(Qavtool("image '" + p + "/a.xyz'", dir_).exitCode, 0);
}

TEST_F(QavtoolImage, ConvertRoundTripsAndRefusesBadArguments) {
  Put("in.png", TNimbraPng::Save(MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6})));
  const std::string p = (dir_ / "pictures").string();
  EXPECT_EQ(Qavtool("convert '" + p + "/in.png' '" + p + "/out.xyz'", dir_).exitCode, 0);
  EXPECT_EQ(Qavtool("convert '" + p + "/out.xyz' '" + p + "/back.png'", dir_).exitCode, 0);
  NimbraBitmap back;
  LoadImageFile(back, p + "/back.png");
  EXPECT_EQ(back.Pixels, (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(back.Palette, MakeBitmap(1, 1, {0}).Palette);

  EXPECT_EQ(Qavtool("convert '" + p + "/in.png' '" + p + "/out.gif'", dir_).exitCode, 2);
  EXPECT_EQ(Qavtool("convert '" + p + "/in.png'", dir_).exitCode, 2);
  EXPECT_EQ(Qavtool("convert '" + p + "/missing.png' '" + p + "/x.png'", dir_).exitCode, 1);
  EXPECT_EQ(Qavtool("nosuchcommand", dir_).exitCode, 2);
  EXPECT_EQ(Qavtool("--help", dir_).exitCode, 0);
}

}  // namespace
}  // namespace qav::test
