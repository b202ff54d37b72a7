// Picture loading by content: XYZ, PNG or BMP, chosen by the first bytes of the file.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPicture.h"

namespace qav {

enum class ImageFormat { Xyz, Png, Bmp };

// The format the first four bytes select (the file name plays no part):
// 137 'P' 'N' 'G' -> PNG, "XYZ1" -> XYZ, anything else -> BMP.
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);
const char* ImageFormatName(ImageFormat format);

// Decodes a picture held in memory into an 8-bit paletted bitmap. PNG and BMP files of
// other kinds (other depths, grey, truecolour, alpha, interlaced, RLE4) are converted
// (see ConvertToPaletted), unless assets are strict: then only the 8-bit paletted kinds
// are read as such, truecolour stays 24-bit and the rest is "Unsupported PNG Image" /
// "Unsupported BMP Image". A picture that needed quantizing or lost partial alpha is
// noted in the play log under `name`. `conversion` (when given) receives what was done.
// Throws InvalidGraphicError("Bitmap is empty") when the result has no pixels, or the
// decoder's own error.
void LoadImageBytes(NimbraBitmap& bitmap, std::span<const uint8_t> bytes, const std::string& name = "",
                    TImageConversion* conversion = nullptr);

// Reads and decodes a picture file; FileOpenError when it cannot be read.
void LoadImageFile(NimbraBitmap& bitmap, const std::string& path, TImageConversion* conversion = nullptr);

// Reads a whole file; throws FileOpenError when it cannot be opened or read.
std::vector<uint8_t> ReadImageFileBytes(const std::string& path);

}  // namespace qav
