// qavtool image FILE...: decodes pictures and prints their size, or names their error.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/imaging/Imaging.h"
#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraTrueColor.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

namespace fs = std::filesystem;

bool IsPictureName(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".xyz" || ext == ".png" || ext == ".bmp";
}

// One line per picture: "PATH: FORMAT WIDTHxHEIGHT BITS-bit", followed by the conversion
// the picture needed when it was not 8-bit paletted ("(from RGBA 8-bit, 200 colours kept)"),
// or "PATH: error: MESSAGE" (with the size for pictures above the limit).
bool Describe(const std::string& path, std::ostream& out) {
  try {
    const std::vector<uint8_t> bytes = ReadImageFileBytes(path);
    NimbraBitmap bitmap;
    TImageConversion conversion;
    LoadImageBytes(bitmap, bytes, "", &conversion);
    out << path << ": " << ImageFormatName(DetectImageFormat(bytes)) << ' ' << bitmap.Width << 'x' << bitmap.Height
        << ' ' << bitmap.BitsPerPixel << "-bit";
    if (conversion.Kind != TColorConversion::None) out << " (from " << conversion.Describe() << ')';
    out << '\n';
    return true;
  } catch (const ImageTooLargeError& e) {
    out << path << ": error: " << e.what() << " (" << e.Detail() << ")\n";
    return false;
  } catch (const std::exception& e) {
    out << path << ": error: " << e.what() << '\n';
    return false;
  }
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(*FindCommand("image"), err);
  SetColorQuantizer(platform::MakeColorQuantizer());
  return DescribeFilesAndFolders(
      args, "image", [](const std::string& path) { return IsPictureName(path); },
      [&out](const std::string& path) { return Describe(path, out); }, err);
}

const Registrar kImage{{"image", "FILE|FOLDER...",
                        "decode XYZ, PNG and BMP pictures (folders: every .xyz/.png/.bmp below them) "
                        "and print format and size, or the error; exit 1 when any fails",
                        Run}};

}  // namespace
}  // namespace qav::tool
