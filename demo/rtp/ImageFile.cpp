// XYZ and PNG writing for the asset generators (8-bit indexed pictures, zlib default level).
#include "demo/rtp/ImageFile.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace qav::demo {
namespace {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib failed");
  out.resize(size);
  return out;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

void WriteIndexedImage(int width, int height, const std::array<uint8_t, 768>& palette,
                       const std::vector<uint8_t>& pixels, const std::string& path) {
  std::vector<uint8_t> file;
  bool xyz = path.size() > 4 && path.substr(path.size() - 4) == ".xyz";
  if (xyz) {
    file = {'X', 'Y', 'Z', '1', static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    std::vector<uint8_t> raw(palette.begin(), palette.end());
    raw.insert(raw.end(), pixels.begin(), pixels.end());
    std::vector<uint8_t> z = Deflate(raw);
    file.insert(file.end(), z.begin(), z.end());
  } else {
    file = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
    Chunk(file, "IHDR", ihdr);
    Chunk(file, "PLTE", std::vector<uint8_t>(palette.begin(), palette.end()));
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
      raw.push_back(0);
      auto row = pixels.begin() + static_cast<long>(y) * width;
      raw.insert(raw.end(), row, row + width);
    }
    Chunk(file, "IDAT", Deflate(raw));
    Chunk(file, "IEND", {});
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace qav::demo
