// Picture loading by content.
#include "player/graphics/NimbraImage.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "player/core/PlayLog.h"
#include "player/graphics/NimbraBmp.h"
#include "player/graphics/NimbraBmpKinds.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraPngKinds.h"
#include "player/graphics/NimbraTrueColor.h"
#include "player/graphics/NimbraXyz.h"

namespace qav {

// Turns the bytes of a picture file into a NimbraBitmap, picking the decoder from the leading
// bytes. LoadImageFile reads the whole file and passes it to LoadImageBytes, which either lets a
// loader fill the bitmap itself or decodes to a TDecodedPicture and has ConvertToPaletted build
// the bitmap. PNG and BMP take the first route when they are plain paletted or assets are strict.
// Input shorter than four bytes counts as BMP.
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

void LoadImageBytes(NimbraBitmap& bitmap, std::span<const uint8_t> bytes, const std::string& name,
                    TImageConversion* conversion) {
  // Stays at its defaults when a loader fills the bitmap itself, so an empty Source below means
  // that nothing was converted and no format prefix is added.
  TImageConversion report;
  const bool strict = StrictAssets();
  switch (DetectImageFormat(bytes)) {
    case ImageFormat::Xyz: TNimbraXyz::Load(bitmap, bytes); break;
    case ImageFormat::Png:
      if (strict || IsPlainPalettedPng(bytes)) TNimbraPng::Load(bitmap, bytes);
      else report = ConvertToPaletted(DecodePngPicture(bytes), bitmap, "Unsupported PNG Image");
      if (!report.Source.empty()) report.Source = "PNG " + report.Source;
      break;
    case ImageFormat::Bmp:
      if (strict || IsPlainPalettedBmp(bytes)) LoadBmpImage(bitmap, bytes);
      else report = ConvertToPaletted(DecodeBmpPicture(bytes), bitmap, "Unsupported BMP Image");
      if (!report.Source.empty()) report.Source = "BMP " + report.Source;
      break;
  }
  if (bitmap.IsEmpty()) throw InvalidGraphicError("Bitmap is empty");
  if (report.Kind == TColorConversion::Quantized || report.LostPartialAlpha) {
    if (name.empty()) LogEvent("picture", {{"note", report.Describe()}});
    else LogEvent("picture", {{"file", name}, {"note", report.Describe()}});
  }
  // Reached only on success; when a decoder throws, the caller's report is left as it was.
  if (conversion != nullptr) *conversion = report;
}

std::vector<uint8_t> ReadImageFileBytes(const std::string& path) {
  std::error_code ec;
  std::ifstream in;
  // A directory is never opened, so it ends in the "Cannot open" error below. Passing ec keeps the
  // test from throwing on a bad path.
  if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) throw FileOpenError("Cannot open file \"" + path + "\"");
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FileOpenError("Cannot read file \"" + path + "\"");
  return bytes;
}

void LoadImageFile(NimbraBitmap& bitmap, const std::string& path, TImageConversion* conversion) {
  LoadImageBytes(bitmap, ReadImageFileBytes(path), path, conversion);
}

}  // namespace qav
