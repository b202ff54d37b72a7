// Our own BMP reader: 8-bit pictures (uncompressed or RLE8) and 24-bit uncompressed ones,
// stored bottom-up or top-down.
#pragma once
#include <cstdint>
#include <span>

#include "player/graphics/NimbraBitmap.h"

namespace qav {

// Decodes a BMP file. Throws InvalidGraphicError("Invalid BMP Image") for damaged files
// and InvalidGraphicError("Unsupported BMP Image") for depths and compressions not read.
void LoadBmpImage(NimbraBitmap& bitmap, std::span<const uint8_t> file);

}  // namespace qav
