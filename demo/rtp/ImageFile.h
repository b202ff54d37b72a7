// Writes indexed pictures to XYZ or PNG files for the asset generators.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qav::demo {

// Writes a width x height picture of palette indices with a 256-entry RGB palette
// (768 bytes); ".xyz" gives an XYZ file, anything else a PNG. Throws on failure.
void WriteIndexedImage(int width, int height, const std::array<uint8_t, 768>& palette,
                       const std::vector<uint8_t>& pixels, const std::string& path);

}  // namespace qav::demo
