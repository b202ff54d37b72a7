// BMP reader.
#include "player/graphics/NimbraBmp.h"

#include <cstring>

namespace qav {
namespace {

// Decodes a BMP file held in memory into a bitmap of palette indices or blue-green-red bytes. The
// header is checked first, then the bitmap is sized, the palette read and the pixels copied row by
// row or unpacked from runs. That order matters: the later steps rely on the header fitting the
// file and on the bitmap's final size. Any failure throws, and once sizing is done it leaves the
// bitmap already changed.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;

[[noreturn]] void Invalid() { throw InvalidGraphicError("Invalid BMP Image"); }
[[noreturn]] void Unsupported() { throw InvalidGraphicError("Unsupported BMP Image"); }

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Row y of the file's order (0 = first stored row) in the bitmap.
uint8_t* StoredRow(NimbraBitmap& bitmap, int y, bool bottomUp) {
  // With 4 rows stored bottom-up, stored row 0 is bitmap row 3.
  return bitmap.Row(bottomUp ? bitmap.Height - 1 - y : y);
}

// Unpacks byte pairs while tracking the position in stored rows. Data that runs out without an end
// marker is accepted, and pixels not reached keep the 0 that Resize gave them.
void DecodeRle8(NimbraBitmap& bitmap, std::span<const uint8_t> data, bool bottomUp) {
  const int width = bitmap.Width, height = bitmap.Height;
  int x = 0, y = 0;
  size_t i = 0;
  while (i + 1 < data.size()) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {  // a run of one index
      if (y >= height || x + count > width) Invalid();
      std::memset(StoredRow(bitmap, y, bottomUp) + x, value, count);
      x += count;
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
      // The position may rest just past a row or at the start of the row below the last, since an
      // end marker can follow. Writing there is refused by the checks on runs and literals.
      if (x > width || y > height || (y == height && x > 0)) Invalid();
    } else {  // literal indices, padded to an even count
      const size_t n = value;
      if (y >= height || x + static_cast<int>(n) > width || n > data.size() - i) Invalid();
      std::memcpy(StoredRow(bitmap, y, bottomUp) + x, &data[i], n);
      x += static_cast<int>(n);
      // Three literals take 3 bytes plus 1 of padding, so the position moves by 4.
      i += n + (n & 1);
    }
  }
}

}  // namespace

void LoadBmpImage(NimbraBitmap& bitmap, std::span<const uint8_t> file) {
  // 18 bytes reach to the end of the header size field, the last one read before the header's
  // length is checked.
  if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') Invalid();
  const uint32_t pixelOffset = Le32(&file[10]);
  const uint32_t headerSize = Le32(&file[14]);
  if (headerSize != 12 && headerSize < 40) Invalid();
  if (headerSize > file.size() - 14) Invalid();
  const uint8_t* h = &file[14];
  int64_t width, height;
  uint32_t bitCount, compression = kRgb, colours = 0, entrySize = 4;
  if (headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte palette entries
    width = Le16(h + 4);
    height = static_cast<int16_t>(Le16(h + 6));
    bitCount = Le16(h + 10);
    entrySize = 3;
  } else {
    width = static_cast<int32_t>(Le32(h + 4));
    height = static_cast<int32_t>(Le32(h + 8));
    bitCount = Le16(h + 14);
    compression = Le32(h + 16);
    colours = Le32(h + 32);
  }
  const bool bottomUp = height > 0;
  // The 64-bit height can hold the negated lowest 32-bit value, which the next check then rejects.
  if (height < 0) height = -height;
  if (width < 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) Invalid();

  if (bitCount == 8) {
    if (compression != kRgb && compression != kRle8) Unsupported();
    if (colours == 0) colours = 256;
    if (colours > 256) Invalid();
  } else if (bitCount == 24) {
    if (compression != kRgb) Unsupported();
    colours = 0;
  } else {
    Unsupported();
  }
  bitmap.Resize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bitCount), "Invalid BMP Image");

  const size_t paletteAt = 14 + size_t{headerSize};
  if (colours * entrySize > file.size() - paletteAt) Invalid();
  // Resize keeps the old palette, so entries beyond the file's own must be cleared here.
  bitmap.Palette.fill({});
  for (uint32_t c = 0; c < colours; ++c) {
    const uint8_t* e = &file[paletteAt + c * entrySize];
    bitmap.Palette[c] = {e[2], e[1], e[0]};
  }

  if (pixelOffset > file.size()) Invalid();
  const std::span<const uint8_t> data = file.subspan(pixelOffset);
  if (compression == kRle8) {
    DecodeRle8(bitmap, data, bottomUp);
    return;
  }
  const uint64_t rowBytes = static_cast<uint64_t>(bitmap.Stride());
  // Stored rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes, stored as 12.
  const uint64_t stride = (rowBytes + 3) & ~uint64_t{3};
  if (stride * static_cast<uint64_t>(bitmap.Height) > data.size()) Invalid();
  for (int y = 0; y < bitmap.Height && rowBytes > 0; ++y)
    std::memcpy(StoredRow(bitmap, y, bottomUp), data.data() + y * stride, rowBytes);
  // Stored order is blue, green, red: the same order our 24-bit bitmaps keep.
}

}  // namespace qav
