// A small PNG reader (8-bit indexed and 8-bit truecolour, not interlaced) and writer.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "player/graphics/NimbraBitmap.h"

namespace qav {

struct TNimbraPng {
  // Decodes a PNG file: colour type 3 gives an 8-bit bitmap, colour type 2 a 24-bit one.
  // Throws InvalidGraphicError("Invalid PNG Image" / "Unsupported PNG Image"),
  // Error("Zlib Error") or StreamReadError.
  static void Load(NimbraBitmap& bitmap, std::span<const uint8_t> file);
  // Encodes 8-bit bitmaps as indexed PNG with a full 256-entry palette, 24-bit ones
  // as truecolour; every row uses filter 0.
  static std::vector<uint8_t> Save(const NimbraBitmap& bitmap);
};

}  // namespace qav
