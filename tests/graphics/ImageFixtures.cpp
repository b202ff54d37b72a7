// Builders of small picture files for the decoder tests.
#include "tests/graphics/ImageFixtures.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace qav::test {

Bytes Deflate(const Bytes& raw, int level) {
  // compressBound gives the worst-case length for the buffer. compress2 reads size as the capacity
  // and replaces it with the length written, which is why out is cut to size afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
  out.resize(size);
  return out;
}

[[gnu::noinline]] void Append(Bytes& out, std::span<const uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Both sizes are stored as 16 bits, low byte first: width 320 (0x140) becomes 64, 1.
Bytes XyzFile(int width, int height, const Bytes& packed) {
  Bytes f;
  Append(f, Bytes{'X', 'Y', 'Z', '1', uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8)});
  Append(f, packed);
  return f;
}

// PNG stores its numbers high byte first, so 13 is written as 0, 0, 0, 13.
static void Be32(Bytes& out, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  Append(out, b);
}

Bytes PngChunk(const std::string& type, const Bytes& data) {
  Bytes c;
  Be32(c, static_cast<uint32_t>(data.size()));
  Append(c, std::span(reinterpret_cast<const uint8_t*>(type.data()), type.size()));
  Append(c, data);
  // The CRC covers type and data but not the length, hence the start at offset 4.
  Be32(c, static_cast<uint32_t>(crc32(0, c.data() + 4, static_cast<uInt>(c.size() - 4))));
  return c;
}

Bytes PngSignature() { return {137, 80, 78, 71, 13, 10, 26, 10}; }

Bytes PngIhdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace) {
  Bytes d;
  Be32(d, width);
  Be32(d, height);
  Append(d, Bytes{depth, colourType, 0, 0, interlace});
  return PngChunk("IHDR", d);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) Append(out, p);
  return out;
}

// The rows go in as given, so the caller must already have put the filter byte in front of each
// one. The depth is fixed at 8 bits.
Bytes PngFile(uint32_t width, uint32_t height, uint8_t colourType, const Bytes& plte, const Bytes& filteredRows,
              size_t idatSize) {
  Bytes f = Concat({PngSignature(), PngIhdr(width, height, 8, colourType)});
  if (!plte.empty()) f = Concat({f, PngChunk("PLTE", plte)});
  const Bytes z = Deflate(filteredRows);
  // A 25-byte stream with idatSize 10 gives chunks of 10, 10 and 5 bytes. A zlib stream is never
  // empty, so step cannot be 0.
  const size_t step = idatSize == 0 ? z.size() : idatSize;
  for (size_t i = 0; i < z.size(); i += step)
    f = Concat({f, PngChunk("IDAT", Bytes(z.begin() + long(i), z.begin() + long(std::min(z.size(), i + step))))});
  return Concat({f, PngChunk("IEND", {})});
}

NimbraBitmap MakeBitmap(int width, int height, const Bytes& pixels) {
  NimbraBitmap b;
  b.Resize(width, height, 8, "bad test bitmap");
  // The third value wraps at 256: entry 40 is (40, 215, 24), since 280 - 256 = 24.
  for (int i = 0; i < 256; ++i) b.Palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  // The copy has no bound of its own, so pixels must not be longer than the storage Resize made.
  std::copy(pixels.begin(), pixels.end(), b.Pixels.begin());
  return b;
}

std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
  // The random name is chosen once per process, so files of one run share a folder and separate
  // runs stay apart. Reusing a file name within a run overwrites the file.
  static const std::string folder = "qav_graphics_test_" + std::to_string(std::random_device{}());
  const auto dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  return path.string();
}

}  // namespace qav::test
