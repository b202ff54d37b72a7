// Writes indexed pictures with the graphics library's XYZ and PNG encoders.
#include "demo/rtp/ImageFile.h"

#include <fstream>
#include <stdexcept>

#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraXyz.h"

namespace qav::demo {

// The picture is encoded wholly in memory before the path is opened, so anything thrown up to then
// leaves an existing file untouched.
void WriteIndexedImage(int width, int height, const std::array<uint8_t, 768>& palette,
                       const std::vector<uint8_t>& pixels, const std::string& path) {
  NimbraBitmap bitmap;
  bitmap.Resize(width, height, 8, "picture too large");
  for (size_t i = 0; i < 256; ++i) bitmap.Palette[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  bitmap.Pixels = pixels;
  // Case matters and something must stand before the suffix: "a.xyz" is XYZ, "a.XYZ" and a bare
  // ".xyz" are PNG.
  bool xyz = path.size() > 4 && path.substr(path.size() - 4) == ".xyz";
  std::vector<uint8_t> file = xyz ? TNimbraXyz::Save(bitmap) : TNimbraPng::Save(bitmap);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Stream errors stick, so this one test covers a failed open too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace qav::demo
