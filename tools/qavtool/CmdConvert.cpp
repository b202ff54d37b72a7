// qavtool convert IN OUT: re-encodes a picture as XYZ or PNG, chosen by OUT's extension.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/common/Files.h"
#include "platform/imaging/Imaging.h"
#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraTrueColor.h"
#include "player/graphics/NimbraXyz.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

// Loads a picture, encodes it in memory in the format named by the output's extension, and then
// writes the result. The extension is checked before the input is opened, and the output is
// written after encoding has succeeded, so a failure before that leaves an existing output file
// alone.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  const Command& self = *FindCommand("convert");
  if (args.size() != 2) return UsageError(self, err);
  std::string ext = std::filesystem::path(args[1]).extension().string();
  // Lower case lets "A.PNG" pass as .png. A file named just ".png" has no extension by the rules
  // of std::filesystem and is refused.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != ".xyz" && ext != ".png") {
    err << "qavtool convert: the output must end in .xyz or .png\n";
    return kExitUsage;
  }
  NimbraBitmap bitmap;
  // The quantizer is set before loading, so that it is in place for both the load and the save.
  SetColorQuantizer(platform::MakeColorQuantizer());
  try {
    LoadImageFile(bitmap, args[0]);
  } catch (const std::exception& e) {
    err << args[0] << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = ext == ".xyz" ? TNimbraXyz::Save(bitmap) : TNimbraPng::Save(bitmap);
  } catch (const std::exception& e) {
    err << args[1] << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
  std::string why;
  if (!platform::WriteFileAtomic(args[1], bytes, &why)) {
    err << args[1] << ": error: " << why << '\n';
    return kExitFailure;
  }
  out << args[1] << ": " << bitmap.Width << 'x' << bitmap.Height << ' ' << (ext == ".xyz" ? "XYZ" : "PNG") << '\n';
  return kExitOk;
}

const Registrar kConvert{{"convert", "IN OUT",
                          "re-encode a picture (XYZ, PNG or BMP) as XYZ or PNG, chosen by OUT's extension "
                          "(.xyz / .png)",
                          Run}};

}  // namespace
}  // namespace qav::tool
