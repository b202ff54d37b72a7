// BMP pictures of every common depth and compression become 8-bit paletted bitmaps.
#include <gtest/gtest.h>

#include "player/graphics/NimbraImage.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

void Le(Bytes& b, size_t at, uint32_t v, int n = 4) {
  for (int i = 0; i < n; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// 4 x 2 pixels as palette indices 0..3; the palette is blue i*10, green i*20, red i*30.
const Bytes kIndices = {1, 2, 3, 0, 3, 3, 1, 2};
constexpr int kW = 4, kH = 2;
TNimbraRgb Entry(int i) { return {uint8_t(i * 30), uint8_t(i * 20), uint8_t(i * 10)}; }

// A BMP with an info header of `headerSize` bytes (extra header bytes given), a palette of
// `colours` entries, and `data` (rows as stored, bottom row first).
Bytes Bmp(int bits, uint32_t compression, uint32_t colours, const Bytes& data, uint32_t headerSize = 40,
          const Bytes& extra = {}) {
  Bytes b(14 + headerSize, 0);
  b[0] = 'B';
  b[1] = 'M';
  Le(b, 14, headerSize);
  Le(b, 18, kW);
  Le(b, 22, kH);
  Le(b, 26, 1, 2);
  Le(b, 28, uint32_t(bits), 2);
  Le(b, 30, compression);
  Le(b, 46, colours);
  b.resize(54);  // the extra header bytes follow the 40 of the usual header
  Append(b, extra);
  b.resize(14 + headerSize, 0);
  for (uint32_t i = 0; i < colours; ++i) {
    const TNimbraRgb e = Entry(int(i));
    Append(b, Bytes{e.Blue, e.Green, e.Red, 0});
  }
  Le(b, 10, uint32_t(b.size()));
  Append(b, data);
  return b;
}

// Uncompressed rows (bottom first, padded to 4 bytes) of the indices at `bits` per pixel,
// or of their palette colours at 24 and 32 bits.
Bytes Rows(int bits, bool withAlpha = false) {
  Bytes out;
  for (int y = kH - 1; y >= 0; --y) {
    Bytes row((size_t(kW * bits) + 31) / 32 * 4, 0);
    for (int x = 0; x < kW; ++x) {
      const int i = kIndices[size_t(y * kW + x)];
      if (bits <= 8) {
        const int bit = x * bits;
        row[size_t(bit / 8)] |= uint8_t(i << (8 - bits - bit % 8));
      } else {
        const TNimbraRgb e = Entry(i);
        const size_t at = size_t(x * bits / 8);
        row[at] = e.Blue, row[at + 1] = e.Green, row[at + 2] = e.Red;
        if (bits == 32) row[at + 3] = withAlpha && i == 0 ? 0 : 255;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

TEST(BmpKinds, EveryDepthAndCompressionShowsTheSamePicture) {
  Bytes masks(108 - 40, 0);  // a V4 header: red, green, blue and alpha masks
  Le(masks, 0, 0x00FF0000);
  Le(masks, 4, 0x0000FF00);
  Le(masks, 8, 0x000000FF);
  Le(masks, 12, 0xFF000000);
  const struct {
    const char* name;
    Bytes file;
    bool paletted;
  } cases[] = {
      {"4-bit", Bmp(4, 0, 4, Rows(4)), true},
      {"8-bit", Bmp(8, 0, 4, Rows(8)), true},
      {"RLE4", Bmp(4, 2, 4, {2, 0x33, 2, 0x12, 0, 0, 0, 4, 0x12, 0x30, 0, 1}), true},
      {"RLE8", Bmp(8, 1, 4, {2, 3, 1, 1, 1, 2, 0, 0, 0, 4, 1, 2, 3, 0, 0, 1}), true},
      {"24-bit", Bmp(24, 0, 0, Rows(24)), false},
      {"32-bit", Bmp(32, 0, 0, Rows(32)), false},
      {"32-bit with alpha", Bmp(32, 3, 0, Rows(32, true), 108, masks), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NimbraBitmap b;
    LoadImageBytes(b, c.file);
    ASSERT_EQ(b.BitsPerPixel, 8);
    ASSERT_EQ(b.Pixels.size(), kIndices.size());
    for (size_t i = 0; i < kIndices.size(); ++i) {
      SCOPED_TRACE(i);
      if (c.paletted) {
        EXPECT_EQ(b.Pixels[i], kIndices[i]);
      } else if (std::string(c.name) == "32-bit with alpha" && kIndices[i] == 0) {
        EXPECT_EQ(b.Pixels[i], 0);
      } else {
        ASSERT_NE(b.Pixels[i], 0);
        EXPECT_EQ(b.Palette[b.Pixels[i]], Entry(kIndices[i]));
      }
    }
    if (c.paletted) {
      EXPECT_EQ(b.Palette[3], Entry(3));
    }
  }
}

TEST(BmpKinds, OneBitPicturesKeepTheirTwoIndices) {
  NimbraBitmap b;
  // Bottom row 0110, top row 1001, each padded to 4 bytes.
  LoadImageBytes(b, Bmp(1, 0, 2, {0x60, 0, 0, 0, 0x90, 0, 0, 0}));
  EXPECT_EQ(b.Pixels, (Bytes{1, 0, 0, 1, 0, 1, 1, 0}));
  EXPECT_EQ(b.Palette[1], Entry(1));
}

TEST(BmpKinds, DamagedRunsAndShortRowsAreErrors) {
  NimbraBitmap b;
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, Bmp(4, 2, 4, {9, 0x11, 0, 1})); }), "Invalid BMP Image");
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, Bmp(4, 2, 4, {0, 9, 0x11, 0x11})); }), "Invalid BMP Image");
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, Bmp(24, 0, 0, Bytes(10, 0))); }), "Invalid BMP Image");
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, Bmp(16, 0, 0, Bytes(16, 0))); }), "Unsupported BMP Image");
}

}  // namespace
}  // namespace qav::test
