// Sizing of decoded pictures, with the size limit every decoder shares.
#include "player/graphics/NimbraBitmap.h"

#include <algorithm>

namespace qav {
namespace {
uint64_t pixelLimit = kMaxImagePixels;
}  // namespace

uint64_t ImagePixelLimit() { return pixelLimit; }
void SetImagePixelLimit(uint64_t pixels) { pixelLimit = std::min(pixels, kMaxImagePixels); }

ImageTooLargeError::ImageTooLargeError(const char* message, uint64_t width, uint64_t height, uint64_t limit)
    : InvalidGraphicError(message),
      detail_(std::to_string(width) + " x " + std::to_string(height) + " pixels is more than the " +
              std::to_string(limit) + " a picture may have") {}

void CheckImageSize(uint64_t width, uint64_t height, const char* error) {
  const uint64_t pixels = width * height;  // both below 2^32: no overflow
  // Each side on its own is held to the limit too: a picture 0 rows high but billions of
  // pixels wide holds no pixels, yet its row length would not fit an int.
  if (width > pixelLimit || height > pixelLimit || pixels > pixelLimit)
    throw ImageTooLargeError(error, width, height, pixelLimit);
}

void NimbraBitmap::Resize(int width, int height, int bitsPerPixel, const char* error) {
  if (width < 0 || height < 0 || (bitsPerPixel != 8 && bitsPerPixel != 24)) throw InvalidGraphicError(error);
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  CheckImageSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height), error);
  Width = width;
  Height = height;
  BitsPerPixel = bitsPerPixel;
  Pixels.assign(static_cast<size_t>(pixels) * static_cast<size_t>(bitsPerPixel / 8), 0);
}

}  // namespace qav
