// PNG reader and writer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "player/graphics/NimbraPng.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

// Rows of a 5 x 3 indexed picture, and a palette of three entries.
const Bytes kPixels = {10, 20, 30, 40, 50, 11, 22, 255, 0, 7, 200, 100, 50, 25, 12};
// Three entries only, while kPixels goes up to index 255. Indices beyond the palette must
// therefore decode unchanged.
const Bytes kPlte = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// Applies one PNG filter to every row (the encoder's side, byte distance bpp).
Bytes Filtered(const Bytes& pixels, size_t rowBytes, size_t bpp, uint8_t filter) {
  Bytes out;
  // The row above the first one counts as all zero, as PNG prescribes.
  Bytes prev(rowBytes, 0);
  for (size_t r = 0; r * rowBytes < pixels.size(); ++r) {
    const uint8_t* x = &pixels[r * rowBytes];
    out.push_back(filter);
    for (size_t i = 0; i < rowBytes; ++i) {
      // a is the byte one pixel to the left, b the one above, c the one above a. Left of the row's
      // start a and c are 0.
      const int a = i >= bpp ? x[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      int pred = 0;
      if (filter == 1) pred = a;
      if (filter == 2) pred = b;
      if (filter == 3) pred = (a + b) / 2;
      if (filter == 4) {
        // The Paeth predictor takes whichever neighbour is nearest to a + b - c, and ties go to a,
        // then b, then c. The order matters, because the decoder has to make the same choice. With
        // a = 10, b = 20, c = 15 the estimate is 15 and c wins.
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      // The difference wraps modulo 256: Sub on row 1 of kPixels turns 255 followed by 0 into 1,
      // and the decoder's addition wraps back to 0.
      out.push_back(uint8_t(x[i] - pred));
    }
    // Prediction works on the unfiltered bytes, so prev keeps the original row and not the output.
    prev.assign(x, x + rowBytes);
  }
  return out;
}

NimbraBitmap Load(const Bytes& file) {
  NimbraBitmap b;
  TNimbraPng::Load(b, file);
  return b;
}

TEST(Png, EveryFilterTypeDecodesToTheSamePixels) {
  for (uint8_t filter = 0; filter <= 4; ++filter) {
    SCOPED_TRACE(int(filter));
    const NimbraBitmap b = Load(PngFile(5, 3, 3, kPlte, Filtered(kPixels, 5, 1, filter)));
    EXPECT_EQ(b.Pixels, kPixels);
  }
  // Truecolour uses a byte distance of 3 and comes out blue first.
  const Bytes rgb = {1, 2, 3, 40, 50, 60, 7, 8, 9, 100, 110, 120};  // 2 x 2, red first
  for (uint8_t filter = 0; filter <= 4; ++filter) {
    SCOPED_TRACE(int(filter));
    const NimbraBitmap b = Load(PngFile(2, 2, 2, {}, Filtered(rgb, 6, 3, filter)));
    EXPECT_EQ(b.BitsPerPixel, 24);
    EXPECT_EQ(b.Pixels, (Bytes{3, 2, 1, 60, 50, 40, 9, 8, 7, 120, 110, 100}));
  }
}

TEST(Png, ImageDataSplitIntoTinyChunksMidRowDecodesTheSame) {
  // Paeth rows depend on both the left and the upper neighbours, so a byte lost or repeated at a
  // chunk border would spread into later pixels.
  const Bytes rows = Filtered(kPixels, 5, 1, 4);
  const NimbraBitmap whole = Load(PngFile(5, 3, 3, kPlte, rows));
  for (size_t size = 1; size <= 7; ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(Load(PngFile(5, 3, 3, kPlte, rows, size)).Pixels, whole.Pixels);
  }
}

TEST(Png, PaletteEntriesNotGivenAreBlack) {
  NimbraBitmap b;
  // Filled with a visible value first, so an entry the loader failed to reset would show as 9, 9,
  // 9.
  b.Palette.fill({9, 9, 9});
  TNimbraPng::Load(b, PngFile(5, 3, 3, kPlte, Filtered(kPixels, 5, 1, 0)));
  EXPECT_EQ(b.Palette[2], (TNimbraRgb{7, 8, 9}));
  EXPECT_EQ(b.Palette[3], (TNimbraRgb{}));
}

TEST(Png, UnknownChunksAreSkippedAndUnknownFilterLeavesRowAsStored) {
  Bytes rows = Filtered(kPixels, 5, 1, 0);
  // Each row takes 1 + 5 bytes, so index 6 is where row 1 starts. The rows were made with filter
  // 0, hence the stored bytes already equal kPixels.
  rows[6] = 9;  // row 1's filter byte: no such filter
  const Bytes file = Concat({PngSignature(), PngIhdr(5, 3, 8, 3), PngChunk("tEXt", {'a', 0, 'b'}),
                             PngChunk("IDAT", Deflate(rows)), PngChunk("IEND", {})});
  EXPECT_EQ(Load(file).Pixels, kPixels);
}

TEST(Png, WriterRoundTripsIndexedAndTruecolour) {
  NimbraBitmap indexed = MakeBitmap(5, 3, kPixels);
  const NimbraBitmap back = Load(TNimbraPng::Save(indexed));
  EXPECT_EQ(back.Pixels, indexed.Pixels);
  EXPECT_EQ(back.Palette, indexed.Palette);

  NimbraBitmap rgb;
  rgb.Resize(2, 1, 24, "x");
  rgb.Pixels = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Load(TNimbraPng::Save(rgb)).Pixels, rgb.Pixels);
}

TEST(Png, WriterEmitsFullIdatChunksOf65536Bytes) {
  // Noise does not compress, so a 400 x 400 picture needs several IDAT chunks.
  Bytes noise(400 * 400);
  uint32_t seed = 1;
  // A fixed seed gives the same noise on each run. The middle bits are used because the low bits
  // of such a generator repeat after short periods.
  for (uint8_t& p : noise) p = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
  const Bytes file = TNimbraPng::Save(MakeBitmap(400, 400, noise));
  std::vector<uint32_t> idatSizes;
  // Starts behind the 8-byte signature and walks from chunk to chunk.
  for (size_t pos = 8; pos + 8 <= file.size();) {
    const uint32_t len = uint32_t(file[pos]) << 24 | file[pos + 1] << 16 | file[pos + 2] << 8 | file[pos + 3];
    if (std::string(file.begin() + long(pos) + 4, file.begin() + long(pos) + 8) == "IDAT") idatSizes.push_back(len);
    // Length, type and CRC take four bytes each and are not counted in len.
    pos += 12 + len;
  }
  // 400 rows of 401 bytes are 160400 bytes, about 2.4 times 65536, so noise needs at least three
  // chunks. Only the last may be shorter.
  ASSERT_GE(idatSizes.size(), 3u);
  for (size_t i = 0; i + 1 < idatSizes.size(); ++i) EXPECT_EQ(idatSizes[i], 65536u);
  EXPECT_EQ(Load(file).Pixels, noise);
}

TEST(Png, ErrorsAreNamed) {
  const Bytes ihdr = PngIhdr(5, 3, 8, 3);
  const Bytes idat = PngChunk("IDAT", Deflate(Filtered(kPixels, 5, 1, 0)));
  const Bytes iend = PngChunk("IEND", {});
  const Bytes sig = PngSignature();
  Bytes shortIhdr = PngChunk("IHDR", Bytes(12, 1));
  Bytes longIhdr = PngChunk("IHDR", Bytes(14, 1));
  Bytes pastEnd = Concat({sig, ihdr, idat});
  // The IHDR chunk takes 4 + 4 + 13 + 4 = 25 bytes after the signature, so this is the third byte
  // of the IDAT length, and adding 1 to it makes the length 256 larger.
  pastEnd[8 + 25 + 2] += 1;  // IDAT length now runs past the end of the file
  // Stored (uncompressed) image data cut three bytes into row 0.
  const Bytes z = Deflate(Filtered(kPixels, 5, 1, 0), 0);
  // Ten bytes are the 2-byte zlib header, the 5-byte header of a stored block, and three bytes of
  // row 0: its filter byte and two pixels.
  const Bytes cut = PngChunk("IDAT", Bytes(z.begin(), z.begin() + 10));
  const Bytes rest = PngChunk("IDAT", Bytes(z.begin() + 10, z.end()));
  Bytes tallRows = Filtered(Bytes(5 * 4, 1), 5, 1, 0);  // four rows for a height of three

  const struct {
    const char* name;
    Bytes file;
    const char* message;
  } cases[] = {
      {"bad signature", Concat({{137, 80, 78, 71, 13, 10, 26, 11}, ihdr, idat, iend}), "Invalid PNG Image"},
      {"IHDR shorter than 13", Concat({sig, shortIhdr, idat, iend}), "Invalid PNG Image"},
      {"IHDR longer than 13", Concat({sig, longIhdr, idat, iend}), "Invalid PNG Image"},
      {"IDAT before IHDR", Concat({sig, idat, ihdr, iend}), "Invalid PNG Image"},
      {"chunk past end of file", pastEnd, "Invalid PNG Image"},
      {"no IEND", Concat({sig, ihdr, idat}), "Invalid PNG Image"},
      {"IEND with data", Concat({sig, ihdr, idat, PngChunk("IEND", {0})}), "Invalid PNG Image"},
      {"PLTE above 768", Concat({sig, ihdr, PngChunk("PLTE", Bytes(771, 0)), idat, iend}), "Invalid PNG Image"},
      {"row cut, then not IDAT", Concat({sig, ihdr, cut, PngChunk("tEXt", {}), rest, iend}), "Invalid PNG Image"},
      {"more rows than the height", Concat({sig, ihdr, PngChunk("IDAT", Deflate(tallRows)), iend}),
       "Invalid PNG Image"},
      {"greyscale", Concat({sig, PngIhdr(5, 3, 8, 0), idat, iend}), "Unsupported PNG Image"},
      {"4-bit indexed", Concat({sig, PngIhdr(5, 3, 4, 3), idat, iend}), "Unsupported PNG Image"},
      {"16-bit truecolour", Concat({sig, PngIhdr(5, 3, 16, 2), idat, iend}), "Unsupported PNG Image"},
      {"interlaced", Concat({sig, PngIhdr(5, 3, 8, 3, 1), idat, iend}), "Unsupported PNG Image"},
      {"huge size", Concat({sig, PngIhdr(100000, 100000, 8, 3), iend}), "Invalid PNG Image"},
      {"bad zlib data", Concat({sig, ihdr, PngChunk("IDAT", {0x78, 0x9c, 0xff, 0xff}), iend}), "Zlib Error"},
      {"zlib stream asking for a preset dictionary",
       Concat({sig, ihdr, PngChunk("IDAT", {0x78, 0xbb, 0, 0, 0, 1, 0x63, 0, 0}), iend}), "Zlib Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bitmap for each case, so nothing left by a failed load reaches the next one.
    NimbraBitmap b;
    EXPECT_EQ(ErrorOf([&] { TNimbraPng::Load(b, c.file); }), c.message);
  }
  // The same cut row continued by the next IDAT is fine.
  EXPECT_EQ(Load(Concat({sig, ihdr, cut, rest, iend})).Pixels, kPixels);
}

}  // namespace
}  // namespace qav::test
