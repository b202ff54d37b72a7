// XYZ reader and writer.
#include <gtest/gtest.h>

#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraXyz.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

Bytes PaletteAndPixels(const Bytes& pixels) {
  // 256 palette entries of 3 bytes come first. Entry n starts at byte 3n, so its red is 9n modulo
  // 256: entry 1 is 9, 12, 15 and entry 2 is 18, 21, 24.
  Bytes raw(768);
  for (size_t i = 0; i < 768; ++i) raw[i] = uint8_t(i * 3);
  raw.insert(raw.end(), pixels.begin(), pixels.end());
  return raw;
}

TEST(Xyz, RoundTripKeepsSizePaletteAndPixels) {
  const NimbraBitmap original = MakeBitmap(3, 2, {1, 2, 3, 250, 0, 7});
  NimbraBitmap decoded;
  TNimbraXyz::Load(decoded, TNimbraXyz::Save(original));
  EXPECT_EQ(decoded.Width, 3);
  EXPECT_EQ(decoded.Height, 2);
  EXPECT_EQ(decoded.BitsPerPixel, 8);
  EXPECT_EQ(decoded.Palette, original.Palette);
  EXPECT_EQ(decoded.Pixels, original.Pixels);
}

TEST(Xyz, HeaderIsMagicThenLittleEndianSize) {
  // A width above 255 is needed to show the byte order: 258 is 0x0102, stored as 2, 1.
  const Bytes file = TNimbraXyz::Save(MakeBitmap(258, 1, Bytes(258, 4)));
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{'X', 'Y', 'Z', '1', 2, 1, 1, 0}));
}

TEST(Xyz, ShortStreamLeavesMissingPixelsAtIndexZero) {
  // The stream holds the palette and only the first two of six pixels.
  NimbraBitmap b;
  TNimbraXyz::Load(b, XyzFile(3, 2, Deflate(PaletteAndPixels({9, 8}))));
  EXPECT_EQ(b.Pixels, (Bytes{9, 8, 0, 0, 0, 0}));
  EXPECT_EQ(b.Palette[1], (TNimbraRgb{9, 12, 15}));

  TNimbraXyz::Load(b, XyzFile(2, 2, {}));  // no stream at all
  EXPECT_EQ(b.Pixels, Bytes(4, 0));
}

TEST(Xyz, SurplusDataIsIgnored) {
  NimbraBitmap b;
  TNimbraXyz::Load(b, XyzFile(2, 1, Deflate(PaletteAndPixels({5, 6, 7, 8, 9}))));
  EXPECT_EQ(b.Pixels, (Bytes{5, 6}));
}

TEST(Xyz, ZeroByZeroDecodesButIsAnEmptyBitmap) {
  const Bytes file = XyzFile(0, 0, Deflate(PaletteAndPixels({})));
  NimbraBitmap b;
  TNimbraXyz::Load(b, file);
  EXPECT_EQ(b.Palette[2], (TNimbraRgb{18, 21, 24}));
  // The XYZ reader accepts a picture without pixels and still fills the palette; refusing it is
  // left to LoadImageBytes.
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, file); }), "Bitmap is empty");
}

TEST(Xyz, Errors) {
  NimbraBitmap b;
  EXPECT_EQ(ErrorOf([&] { TNimbraXyz::Load(b, Bytes{'X', 'Y', 'Z', '2', 1, 0, 1, 0}); }), "Invalid XYZ Image");
  // 0x78 0x9c is a valid zlib header, so this one fails in the compressed data: the low three bits
  // of 0xff announce a block type that deflate reserves.
  EXPECT_EQ(ErrorOf([&] { TNimbraXyz::Load(b, XyzFile(1, 1, {0x78, 0x9c, 0xff, 0xff, 0xff})); }), "Zlib Error");
  EXPECT_EQ(ErrorOf([&] { TNimbraXyz::Load(b, XyzFile(1, 1, {1, 2, 3})); }), "Zlib Error");  // bad zlib header
  // 65535 x 65535 is refused before anything is allocated.
  EXPECT_EQ(ErrorOf([&] { TNimbraXyz::Load(b, XyzFile(0xFFFF, 0xFFFF, {})); }), "Invalid XYZ Image");
}

TEST(Xyz, WriterReducesFewColourTruecolourToAPalette) {
  NimbraBitmap rgb;
  rgb.Resize(3, 1, 24, "x");
  rgb.Pixels = {1, 2, 3, 4, 5, 6, 1, 2, 3};  // blue, green, red per pixel
  NimbraBitmap back;
  TNimbraXyz::Load(back, TNimbraXyz::Save(rgb));
  // Indices are given in order of first appearance, and the third pixel reuses 0. The bitmap
  // stores blue first but the palette red first, so 1, 2, 3 becomes {3, 2, 1}.
  EXPECT_EQ(back.Pixels, (Bytes{0, 1, 0}));
  EXPECT_EQ(back.Palette[0], (TNimbraRgb{3, 2, 1}));
  EXPECT_EQ(back.Palette[1], (TNimbraRgb{6, 5, 4}));
}

}  // namespace
}  // namespace qav::test
