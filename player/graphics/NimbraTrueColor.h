// Turns a decoded picture of any kind into the renderer's 8-bit paletted bitmap.
#pragma once
#include <memory>

#include "platform/ColorQuantizer.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPicture.h"

namespace qav {

// The quantizer used for pictures of more than 255 colours (none: such pictures are
// refused with `unsupported` as their error). Set once at start by the program.
void SetColorQuantizer(std::shared_ptr<platform::ColorQuantizer> quantizer);
// Error diffusion when quantizing (off unless set).
void SetQuantizeDithering(bool dither);

// Paletted pictures keep their indices and palette. Truecolour ones: alpha below 128 is
// transparent (index 0, black), the rest opaque; up to 255 opaque colours take indices
// 1.. in order of first appearance, exactly; more are quantized to 255 entries from 1.
// Index 0 is never given to an opaque pixel. Throws InvalidGraphicError(unsupported)
// when quantizing is needed and impossible.
TImageConversion ConvertToPaletted(const TDecodedPicture& picture, NimbraBitmap& bitmap, const char* unsupported);

}  // namespace qav
