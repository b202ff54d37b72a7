// Picture loading by content: XYZ, PNG or BMP, chosen by the first bytes of the file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/graphics/NimbraBitmap.h"

namespace qav {

enum class ImageFormat { Xyz, Png, Bmp };

// The format the first four bytes select (the file name plays no part):
// 137 'P' 'N' 'G' -> PNG, "XYZ1" -> XYZ, anything else -> BMP.
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);
const char* ImageFormatName(ImageFormat format);

// Decodes a picture held in memory; throws InvalidGraphicError("Bitmap is empty")
// when the result has no pixels, or the decoder's own error.
void LoadImageBytes(NimbraBitmap& bitmap, std::span<const uint8_t> bytes);

// Reads and decodes a picture file; FileOpenError when it cannot be read.
void LoadImageFile(NimbraBitmap& bitmap, const std::string& path);

// Reads a whole file; throws FileOpenError when it cannot be opened or read.
std::vector<uint8_t> ReadImageFileBytes(const std::string& path);

}  // namespace qav
