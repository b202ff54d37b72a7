// The PNG reader for every colour type and depth the format allows, interlaced or not.
#pragma once
#include <cstdint>
#include <span>

#include "player/graphics/NimbraPicture.h"

namespace qav {

// True when the file's header says 8-bit paletted, not interlaced: the kind the renderer
// keeps as it stands (TNimbraPng::Load reads it). False too when there is no such header.
bool IsPlainPalettedPng(std::span<const uint8_t> file);

// Decodes any PNG: palette 1/2/4/8 bits give indices (with tRNS as alpha per entry);
// grey 1/2/4/8/16, grey+alpha, RGB and RGBA 8/16 give RGBA (tRNS as a clear colour,
// 16-bit samples rounded to 8). Adam7 interlacing is undone. Throws
// InvalidGraphicError("Invalid PNG Image" / "Unsupported PNG Image"), ImageTooLargeError,
// Error("Zlib Error") or StreamReadError, as TNimbraPng::Load does.
TDecodedPicture DecodePngPicture(std::span<const uint8_t> file);

}  // namespace qav
