// Fuzz target: picture decoding by content, then loading and drawing the result, and
// re-encoding it: what decodes must survive a round trip through both writers.
#include <cstdint>
#include <cstdlib>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraPng.h"
#include "player/graphics/NimbraXyz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  // Small pictures are as good for finding faults and much faster to allocate.
  static const bool limited = (SetImagePixelLimit(1 << 18), true);
  (void)limited;
  NimbraBitmap bitmap;
  try {
    LoadImageBytes(bitmap, std::span<const uint8_t>(data, size));
  } catch (const Error&) {
    return 0;
  }
  if (static_cast<uint64_t>(bitmap.Width) * static_cast<uint64_t>(bitmap.Height) > 65536) return 0;

  NimbraBitmap again;
  LoadImageBytes(again, TNimbraPng::Save(bitmap));
  if (again.Pixels != bitmap.Pixels || again.BitsPerPixel != bitmap.BitsPerPixel) std::abort();
  if (bitmap.BitsPerPixel != 8) return 0;
  LoadImageBytes(again, TNimbraXyz::Save(bitmap));
  if (again.Pixels != bitmap.Pixels || again.Palette != bitmap.Palette) std::abort();

  TNimbraSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromBitmap(bitmap);
  sheet.Transparent = (size & 1) != 0;
  sheet.Opacity = data[size / 2];
  TNimbraBoard board(40, 30);
  const int x = static_cast<int8_t>(data[size - 1]), y = static_cast<int8_t>(data[size - 2]);
  board.Draw(x, y, sheet, sheet.BoundsRect());
  board.StretchDraw({x, y, x + 17, y + 9}, sheet, {1, 1, bitmap.Width - 1, bitmap.Height + 2});
  board.RotateDraw(20, 15, sheet, sheet.BoundsRect(), bitmap.Width / 2.0, bitmap.Height / 2.0, data[0], 0.75);
  board.WaveDraw(20, 15, sheet, sheet.BoundsRect(), bitmap.Width / 2.0, bitmap.Height / 2.0, x, 3, y, 1.5);
  return 0;
}
