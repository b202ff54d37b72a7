// Picture loading by content, whatever the file is called.
#include <gtest/gtest.h>

#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraXyz.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

// A 54-byte header for a 1 x 1 picture at 8 bits per pixel. The pixel offset bytes 54, 4 mean 4 *
// 256 + 54 = 1078, which is the header plus a palette of 256 four-byte entries.
const Bytes kTinyBmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                        0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0};

Bytes TinyBmp() {
  Bytes b = kTinyBmp;
  b.resize(54 + 1024, 0);
  b[54 + 4 * 5] = 1;  // entry 5 blue = 1
  // The single pixel is index 5; the three zeros pad the row, as BMP rows take a multiple of four
  // bytes.
  b.insert(b.end(), {5, 0, 0, 0});
  return b;
}

TEST(ImageFile, ContentDecidesTheFormatNotTheName) {
  const NimbraBitmap picture = MakeBitmap(2, 1, {5, 6});
  const struct {
    const char* name;
    Bytes bytes;
    int width;
  } cases[] = {
      {"bmp_named.png", TinyBmp(), 1},
      {"png_named.xyz", TNimbraPng::Save(picture), 2},
      {"xyz_named.bmp", TNimbraXyz::Save(picture), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NimbraBitmap b;
    LoadImageFile(b, WriteTempFile(c.name, c.bytes));
    EXPECT_EQ(b.Width, c.width);
  }
  // Width alone would not prove that the palette was read, so this load checks the index and the
  // blue-first entry behind it.
  NimbraBitmap b;
  LoadImageFile(b, WriteTempFile("tiny.png", TinyBmp()));
  EXPECT_EQ(b.Pixels, Bytes{5});
  EXPECT_EQ(b.Palette[5], (TNimbraRgb{0, 0, 1}));
}

TEST(ImageFile, MissingFileAndEmptyPictureAreErrors) {
  NimbraBitmap b;
  EXPECT_NE(ErrorOf([&] { LoadImageFile(b, "/nonexistent/qav/picture.png"); }), "");
  EXPECT_THROW(LoadImageFile(b, "/nonexistent/qav/picture.png"), FileOpenError);
  const Bytes empty = TNimbraPng::Save(MakeBitmap(0, 0, {}));
  EXPECT_EQ(ErrorOf([&] { LoadImageFile(b, WriteTempFile("empty.png", empty)); }), "Bitmap is empty");
  // Two bytes match no signature, and the message expected is the BMP reader's.
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, Bytes{1, 2}); }), "Invalid BMP Image");
}

}  // namespace
}  // namespace qav::test
