// The BMP reader for every common kind: 1, 4, 8, 24 and 32 bits, uncompressed, RLE4 and RLE8.
#pragma once
#include <cstdint>
#include <span>

#include "player/graphics/NimbraPicture.h"

namespace qav {

// True when the file is 8-bit paletted (uncompressed or RLE8): the kind LoadBmpImage reads
// as the renderer keeps it. False too when the header cannot be read.
bool IsPlainPalettedBmp(std::span<const uint8_t> file);

// Decodes any of those kinds: 1/4/8 bits give indices and palette, 24 and 32 bits give
// RGBA (32 bits: opaque, unless bit fields name an alpha mask). Rows stored bottom-up or
// top-down. Throws InvalidGraphicError("Invalid BMP Image" / "Unsupported BMP Image") or
// ImageTooLargeError.
TDecodedPicture DecodeBmpPicture(std::span<const uint8_t> file);

}  // namespace qav
