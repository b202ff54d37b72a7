// Colour quantization on libimagequant.
#include <libimagequant.h>

#include <cstring>

#include "platform/imaging/Imaging.h"

namespace qav::platform {
namespace {

class LiqQuantizer final : public ColorQuantizer {
public:
  bool Quantize(std::span<const uint8_t> rgba, int width, int height, int maxColors, bool dither,
                QuantizedPicture& out) override {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || rgba.size() < pixels * 4 || maxColors < 2 || maxColors > 256) return false;
    liq_attr* attr = liq_attr_create();
    if (attr == nullptr) return false;
    liq_set_max_colors(attr, maxColors);
    liq_set_speed(attr, 10);  // pictures load while the game runs: speed before the last bit of quality
    // The screen keeps 5 or 6 bits a channel: the two lowest never show, and ignoring them
    // makes the colour histogram far smaller.
    liq_set_min_posterization(attr, 2);
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), width, height, 0);
    liq_result* result = nullptr;
    bool ok = image != nullptr && liq_image_quantize(image, attr, &result) == LIQ_OK;
    if (ok) {
      liq_set_dithering_level(result, dither ? 1.0f : 0.0f);
      out.indices.assign(pixels, 0);
      ok = liq_write_remapped_image(result, image, out.indices.data(), out.indices.size()) == LIQ_OK;
    }
    if (ok) {
      const liq_palette* palette = liq_get_palette(result);
      out.palette.resize(palette->count);
      for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color c = palette->entries[i];
        out.palette[i] = {c.r, c.g, c.b, c.a};
      }
    }
    if (result != nullptr) liq_result_destroy(result);
    if (image != nullptr) liq_image_destroy(image);
    liq_attr_destroy(attr);
    return ok;
  }
};

}  // namespace

std::unique_ptr<ColorQuantizer> MakeColorQuantizer() { return std::make_unique<LiqQuantizer>(); }

}  // namespace qav::platform
