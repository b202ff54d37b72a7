// Colour quantizer interface: reduces a truecolour picture to a palette of at most 256 entries.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qav::platform {

// A picture reduced to a palette: one index per pixel into `palette` (RGBA entries).
struct QuantizedPicture {
  std::vector<std::array<uint8_t, 4>> palette;
  std::vector<uint8_t> indices;
};

class ColorQuantizer {
public:
  virtual ~ColorQuantizer() = default;
  // Reduces `rgba` (width x height pixels, 4 bytes each, rows top down) to at most
  // `maxColors` (2..256) palette entries; `dither` spreads the error over neighbours.
  // False when the library refuses the picture.
  virtual bool Quantize(std::span<const uint8_t> rgba, int width, int height, int maxColors, bool dither,
                        QuantizedPicture& out) = 0;
};

}  // namespace qav::platform
