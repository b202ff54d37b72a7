// Our own BMP reader.
#include <gtest/gtest.h>

#include "player/graphics/NimbraBmp.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

// Overwrites four bytes in place, low byte first, so tests can also use it to damage a finished
// file.
void Le32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A BMP with a 40-byte info header, `colours` palette entries (entry i = blue i, green 2i, red 3i)
// and `data` as pixel data right after the palette.
Bytes Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t colours, const Bytes& data) {
  // An 8-bit file with a colour count of 0 has the full 256 entries. The header keeps the 0, so
  // the reader has to work that out itself.
  const uint32_t paletteCount = colours == 0 && bits == 8 ? 256 : colours;
  Bytes b(54 + paletteCount * 4, 0);
  b[0] = 'B';
  b[1] = 'M';
  // Taken before the data is added, the size is also the pixel offset: with 4 colours, 54 + 16 =
  // 70.
  Le32(b, 10, uint32_t(b.size()));
  Le32(b, 14, 40);
  Le32(b, 18, uint32_t(width));
  Le32(b, 22, uint32_t(height));
  b[26] = 1;
  b[28] = uint8_t(bits);
  Le32(b, 30, compression);
  Le32(b, 46, colours);
  for (uint32_t i = 0; i < paletteCount; ++i) {
    // Palette entries are stored blue, green, red and a zero byte. Values wrap at 256, so entry
    // 200 has red 600 - 512 = 88.
    b[54 + i * 4] = uint8_t(i);
    b[55 + i * 4] = uint8_t(2 * i);
    b[56 + i * 4] = uint8_t(3 * i);
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

NimbraBitmap Load(const Bytes& file) {
  NimbraBitmap b;
  LoadBmpImage(b, file);
  return b;
}

TEST(Bmp, UncompressedRowsInBothOrders) {
  // 3 x 2, rows padded to 4 bytes.
  const Bytes rows = {1, 2, 3, 0, 4, 5, 6, 0};
  // A positive height means the first stored row is the bottom one, so 4 5 6 comes out on top and
  // the padding bytes disappear.
  const NimbraBitmap bottomUp = Load(Bmp(3, 2, 8, 0, 4, rows));
  EXPECT_EQ(bottomUp.Pixels, (Bytes{4, 5, 6, 1, 2, 3}));
  // The file bytes 3, 6, 9 are blue, green, red, while TNimbraRgb lists red first.
  EXPECT_EQ(bottomUp.Palette[3], (TNimbraRgb{9, 6, 3}));
  EXPECT_EQ(bottomUp.Palette[4], (TNimbraRgb{}));  // beyond the colour count: black
  // A negative height stores the top row first, so the same data keeps its order.
  EXPECT_EQ(Load(Bmp(3, -2, 8, 0, 4, rows)).Pixels, (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(Bmp, TruecolourGivesA24BitBitmap) {
  const NimbraBitmap b = Load(Bmp(1, 1, 24, 0, 0, {10, 20, 30, 0}));
  EXPECT_EQ(b.BitsPerPixel, 24);
  // Pixels stay in the file's blue, green, red order, without the row padding.
  EXPECT_EQ(b.Pixels, (Bytes{10, 20, 30}));
}

TEST(Bmp, Rle8RunsLiteralsDeltaAndLineEnds) {
  const Bytes rle = {
      3, 7,           // row 0 (bottom): 7 7 7
      0, 0,           // end of line
      0, 3, 1, 2, 3, 0,  // row 1: literal 1 2 3 (padded)
      0, 0,           // end of line
      0, 2, 1, 1,     // row 2 -> row 3, column 1
      2, 9,           // 9 9
      0, 1,           // end of picture
  };
  // The last row listed is the bottom one, row 0. After row 1 ends, the delta moves from row 2,
  // column 0 to row 3, column 1, and every pixel passed over stays 0.
  EXPECT_EQ(Load(Bmp(4, 4, 8, 1, 0, rle)).Pixels, (Bytes{0, 9, 9, 0, 0, 0, 0, 0, 1, 2, 3, 0, 7, 7, 7, 0}));
  // With a negative height the runs fill from the top: 5 5 lands in the first row and 6 in the
  // second.
  EXPECT_EQ(Load(Bmp(4, -2, 8, 1, 0, {2, 5, 0, 0, 1, 6, 0, 1})).Pixels, (Bytes{5, 5, 0, 0, 6, 0, 0, 0}));
}

TEST(Bmp, DamagedFilesAreErrors) {
  Bytes offsetPastEnd = Bmp(2, 2, 8, 0, 2, Bytes(8, 1));
  Le32(offsetPastEnd, 10, 5000);
  Bytes shortPalette = Bmp(2, 2, 8, 0, 2, {});
  Le32(shortPalette, 46, 200);  // 200 entries claimed, 2 present
  // Most cases break one limit each. For "rows past file", two rows of 2 pixels padded to 4 bytes
  // need 8 bytes and get 5. In the case without rows, the width times 3 bytes is already beyond a
  // signed 32-bit number.
  const struct {
    const char* name;
    Bytes file;
    const char* message;
  } cases[] = {
      {"not BM", Bytes{'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, "Invalid BMP Image"},
      {"palette above 256", Bmp(2, 2, 8, 0, 257, Bytes(8, 1)), "Invalid BMP Image"},
      {"no rows but rows too wide to hold", Bmp(0x44500000, 0, 24, 0, 0, {}), "Invalid BMP Image"},
      {"palette past file", shortPalette, "Invalid BMP Image"},
      {"pixel offset past file", offsetPastEnd, "Invalid BMP Image"},
      {"rows past file", Bmp(2, 2, 8, 0, 2, Bytes(5, 1)), "Invalid BMP Image"},
      {"RLE run past the row", Bmp(4, 2, 8, 1, 0, {5, 1, 0, 1}), "Invalid BMP Image"},
      {"RLE literal past the row", Bmp(2, 2, 8, 1, 0, {0, 3, 1, 2, 3, 0}), "Invalid BMP Image"},
      {"RLE past the picture", Bmp(2, 1, 8, 1, 0, {2, 1, 0, 0, 2, 1}), "Invalid BMP Image"},
      {"RLE delta past the picture", Bmp(2, 2, 8, 1, 0, {0, 2, 0, 5, 1, 1}), "Invalid BMP Image"},
      {"4-bit", Bmp(2, 2, 4, 0, 16, Bytes(8, 0)), "Unsupported BMP Image"},
      {"huge", Bmp(100000, 100000, 8, 0, 0, {}), "Invalid BMP Image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NimbraBitmap b;
    // ErrorOf returns an empty string when nothing is thrown, so a damaged file that loads fails
    // the comparison too.
    EXPECT_EQ(ErrorOf([&] { LoadBmpImage(b, c.file); }), c.message);
  }
}

}  // namespace
}  // namespace qav::test
