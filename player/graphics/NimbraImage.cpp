// Picture loading by content.
#include "player/graphics/NimbraImage.h"

#include <cstring>

#include "platform/common/Files.h"
#include "player/graphics/NimbraBmp.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraXyz.h"

namespace qav {

ImageFormat DetectImageFormat(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 4) {
    if (bytes[0] == 137 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return ImageFormat::Png;
    if (std::memcmp(bytes.data(), "XYZ1", 4) == 0) return ImageFormat::Xyz;
  }
  return ImageFormat::Bmp;
}

const char* ImageFormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Xyz: return "XYZ";
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Bmp: return "BMP";
  }
  return "?";
}

void LoadImageBytes(NimbraBitmap& bitmap, std::span<const uint8_t> bytes) {
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Xyz: TNimbraXyz::Load(bitmap, bytes); break;
    case ImageFormat::Png: TNimbraPng::Load(bitmap, bytes); break;
    case ImageFormat::Bmp: LoadBmpImage(bitmap, bytes); break;
  }
  if (bitmap.IsEmpty()) throw InvalidGraphicError("Bitmap is empty");
}

std::vector<uint8_t> ReadImageFileBytes(const std::string& path) {
  std::string error;
  auto bytes = platform::ReadWholeFile(path, platform::FileKind::Picture, &error);
  if (!bytes) throw FileOpenError(error);
  return std::move(*bytes);
}

void LoadImageFile(NimbraBitmap& bitmap, const std::string& path) {
  LoadImageBytes(bitmap, ReadImageFileBytes(path));
}

}  // namespace qav
