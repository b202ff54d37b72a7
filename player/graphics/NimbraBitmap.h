// The decoded picture every image reader produces, and the errors of the image code.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/graphics/NimbraTypes.h"
#include "platform/Errors.h"

namespace qav {

// A picture file that is not a valid picture of its kind ("Invalid XYZ Image", ...).
class InvalidGraphicError : public Error {
public:
  using Error::Error;
};

// A file that cannot be opened, or a stream that ends before a fixed-size read.
class FileOpenError : public Error {
public:
  using Error::Error;
};
class StreamReadError : public Error {
public:
  using Error::Error;
};

// A picture whose header gives a size above the limit in force. The message is the
// decoder's own ("Invalid PNG Image", ...); Detail() names the size and the limit.
class ImageTooLargeError : public InvalidGraphicError {
public:
  ImageTooLargeError(const char* message, uint64_t width, uint64_t height, uint64_t limit);
  const std::string& Detail() const { return detail_; }

private:
  std::string detail_;
};

// Largest picture any decoder accepts, in pixels (8192 x 8192); larger sizes in a
// header are refused before anything is allocated.
inline constexpr uint64_t kMaxImagePixels = 8192ull * 8192;
// The limit in force (kMaxImagePixels unless lowered, e.g. by a fuzzer that wants fast runs).
uint64_t ImagePixelLimit();
void SetImagePixelLimit(uint64_t pixels);
// Throws ImageTooLargeError(error, ...) when a width x height picture (each side below
// 2^32) is above the limit in force.
void CheckImageSize(uint64_t width, uint64_t height, const char* error);

// A decoded picture: 8 bits per pixel (palette indices) or 24 bits per pixel
// (blue, green, red per pixel, from truecolour PNG). Rows run top to bottom
// with no padding: row y starts at Pixels[y * Stride()].
struct NimbraBitmap {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 8;
  std::array<TNimbraRgb, 256> Palette{};
  std::vector<uint8_t> Pixels;

  int Stride() const { return Width * (BitsPerPixel / 8); }
  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  uint8_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Stride()); }
  const uint8_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Stride()); }

  // Makes the bitmap width x height at the given depth with zero pixels; the palette
  // is kept. Throws InvalidGraphicError(error) when the size is negative, and
  // ImageTooLargeError(error, ...) when it is above the limit.
  void Resize(int width, int height, int bitsPerPixel, const char* error);
};

}  // namespace qav
