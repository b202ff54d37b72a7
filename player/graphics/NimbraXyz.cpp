// XYZ reader and writer.
#include "player/graphics/NimbraXyz.h"

#include <zlib.h>

#include <cstring>
#include <unordered_map>

namespace qav {
namespace {

// Reads and writes a picture through one flat buffer, 768 palette bytes followed by the pixel
// indices, so a single zlib call serves each direction. Load takes the size from the header,
// inflates into the buffer and copies both parts out. Save sends its source through ConvertTo8Bit,
// fills the same layout and deflates it behind the header. No state is kept between calls, and
// failures leave as exceptions.
constexpr size_t kHeaderSize = 8;
constexpr size_t kPaletteBytes = 768;

}  // namespace

void TNimbraXyz::Load(NimbraBitmap& bitmap, std::span<const uint8_t> file) {
  if (file.size() < kHeaderSize) throw StreamReadError("Stream read error");
  if (std::memcmp(file.data(), "XYZ1", 4) != 0) throw InvalidGraphicError("Invalid XYZ Image");
  // Sizes are stored low byte first: the bytes 0x40 0x01 give 64 + 256 = 320.
  const int width = file[4] | (file[5] << 8);
  const int height = file[6] | (file[7] << 8);
  bitmap.Resize(width, height, 8, "Invalid XYZ Image");

  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw Error("Zlib Error");
  const size_t pixelBytes = bitmap.Pixels.size();
  std::vector<uint8_t> out(kPaletteBytes + pixelBytes, 0);
  std::span<const uint8_t> packed = file.subspan(kHeaderSize);
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // Input and output are both complete in memory, so one call with Z_FINISH is enough. The stream
  // is ended before the result is checked, so that the throw below leaks nothing.
  const int rc = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  // A buffer error here only means the stream was short (the rest stays 0) or the
  // buffer filled before the stream ended (the surplus is ignored); both are fine.
  if (rc < 0 && rc != Z_BUF_ERROR) throw Error("Zlib Error");

  for (size_t i = 0; i < 256; ++i) bitmap.Palette[i] = {out[3 * i], out[3 * i + 1], out[3 * i + 2]};
  // An empty bitmap may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (pixelBytes > 0) std::memcpy(bitmap.Pixels.data(), out.data() + kPaletteBytes, pixelBytes);
}

std::vector<uint8_t> TNimbraXyz::Save(const NimbraBitmap& source) {
  const NimbraBitmap bitmap = ConvertTo8Bit(source);
  // The header has only 16 bits for each size; a larger one would be cut off silently.
  if (bitmap.Width > 0xFFFF || bitmap.Height > 0xFFFF) throw InvalidGraphicError("Invalid XYZ Image");
  std::vector<uint8_t> raw(kPaletteBytes + bitmap.Pixels.size());
  for (size_t i = 0; i < 256; ++i) {
    raw[3 * i] = bitmap.Palette[i].Red;
    raw[3 * i + 1] = bitmap.Palette[i].Green;
    raw[3 * i + 2] = bitmap.Palette[i].Blue;
  }
  if (!bitmap.Pixels.empty()) std::memcpy(raw.data() + kPaletteBytes, bitmap.Pixels.data(), bitmap.Pixels.size());

  // compressBound is the worst case for the default settings, so the single deflate call below has
  // room to finish.
  std::vector<uint8_t> file(kHeaderSize + compressBound(static_cast<uLong>(raw.size())));
  std::memcpy(file.data(), "XYZ1", 4);
  file[4] = static_cast<uint8_t>(bitmap.Width);
  file[5] = static_cast<uint8_t>(bitmap.Width >> 8);
  file[6] = static_cast<uint8_t>(bitmap.Height);
  file[7] = static_cast<uint8_t>(bitmap.Height >> 8);
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw Error("Zlib Error");
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = file.data() + kHeaderSize;
  z.avail_out = static_cast<uInt>(file.size() - kHeaderSize);
  const int rc = deflate(&z, Z_FINISH);
  // The length must be read before deflateEnd; it later trims the unused worst-case space.
  const size_t written = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw Error("Zlib Error");
  file.resize(kHeaderSize + written);
  return file;
}

NimbraBitmap ConvertTo8Bit(const NimbraBitmap& bitmap) {
  if (bitmap.BitsPerPixel == 8) return bitmap;
  NimbraBitmap out;
  out.Resize(bitmap.Width, bitmap.Height, 8, "Invalid pixel format");
  std::unordered_map<uint32_t, uint8_t> index;
  int used = 0;
  for (int y = 0; y < bitmap.Height; ++y) {
    const uint8_t* src = bitmap.Row(y);
    uint8_t* dst = out.Row(y);
    for (int x = 0; x < bitmap.Width; ++x, src += 3) {
      // A pixel's three bytes are stored blue, green, red; the key keeps that order and the
      // palette entry below turns it round.
      const uint32_t key = src[0] | (src[1] << 8) | (src[2] << 16);
      auto it = index.find(key);
      if (it == index.end()) {
        // Tested before a new colour is added, so the index cast below only meets 0..255.
        if (used == 256) throw InvalidGraphicError("Too many colours for an 8-bit picture");
        out.Palette[used] = {src[2], src[1], src[0]};
        it = index.emplace(key, static_cast<uint8_t>(used++)).first;
      }
      dst[x] = it->second;
    }
  }
  return out;
}

}  // namespace qav
