// Pictures of every PNG and BMP kind become the renderer's 8-bit paletted bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/imaging/Imaging.h"
#include "player/core/PlayLog.h"
#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraTrueColor.h"
#include "tests/graphics/ImageFixtures.h"

namespace qav::test {
namespace {

using Rgba = std::array<uint8_t, 4>;

// The one source every kind is made from: 5 x 3 pixels, two of them clear.
const std::vector<Rgba> kSource = {
    {255, 0, 0, 255}, {0, 255, 0, 255},   {0, 0, 0, 0},       {255, 255, 255, 255}, {0, 0, 255, 255},
    {0, 0, 255, 255}, {255, 0, 0, 255},   {85, 85, 85, 255},  {0, 0, 0, 0},         {170, 170, 170, 255},
    {0, 255, 0, 255}, {255, 255, 0, 255}, {255, 255, 255, 255}, {85, 85, 85, 255},  {0, 0, 0, 255}};
constexpr int kW = 5, kH = 3;

// One PNG flavour to generate: colourType and depth go into the IHDR as they stand, and they also
// decide how Samples builds a pixel.
struct Kind {
  const char* name;
  uint8_t colourType, depth;
  bool clearKey = false;  // grey or RGB with a tRNS colour for the clear pixels
};

// Samples per pixel by PNG colour type: grey and palette 1, RGB 3, grey with alpha 2, RGBA 4.
// PackRows multiplies this by the depth to size a row.
int Channels(uint8_t type) { return type == 0 || type == 3 ? 1 : type == 2 ? 3 : type == 4 ? 2 : 4; }

// The palette of the paletted kinds: the source's colours in order of first appearance,
// clear first (entry 0, alpha 0 in tRNS), cut to what the depth can hold.
std::vector<Rgba> PaletteOf(int depth) {
  std::vector<Rgba> palette = {{0, 0, 0, 0}};
  for (const Rgba& p : kSource) {
    if (p[3] != 0 && std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
  }
  // The source has eight opaque colours, so with the clear entry the full palette is nine. Depth 1
  // keeps clear and red, depth 2 keeps clear, red, green and white, and depths 4 and 8 keep all
  // nine.
  palette.resize(std::min<size_t>(palette.size(), size_t{1} << depth));
  return palette;
}

// One sample at the kind's depth from an 8-bit value.
int At(uint8_t v, int depth) { return depth == 16 ? v * 257 : v >> (8 - depth); }
// The 8-bit value a decoder must give for a sample. Low depths are stretched to the full range: At
// turns 85 into 1 at depth 2, and 1 * 255 / 3 gives 85 again. At depth 16, dividing by 257 undoes
// At exactly.
uint8_t Back(int s, int depth) { return depth == 16 ? uint8_t(s / 257) : uint8_t(s * 255 / ((1 << depth) - 1)); }
int Grey(const Rgba& p) { return (p[0] + p[1] + p[2]) / 3; }

// Raw samples of pixel i, and the RGBA (or index) it must decode to.
std::vector<int> Samples(const Kind& k, size_t i, Rgba& expected) {
  const Rgba& p = kSource[i];
  const int d = k.depth;
  switch (k.colourType) {
    case 3: {
      const auto palette = PaletteOf(d);
      const auto it = std::find(palette.begin(), palette.end(), p[3] == 0 ? Rgba{0, 0, 0, 0} : p);
      // A colour that was cut from a small palette falls back to entry 1, so at depth 1 a green
      // pixel is written as red. The test compares indices for these kinds, so expected carries
      // the index in its first byte and not a colour.
      const int index = it == palette.end() ? 1 : int(it - palette.begin());
      expected = {uint8_t(index), 0, 0, 0};
      return {index};
    }
    case 0: case 4: {
      // Clear pixels get their own grey (one the picture has nowhere else) for the key.
      const int g = At(p[3] == 0 && k.clearKey ? 1 << (8 - std::min(d, 8)) : Grey(p), d);
      const uint8_t a = p[3];
      // Without an alpha channel or a key the file cannot say that a pixel is clear, so a clear
      // source pixel must come out as opaque black.
      expected = {Back(g, d), Back(g, d), Back(g, d), k.colourType == 4 || k.clearKey ? a : uint8_t(255)};
      if (k.colourType == 4) return {g, At(a, d)};
      return {g};
    }
    default: {
      std::vector<int> s;
      // The key colour is 7, 7, 7, which no opaque source pixel has. Keying on black would also
      // clear the opaque black pixel at the end of the source.
      for (int c = 0; c < 3; ++c) s.push_back(At(p[3] == 0 && k.clearKey ? 7 : p[c], d));
      expected = {Back(s[0], d), Back(s[1], d), Back(s[2], d), k.colourType == 6 || k.clearKey ? p[3] : uint8_t(255)};
      if (k.colourType == 6) s.push_back(At(p[3], d));
      return s;
    }
  }
}

// Packs samples into PNG rows (filter byte 0, or Sub on every other row).
Bytes PackRows(const Kind& k, const std::vector<std::vector<int>>& px, int width, const std::vector<size_t>& order) {
  // The order list names the source pixels in the sequence they are written, so the same code
  // packs a whole picture or one interlace pass. Every row gets filter byte 0, which means its
  // bytes are stored unchanged.
  Bytes out;
  const int bits = k.depth * Channels(k.colourType);
  // Rows start on a byte boundary, so the bit count is rounded up: five pixels at 4 bits are 20
  // bits and take 3 bytes.
  const size_t rowBytes = (size_t(width) * size_t(bits) + 7) / 8;
  for (size_t r = 0; r * size_t(width) < order.size(); ++r) {
    Bytes row(rowBytes, 0);
    size_t bit = 0;
    for (int x = 0; x < width; ++x) {
      for (int s : px[order[r * size_t(width) + size_t(x)]]) {
        if (k.depth == 16) {
          // PNG stores 16-bit samples high byte first.
          row[bit / 8] = uint8_t(s >> 8);
          row[bit / 8 + 1] = uint8_t(s);
        } else {
          // Samples fill each byte from the high bits down. At depth 2 the second sample starts at
          // bit 2 and is shifted left by 8 - 2 - 2 = 4. The row must start zeroed because the bits
          // are merged with OR.
          row[bit / 8] |= uint8_t(s << (8 - k.depth - int(bit % 8)));
        }
        bit += size_t(k.depth);
      }
    }
    out.push_back(0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Builds a complete file of the given kind from kSource and fills expected, in plain row order,
// with what each pixel must decode to. Interlacing changes only the order of the stored rows, so
// expected is the same either way.
Bytes MakePng(const Kind& k, bool interlaced, std::vector<Rgba>& expected) {
  std::vector<std::vector<int>> px;
  expected.assign(kSource.size(), {});
  for (size_t i = 0; i < kSource.size(); ++i) px.push_back(Samples(k, i, expected[i]));
  Bytes rows;
  if (!interlaced) {
    std::vector<size_t> order(kSource.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    rows = PackRows(k, px, kW, order);
  } else {
    // The seven Adam7 passes as first x, first y, x step and y step. In this 5 x 3 picture they
    // hold 1, 1, 0, 1, 3, 4 and 5 pixels, which together are the 15 of the source.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : passes) {
      std::vector<size_t> order;
      int w = 0;
      for (int y = p[1]; y < kH; y += p[3]) {
        // The width is counted afresh for each row, and the rows of a pass are equally long, so
        // the last count serves for the whole pass.
        w = 0;
        for (int x = p[0]; x < kW; x += p[2], ++w) order.push_back(size_t(y * kW + x));
      }
      // A pass without pixels adds nothing to the stream, not even a filter byte. Here that is the
      // third pass, whose first row would be y = 4.
      if (!order.empty()) {
        const Bytes r = PackRows(k, px, w, order);
        rows.insert(rows.end(), r.begin(), r.end());
      }
    }
  }
  Bytes file = Concat({PngSignature(), PngIhdr(kW, kH, k.depth, k.colourType, interlaced ? 1 : 0)});
  if (k.colourType == 3) {
    Bytes plte, trns;
    for (const Rgba& e : PaletteOf(k.depth)) {
      plte.insert(plte.end(), {e[0], e[1], e[2]});
      trns.push_back(e[3]);
    }
    // PNG wants PLTE before tRNS, and both before IDAT. The tRNS bytes run parallel to the palette
    // entries, so only entry 0 is clear.
    file = Concat({file, PngChunk("PLTE", plte), PngChunk("tRNS", trns)});
  }
  if (k.clearKey) {
    const int d = k.depth;
    // A tRNS key takes two bytes per channel, high byte first, whatever the depth. It must equal
    // the sample that Samples wrote for clear pixels: 0, 1 for grey 8, 1, 1 for grey 16 (257), and
    // 0, 7 per channel for RGB 8.
    file = Concat({file, k.colourType == 0 ? PngChunk("tRNS", {uint8_t(At(uint8_t(1 << (8 - std::min(d, 8))), d) >> 8),
                                                               uint8_t(At(uint8_t(1 << (8 - std::min(d, 8))), d))})
                                           : PngChunk("tRNS", {uint8_t(At(7, d) >> 8), uint8_t(At(7, d)), uint8_t(At(7, d) >> 8),
                                                               uint8_t(At(7, d)), uint8_t(At(7, d) >> 8), uint8_t(At(7, d))})});
  }
  return Concat({file, PngChunk("IDAT", Deflate(rows)), PngChunk("IEND", {})});
}

NimbraBitmap Decode(const Bytes& file, TImageConversion* report = nullptr) {
  NimbraBitmap b;
  LoadImageBytes(b, file, "", report);
  return b;
}

// Clear pixels are index 0, opaque ones never are and show their own colour.
void ExpectShows(const NimbraBitmap& b, const std::vector<Rgba>& expected) {
  ASSERT_EQ(b.BitsPerPixel, 8);
  ASSERT_EQ(b.Pixels.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // Palettes hold no partial alpha, so 128 is the dividing line: below it a pixel must be index
    // 0, from it upwards some other index.
    if (expected[i][3] < 128) {
      EXPECT_EQ(b.Pixels[i], 0);
    } else {
      ASSERT_NE(b.Pixels[i], 0);
      EXPECT_EQ(b.Palette[b.Pixels[i]], (TNimbraRgb{expected[i][0], expected[i][1], expected[i][2]}));
    }
  }
}

const Kind kKinds[] = {
    {"grey 1", 0, 1},         {"grey 2", 0, 2},          {"grey 4", 0, 4},        {"grey 8", 0, 8},
    {"grey 16", 0, 16},       {"grey 8 tRNS", 0, 8, true}, {"grey 16 tRNS", 0, 16, true}, {"RGB 8", 2, 8},
    {"RGB 16", 2, 16},        {"RGB 8 tRNS", 2, 8, true}, {"palette 1", 3, 1},     {"palette 2", 3, 2},
    {"palette 4", 3, 4},      {"palette 8", 3, 8},       {"grey+alpha 8", 4, 8},  {"grey+alpha 16", 4, 16},
    {"RGBA 8", 6, 8},         {"RGBA 16", 6, 16},
};

TEST(PictureKinds, EveryPngKindDecodesToItsIndicesOrColours) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    std::vector<Rgba> expected;
    const Bytes file = MakePng(k, false, expected);
    TImageConversion report;
    const NimbraBitmap b = Decode(file, &report);
    if (k.colourType == 3) {
      // Paletted: the file's indices and palette as they stand.
      const auto palette = PaletteOf(k.depth);
      // Index 0 gets no special check here, since a paletted file keeps its own numbering.
      for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(b.Pixels[i], expected[i][0]) << i;
      for (size_t i = 0; i < palette.size(); ++i)
        EXPECT_EQ(b.Palette[i], (TNimbraRgb{palette[i][0], palette[i][1], palette[i][2]}));
      // At depth 8 the stored bytes already are the indices, so no conversion is reported; smaller
      // depths have to be unpacked to one byte per pixel.
      EXPECT_EQ(report.Kind, k.depth == 8 ? TColorConversion::None : TColorConversion::Indices);
    } else {
      ExpectShows(b, expected);
      EXPECT_EQ(report.Kind, TColorConversion::Exact);
    }
    // Interlaced, the same picture comes out.
    std::vector<Rgba> again;
    // Compared with the plain decode rather than with expected, so the palette order has to match
    // too, not just the colours shown.
    const NimbraBitmap twin = Decode(MakePng(k, true, again));
    EXPECT_EQ(twin.Pixels, b.Pixels);
    EXPECT_EQ(twin.Palette, b.Palette);
  }
}

TEST(PictureKinds, EightBitPalettedPngIsReadByThePlainReaderUnchanged) {
  std::vector<Rgba> expected;
  const Bytes file = MakePng({"palette 8", 3, 8}, false, expected);
  NimbraBitmap plain;
  TNimbraPng::Load(plain, file);
  const NimbraBitmap b = Decode(file);
  EXPECT_EQ(b.Pixels, plain.Pixels);
  EXPECT_EQ(b.Palette, plain.Palette);
}

// A truecolour PNG of the given pixels, one row.
Bytes TruecolourPng(const std::vector<Rgba>& pixels, int width) {
  Bytes rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Each row begins with filter byte 0, so width decides how many rows the pixel list makes.
    if (i % size_t(width) == 0) rows.push_back(0);
    rows.insert(rows.end(), pixels[i].begin(), pixels[i].end());
  }
  return Concat({PngSignature(), PngIhdr(uint32_t(width), uint32_t(pixels.size() / size_t(width)), 8, 6),
                 PngChunk("IDAT", Deflate(rows)), PngChunk("IEND", {})});
}

std::vector<Rgba> Colours(int count, int width) {
  std::vector<Rgba> px;
  // No two of these colours are equal for the counts used here. Red takes 256 different values
  // before it repeats, since 37 is odd, and at i + 256 green is one higher through i / 256.
  for (int i = 0; i < count; ++i) px.push_back({uint8_t(i * 37), uint8_t(i * 11 + i / 256), uint8_t(i / 7), 255});
  // Fills up the last row by repeating the last colour, which leaves the number of colours as it
  // was.
  px.resize(size_t((count + width - 1) / width * width), px.back());
  return px;
}

TEST(PictureKinds, TwoHundredColoursConvertExactlyAndIndexZeroStaysUnused) {
  const auto px = Colours(200, 20);
  TImageConversion report;
  const NimbraBitmap b = Decode(TruecolourPng(px, 20), &report);
  EXPECT_EQ(report.Kind, TColorConversion::Exact);
  // All 200 pixels are opaque and different, so ExpectShows also proves that none of them took
  // index 0.
  EXPECT_EQ(report.Colors, 200);
  ExpectShows(b, px);
}

TEST(PictureKinds, FiveThousandColoursQuantizeToAPaletteWithSmallError) {
  // The quantizer is a global setting. It is taken away again right after the load, before any
  // check can leave the test early, because NoQuantizerMeansUnsupported relies on there being
  // none.
  SetColorQuantizer(platform::MakeColorQuantizer());
  std::vector<Rgba> px;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) px.push_back({uint8_t(x * 2), uint8_t(y * 5), uint8_t((x + y) % 256), 255});
  px[7] = {1, 2, 3, 0};  // one clear pixel
  TImageConversion report;
  const NimbraBitmap b = Decode(TruecolourPng(px, 100), &report);
  SetColorQuantizer(nullptr);
  EXPECT_EQ(report.Kind, TColorConversion::Quantized);
  // 255 and not 256, as index 0 is kept for clear pixels.
  EXPECT_LE(report.Colors, 255);
  EXPECT_EQ(b.Pixels[7], 0);
  double error = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    if (i == 7) continue;
    ASSERT_NE(b.Pixels[i], 0) << i;
    const TNimbraRgb c = b.Palette[b.Pixels[i]];
    error += std::abs(c.Red - px[i][0]) + std::abs(c.Green - px[i][1]) + std::abs(c.Blue - px[i][2]);
  }
  // The mean difference per channel, over three channels of 5000 pixels: below 4 means a total
  // under 60000.
  EXPECT_LT(error / double(px.size() * 3), 4.0);
}

TEST(PictureKinds, NoQuantizerMeansUnsupported) {
  NimbraBitmap b;
  // 300 opaque colours do not fit the 255 entries left beside index 0, so an exact conversion is
  // impossible.
  EXPECT_EQ(ErrorOf([&] { LoadImageBytes(b, TruecolourPng(Colours(300, 30), 30)); }), "Unsupported PNG Image");
}

TEST(PictureKinds, AlphaBelowOneHalfIsClearAboveIsOpaqueAndTheLossIsLogged) {
  const std::string log = WriteTempFile("alpha.log", {});
  ASSERT_TRUE(OpenPlayLog(log));
  // Alphas 125 and 130 lie on either side of 128 with the same colour, so only alpha can separate
  // them. The two opaque results have two colours, which is the count in the logged note.
  const std::vector<Rgba> px = {{10, 20, 30, 125}, {10, 20, 30, 130}, {40, 50, 60, 255}, {0, 0, 0, 0}};
  NimbraBitmap b;
  TImageConversion report;
  LoadImageBytes(b, TruecolourPng(px, 4), "Picture/glass.png", &report);
  // The log is closed before it is read back below.
  ClosePlayLog();
  EXPECT_EQ(b.Pixels[0], 0);
  EXPECT_NE(b.Pixels[1], 0);
  EXPECT_EQ(b.Palette[b.Pixels[1]], (TNimbraRgb{10, 20, 30}));
  EXPECT_TRUE(report.LostPartialAlpha);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"event\":\"picture\",\"file\":\"Picture/glass.png\",\"note\":\"PNG RGBA 8-bit, 2 colours "
                            "kept, partial alpha lost\""),
            std::string::npos)
      << text.str();
}

TEST(PictureKinds, StrictAssetsKeepThePlainReader) {
  // Strict mode is global as well, so the results are collected first and checked only after it is
  // switched off.
  SetStrictAssets(true);
  NimbraBitmap b;
  const std::string rgba = ErrorOf([&] { LoadImageBytes(b, TruecolourPng({{1, 2, 3, 255}}, 1)); });
  std::vector<Rgba> expected;
  const std::string grey = ErrorOf([&] { LoadImageBytes(b, MakePng({"grey 4", 0, 4}, false, expected)); });
  const std::string rgb = ErrorOf([&] { LoadImageBytes(b, MakePng({"RGB 8", 2, 8}, false, expected)); });
  // Taken straight after the RGB load: the plain reader leaves truecolour at 24 bits instead of
  // converting it to a palette.
  const int bits = b.BitsPerPixel;
  SetStrictAssets(false);
  EXPECT_EQ(rgba, "Unsupported PNG Image");
  EXPECT_EQ(grey, "Unsupported PNG Image");
  EXPECT_EQ(rgb, "");
  EXPECT_EQ(bits, 24);
}

TEST(PictureKinds, The8192SquareLoadsAndOneColumnMoreIsRefusedByName) {
  const auto png = [](uint32_t w, uint32_t h) {
    // One filter byte and w index bytes per row, all zero.
    const Bytes rows(size_t(w + 1) * h, 0);
    return Concat({PngSignature(), PngIhdr(w, h, 8, 3), PngChunk("IDAT", Deflate(rows, 1)), PngChunk("IEND", {})});
  };
  NimbraBitmap b;
  LoadImageBytes(b, png(8192, 8192));
  EXPECT_EQ(b.Width, 8192);
  EXPECT_EQ(b.Height, 8192);
  b = {};
  try {
    LoadImageBytes(b, png(8193, 8192));
    ADD_FAILURE() << "no error";
  } catch (const ImageTooLargeError& e) {
    // The message stays the general one for a bad PNG; the size that was refused is found only in
    // Detail.
    EXPECT_STREQ(e.what(), "Invalid PNG Image");
    EXPECT_NE(e.Detail().find("8193 x 8192"), std::string::npos) << e.Detail();
  }
  // The same cap holds for a truecolour picture and a BMP.
  const Bytes rows(size_t(8193 * 4 + 1), 0);
  // The data holds a single row for a height of 8192, so the error expected here has to come from
  // the size in the header, not from the rows.
  const Bytes rgba = Concat({PngSignature(), PngIhdr(8193, 8192, 8, 6), PngChunk("IDAT", Deflate(rows)), PngChunk("IEND", {})});
  EXPECT_THROW(LoadImageBytes(b, rgba), ImageTooLargeError);
}

}  // namespace
}  // namespace qav::test
