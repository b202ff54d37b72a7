// The XYZ picture format: "XYZ1", 16-bit width and height, then one zlib stream
// holding a 768-byte RGB palette and the rows of palette indices.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "player/graphics/NimbraBitmap.h"

namespace qav {

struct TNimbraXyz {
  // Decodes an XYZ file into an 8-bit bitmap. A stream that ends early leaves the
  // missing pixels 0; data after the end of the picture is ignored.
  // Throws InvalidGraphicError("Invalid XYZ Image"), Error("Zlib Error") or StreamReadError.
  static void Load(NimbraBitmap& bitmap, std::span<const uint8_t> file);
  // Encodes an 8-bit bitmap (24-bit bitmaps are reduced to 8 bits first, see ConvertTo8Bit).
  static std::vector<uint8_t> Save(const NimbraBitmap& bitmap);
};

// Returns an 8-bit copy of a bitmap: 8-bit bitmaps unchanged; 24-bit bitmaps with at
// most 256 distinct colours get an exact palette in order of first appearance.
// Throws InvalidGraphicError when a 24-bit picture has more than 256 colours.
NimbraBitmap ConvertTo8Bit(const NimbraBitmap& bitmap);

}  // namespace qav
