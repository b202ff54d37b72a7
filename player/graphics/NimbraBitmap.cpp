// Sizing of decoded pictures, with the size limit every decoder shares.
#include "player/graphics/NimbraBitmap.h"

#include <algorithm>

namespace qav {
namespace {
uint64_t pixelLimit = kMaxImagePixels;
}  // namespace

uint64_t ImagePixelLimit() { return pixelLimit; }
void SetImagePixelLimit(uint64_t pixels) { pixelLimit = std::min(pixels, kMaxImagePixels); }

void NimbraBitmap::Resize(int width, int height, int bitsPerPixel, const char* error) {
  if (width < 0 || height < 0 || (bitsPerPixel != 8 && bitsPerPixel != 24)) throw InvalidGraphicError(error);
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (pixels > pixelLimit) throw InvalidGraphicError(error);
  // Each side on its own is held to the limit too: a picture 0 rows high but billions of
  // pixels wide holds no pixels, yet its row length would not fit an int.
  if (static_cast<uint64_t>(width) > pixelLimit || static_cast<uint64_t>(height) > pixelLimit)
    throw InvalidGraphicError(error);
  Width = width;
  Height = height;
  BitsPerPixel = bitsPerPixel;
  Pixels.assign(static_cast<size_t>(pixels) * static_cast<size_t>(bitsPerPixel / 8), 0);
}

}  // namespace qav
