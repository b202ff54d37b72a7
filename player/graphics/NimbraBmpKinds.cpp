// BMP reader for every common kind: headers, palettes, rows, bit fields and RLE runs.
#include "player/graphics/NimbraBmpKinds.h"

#include <bit>
#include <cstring>

#include "player/graphics/NimbraBitmap.h"

namespace qav {
namespace {

// Decodes BMP files of several depths into either palette indices or RGBA bytes. One header reader
// serves both the quick check of the kind and the full decoder, so the two agree on which headers
// are readable. The decoder then rejects unsupported pairs of depth and compression, checks the
// size before allocating, and reads masks, palette and pixels in turn. Run-length data goes to its
// own routine; other pixels are unpacked one at a time.
constexpr const char* kInvalid = "Invalid BMP Image";
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

[[noreturn]] void Invalid() { throw InvalidGraphicError(kInvalid); }
[[noreturn]] void Unsupported() { throw InvalidGraphicError("Unsupported BMP Image"); }

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The defaults stand for what a 12-byte header lacks: no compression and a colour count of 0,
// meaning the full palette for the depth. After ReadHeader the height is not negative, and the
// stored row order survives only in bottomUp.
struct Header {
  int64_t width = 0, height = 0;
  uint32_t headerSize = 0, bitCount = 0, compression = kRgb, colours = 0, entrySize = 4;
  bool bottomUp = true;
};

// Reads the file and info headers; false when they are not there or not sane.
bool ReadHeader(std::span<const uint8_t> file, Header& h) {
  if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') return false;
  h.headerSize = Le32(&file[14]);
  if ((h.headerSize != 12 && h.headerSize < 40) || h.headerSize > file.size() - 14) return false;
  const uint8_t* p = &file[14];
  if (h.headerSize == 12) {
    h.width = Le16(p + 4);
    h.height = static_cast<int16_t>(Le16(p + 6));
    h.bitCount = Le16(p + 10);
    h.entrySize = 3;
  } else {
    h.width = static_cast<int32_t>(Le32(p + 4));
    h.height = static_cast<int32_t>(Le32(p + 8));
    h.bitCount = Le16(p + 14);
    h.compression = Le32(p + 16);
    h.colours = Le32(p + 32);
  }
  // The sign must be read before the next line removes it.
  h.bottomUp = h.height > 0;
  if (h.height < 0) h.height = -h.height;
  return h.width >= 0 && h.width <= 0x7FFFFFFF && h.height <= 0x7FFFFFFF;
}

// Runs of RLE8 (4 bits: false) or RLE4 (true) into indices; the pixels not reached stay 0.
void DecodeRle(TDecodedPicture& pic, std::span<const uint8_t> data, bool bottomUp, bool fourBit) {
  const int64_t width = pic.Width, height = pic.Height;
  int64_t x = 0, y = 0;
  size_t i = 0;
  // Checking every pixel here covers runs and literals at both depths. A run that passes the right
  // edge is an error; it does not wrap to the next row.
  auto put = [&](uint8_t index) {
    if (y >= height || x >= width) Invalid();
    const int64_t row = bottomUp ? height - 1 - y : y;
    pic.Pixels[static_cast<size_t>(row * width + x)] = index;
    ++x;
  };
  while (i + 1 < data.size()) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {  // a run: one index, or two alternating ones
      // In 4-bit data the high half comes first: a count of 5 with value 0x12 writes 1, 2, 1, 2,
      // 1.
      for (int k = 0; k < count; ++k) put(fourBit ? ((k & 1) ? value & 15 : value >> 4) : value);
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return;
    } else if (value == 2) {  // move right and down
      if (i + 1 >= data.size()) Invalid();
      x += data[i];
      y += data[i + 1];
      i += 2;
      if (x > width || y > height || (y == height && x > 0)) Invalid();
    } else {  // literal indices, padded to an even byte count
      const size_t n = value;
      // Five 4-bit literals fill 3 bytes, the last half unused, and a padding byte brings the step
      // to 4.
      const size_t bytes = fourBit ? (n + 1) / 2 : n;
      if (bytes > data.size() - i) Invalid();
      for (size_t k = 0; k < n; ++k) put(fourBit ? ((k & 1) ? data[i + k / 2] & 15 : data[i + k / 2] >> 4) : data[i + k]);
      i += bytes + (bytes & 1);
    }
  }
}

// The value of `pixel` under a bit-field mask, scaled to 8 bits.
uint8_t Field(uint32_t pixel, uint32_t mask) {
  // A zero mask has no lowest set bit: the shift would be 32, which is undefined for a 32-bit
  // value.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  // The largest value the mask can hold maps to 255. With mask 0x7C00 the shift is 10 and the
  // maximum 31, so 31 gives 255 and 16 gives 131.
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

// Looks at the header alone, so a true answer does not promise that the palette and pixels are
// complete.
bool IsPlainPalettedBmp(std::span<const uint8_t> file) {
  Header h;
  return ReadHeader(file, h) && h.bitCount == 8 && (h.compression == kRgb || h.compression == kRle8);
}

TDecodedPicture DecodeBmpPicture(std::span<const uint8_t> file) {
  Header h;
  if (!ReadHeader(file, h)) Invalid();
  const uint32_t bits = h.bitCount;
  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  if (!paletted && bits != 24 && bits != 32) Unsupported();
  // Each special compression is tied to one depth: RLE8 to 8 bits, RLE4 to 4 and bit fields to 32.
  // Any other value must mean uncompressed.
  if (h.compression == kRle8 ? bits != 8 : h.compression == kRle4 ? bits != 4
      : h.compression == kBitFields ? bits != 32 : h.compression != kRgb)
    Unsupported();
  CheckImageSize(static_cast<uint64_t>(h.width), static_cast<uint64_t>(h.height), kInvalid);

  TDecodedPicture pic;
  pic.Width = static_cast<int>(h.width);
  pic.Height = static_cast<int>(h.height);
  pic.Paletted = paletted;
  pic.Alpha.fill(255);
  pic.Kind = (paletted ? "palette " : "RGB ") + std::to_string(bits) + "-bit" +
             (h.compression == kRle8 || h.compression == kRle4 ? " RLE" : "");

  const size_t paletteAt = 14 + size_t{h.headerSize};
  uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  if (h.compression == kBitFields) {
    // The masks follow a 40-byte header, or sit inside a longer one (alpha from 56 bytes).
    const size_t at = 14 + 40;
    // The three colour masks end at byte 66. For a 40-byte header that lies beyond the part
    // already checked, hence this test.
    if (file.size() < at + 12) Invalid();
    for (int k = 0; k < 3; ++k) masks[k] = Le32(&file[at + 4 * static_cast<size_t>(k)]);
    // A header of 56 bytes ends at byte 70, just where the alpha mask ends, so the header check
    // already covers this read.
    if (h.headerSize >= 56) masks[3] = Le32(&file[at + 12]);
  }
  if (paletted) {
    // A count of 0 means every index the depth can express: 2, 16 or 256 colours.
    uint32_t colours = h.colours == 0 ? (1u << bits) : h.colours;
    if (colours > 256) Invalid();
    if (uint64_t{colours} * h.entrySize > file.size() - paletteAt) Invalid();
    for (uint32_t c = 0; c < colours; ++c) {
      const uint8_t* e = &file[paletteAt + c * h.entrySize];
      pic.Palette[c] = {e[2], e[1], e[0]};
    }
  }

  const uint32_t pixelOffset = Le32(&file[10]);
  if (pixelOffset > file.size()) Invalid();
  const std::span<const uint8_t> data = file.subspan(pixelOffset);
  const uint64_t width = static_cast<uint64_t>(h.width), height = static_cast<uint64_t>(h.height);
  pic.Pixels.assign(static_cast<size_t>(width * height * (paletted ? 1 : 4)), 0);
  if (h.compression == kRle8 || h.compression == kRle4) {
    DecodeRle(pic, data, h.bottomUp, h.compression == kRle4);
    return pic;
  }
  // Rounds the row's bits up to whole 32-bit units: 5 pixels of 4 bits are 20 bits, stored as 4
  // bytes.
  const uint64_t stride = ((width * bits + 31) / 32) * 4;
  if (stride * height > data.size()) Invalid();
  for (uint64_t y = 0; y < height; ++y) {
    const uint8_t* src = data.data() + y * stride;
    const uint64_t row = h.bottomUp ? height - 1 - y : y;
    for (uint64_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(row * width + x);
      if (paletted) {
        const uint64_t bit = x * bits;
        // The leftmost pixel sits in the highest bits. At 1 bit, pixel 9 is in byte 1 and is
        // shifted down by 6; at 4 bits, pixel 1 is the low half of byte 0 with no shift.
        pic.Pixels[at] = static_cast<uint8_t>((src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1));
      } else if (bits == 24) {
        const uint8_t* s = src + 3 * x;
        uint8_t* d = &pic.Pixels[4 * at];
        d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255;
      } else {
        const uint32_t v = Le32(src + 4 * x);
        uint8_t* d = &pic.Pixels[4 * at];
        d[0] = Field(v, masks[0]), d[1] = Field(v, masks[1]), d[2] = Field(v, masks[2]);
        // Without an alpha mask the pixel is opaque, whatever its remaining bits hold.
        d[3] = masks[3] != 0 ? Field(v, masks[3]) : 255;
      }
    }
  }
  return pic;
}

}  // namespace qav
