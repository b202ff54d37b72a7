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

// Exit code and standard output of one run; an exitCode of -1 with empty text means QAV_BIN was
// unset and nothing ran.
struct Result {
  int exitCode;
  std::string out;
};

// Runs qavtool with the arguments; standard output is captured through a file.
Result Qavtool(const std::string& args, const fs::path& dir) {
  const char* bin = std::getenv("QAV_BIN");
  if (bin == nullptr) return {-1, ""};
  const fs::path out = dir / "stdout.txt";
  // args reaches the shell as given, so callers quote their own paths. Standard error goes to its
  // own file, which keeps it out of the exact text comparisons below.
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
    // The marker file is written just to learn the temporary folder; the test's name then gives
    // each test a folder of its own. stdout.txt lands beside pictures, so it stays out of the
    // listing.
    dir_ = fs::path(WriteTempFile("qavtool_marker", {})).parent_path() / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_ / "pictures" / "sub");
  }
  void Put(const std::string& name, const Bytes& bytes) {
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // qavtool starts.
    std::ofstream(dir_ / "pictures" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  fs::path dir_;
};

TEST_F(QavtoolImage, FolderListsEveryPictureWithItsSizeOrError) {
  const NimbraBitmap picture = MakeBitmap(3, 2, {1, 2, 3, 4, 5, 6});
  Put("a.xyz", TNimbraXyz::Save(picture));
  Put("sub/b.PNG", TNimbraPng::Save(picture));
  // Just the eight signature bytes with no chunk after them: decoding fails and makes the exit
  // code 1, yet the picture after it is still listed.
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

  // Exit code 2 is for a command line that can't be carried out as written (unknown target type,
  // missing operand, unknown command); 1 is for a well-formed command whose file fails.
  EXPECT_EQ(Qavtool("convert '" + p + "/in.png' '" + p + "/out.gif'", dir_).exitCode, 2);
  EXPECT_EQ(Qavtool("convert '" + p + "/in.png'", dir_).exitCode, 2);
  EXPECT_EQ(Qavtool("convert '" + p + "/missing.png' '" + p + "/x.png'", dir_).exitCode, 1);
  EXPECT_EQ(Qavtool("nosuchcommand", dir_).exitCode, 2);
  EXPECT_EQ(Qavtool("--help", dir_).exitCode, 0);
}

// A PNG of `rows` (filter bytes included) in one IDAT.
Bytes KindPng(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, const Bytes& rows, uint8_t interlace = 0,
              const Bytes& more = {}) {
  return Concat({PngSignature(), PngIhdr(w, h, depth, type, interlace), more, PngChunk("IDAT", Deflate(rows)),
                 PngChunk("IEND", {})});
}

TEST_F(QavtoolImage, MixedRealWorldFormsAllDecodeAndSayWhatTheyNeeded) {
  Bytes rich;  // 100 x 50 RGBA, 5000 colours
  for (int y = 0; y < 50; ++y) {
    // Filter byte 0 (none) opens each row. Red x * 2 stays below 200 and green y * 5 below 250, so
    // neither wraps and no two pixels share a colour.
    rich.push_back(0);
    for (int x = 0; x < 100; ++x) rich.insert(rich.end(), {uint8_t(x * 2), uint8_t(y * 5), uint8_t(x + y), 255});
  }
  Bytes bmp32(54, 0);  // 1 x 1, 32 bits, top-down
  // Offset 10 holds the start of the pixels, 14 + 40 = 54. The height in bytes 22 to 25 is all
  // 0xFF, little-endian -1: one row, stored top-down.
  bmp32[0] = 'B', bmp32[1] = 'M', bmp32[10] = 54, bmp32[14] = 40, bmp32[18] = 1, bmp32[22] = 0xFF;
  bmp32[23] = bmp32[24] = bmp32[25] = 0xFF, bmp32[26] = 1, bmp32[28] = 32;
  bmp32.insert(bmp32.end(), {10, 20, 30, 0});
  Put("grey4.png", KindPng(2, 1, 4, 0, {0, 0x3C}));
  // The second pixel has alpha 100, neither clear nor opaque, so the report counts one colour and
  // says partial alpha was lost.
  Put("rgba.png", KindPng(2, 1, 8, 6, {0, 1, 2, 3, 255, 4, 5, 6, 100}));
  Put("rich.png", KindPng(100, 50, 8, 6, rich));
  // The top two bits of 0x40 are 01, index 1. A 1 x 1 interlaced picture has its pixel in the
  // first pass, so the data looks the same as without interlacing.
  Put("pal2_interlaced.png", KindPng(1, 1, 2, 3, {0, 0x40}, 1, PngChunk("PLTE", {1, 2, 3, 4, 5, 6})));
  Put("rgb16.png", KindPng(1, 1, 16, 2, {0, 1, 0, 2, 0, 3, 0}));
  Put("sub/photo.bmp", bmp32);
  const std::string p = (dir_ / "pictures").string();
  const Result r = Qavtool("image '" + p + "'", dir_);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, p + "/grey4.png: PNG 2x1 8-bit (from PNG grey 4-bit, 2 colours kept)\n" +
                       p + "/pal2_interlaced.png: PNG 1x1 8-bit (from PNG palette 2-bit interlaced, indices kept)\n" +
                       p + "/rgb16.png: PNG 1x1 8-bit (from PNG RGB 16-bit, 1 colour kept)\n" +
                       p + "/rgba.png: PNG 2x1 8-bit (from PNG RGBA 8-bit, 1 colour kept, partial alpha lost)\n" +
                       p + "/rich.png: PNG 100x50 8-bit (from PNG RGBA 8-bit, quantized to 255 colours)\n" +
                       p + "/sub/photo.bmp: BMP 1x1 8-bit (from BMP RGB 32-bit, 1 colour kept)\n");
  // One picture above the cap fails, naming its size.
  Put("huge.png", KindPng(9000, 8000, 8, 3, {}));
  // Added after the folder run, which must succeed. The file holds no rows, so the size in the
  // message can come only from the header.
  const Result huge = Qavtool("image '" + p + "/huge.png'", dir_);
  EXPECT_EQ(huge.exitCode, 1);
  EXPECT_NE(huge.out.find("Invalid PNG Image (9000 x 8000 pixels"), std::string::npos) << huge.out;
}

}  // namespace
}  // namespace qav::test
