// Builders of small picture files for the decoder tests.
#pragma once
#include <cstdint>
#include <string>
#include <span>
#include <vector>

#include "player/graphics/NimbraBitmap.h"

namespace qav::test {

using Bytes = std::vector<uint8_t>;

// zlib stream of `raw`; level 0 stores the bytes (data starts at offset 7).
Bytes Deflate(const Bytes& raw, int level = -1);
// "XYZ1", width, height, then `packed` as it stands.
// Appends `bytes` to `out`. Out of line on purpose: GCC 12 at -O3 reports false overflows
// (-Warray-bounds, -Wstringop-overflow) for inserts it inlines into small vectors whose
// size it knows, so the fixtures build their bytes through this one call.
void Append(Bytes& out, std::span<const uint8_t> bytes);
Bytes XyzFile(int width, int height, const Bytes& packed);
// One PNG chunk with a correct CRC.
Bytes PngChunk(const std::string& type, const Bytes& data);
Bytes PngSignature();
Bytes PngIhdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace = 0);
// A whole PNG: signature, IHDR, optional PLTE, the zlib stream split into IDATs of
// `idatSize` bytes (0: one IDAT), IEND.
Bytes PngFile(uint32_t width, uint32_t height, uint8_t colourType, const Bytes& plte, const Bytes& filteredRows,
              size_t idatSize = 0);
Bytes Concat(std::initializer_list<Bytes> parts);

// An 8-bit bitmap with a recognisable palette (entry i = (i, 255 - i, i * 7)) and pixels.
NimbraBitmap MakeBitmap(int width, int height, const Bytes& pixels);

// Writes bytes to a fresh file under the test's temporary folder; returns its path.
std::string WriteTempFile(const std::string& name, const Bytes& bytes);

// Runs `f` and returns the message of the qav::Error it throws ("" when none).
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace qav::test
