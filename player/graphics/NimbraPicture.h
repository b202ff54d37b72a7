// A picture as its decoder gives it, before it becomes a paletted bitmap, and how it became one.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/graphics/NimbraTypes.h"

namespace qav {

// Either palette indices (one byte per pixel, `Palette` with `Alpha` from the file's
// transparency) or truecolour (red, green, blue, alpha per pixel). Rows top down.
struct TDecodedPicture {
  int Width = 0;
  int Height = 0;
  bool Paletted = false;
  std::string Kind;  // what the file holds, e.g. "RGBA 8-bit", "palette 4-bit"
  std::array<TNimbraRgb, 256> Palette{};
  std::array<uint8_t, 256> Alpha{};  // 255 where the file gives none
  std::vector<uint8_t> Pixels;
};

// What turning a picture into the renderer's 8-bit paletted form took.
enum class TColorConversion {
  None,       // the file was 8-bit paletted as the renderer keeps it
  Indices,    // paletted at another depth: indices kept
  Exact,      // at most 255 opaque colours: every colour kept
  Quantized,  // more colours: reduced to a palette
};

struct TImageConversion {
  std::string Source;  // "PNG RGBA 8-bit", ... (empty for None)
  TColorConversion Kind = TColorConversion::None;
  int Colors = 0;                // palette entries used by opaque pixels (Exact, Quantized)
  bool LostPartialAlpha = false;  // some pixels were neither fully opaque nor fully clear
  std::string Describe() const;   // "" for None, else e.g. "RGBA 8-bit, 200 colours kept"
};

}  // namespace qav
