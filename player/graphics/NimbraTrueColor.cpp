// Truecolour to paletted: exact colour tables for few colours, a quantizer for many.
#include "player/graphics/NimbraTrueColor.h"

#include <cstring>

namespace qav {
namespace {

std::shared_ptr<platform::ColorQuantizer>& Quantizer() {
  static std::shared_ptr<platform::ColorQuantizer> quantizer;
  return quantizer;
}
bool dithering = false;

constexpr uint8_t kOpaqueFrom = 128;  // alpha at or above one half is opaque

// Colours of up to 255 entries, found by an open-addressed table keyed by RGB + 1.
class ExactTable {
public:
  // The index (1..255) of a colour, adding it; 0 when a 256th colour would be needed.
  uint8_t IndexOf(uint32_t rgb) {
    const uint32_t key = rgb + 1;
    uint32_t slot = (key * 2654435761u) >> (32 - kBits);
    for (;;) {
      if (keys_[slot] == key) return values_[slot];
      if (keys_[slot] == 0) {
        if (count_ == 255) return 0;
        keys_[slot] = key;
        values_[slot] = static_cast<uint8_t>(++count_);
        colors_[count_] = rgb;
        return values_[slot];
      }
      slot = (slot + 1) & (kSlots - 1);
    }
  }
  int Count() const { return count_; }
  uint32_t Color(int index) const { return colors_[static_cast<size_t>(index)]; }

private:
  static constexpr int kBits = 10;
  static constexpr uint32_t kSlots = 1u << kBits;
  uint32_t keys_[kSlots] = {};
  uint8_t values_[kSlots] = {};
  uint32_t colors_[256] = {};
  int count_ = 0;
};

TNimbraRgb Rgb(uint32_t c) {
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

// Fills `bitmap` (already sized) exactly; false when the picture has more than 255 colours.
bool ConvertExactly(const TDecodedPicture& picture, NimbraBitmap& bitmap, TImageConversion& report) {
  ExactTable table;
  const uint8_t* p = picture.Pixels.data();
  uint8_t* out = bitmap.Pixels.data();
  const size_t count = bitmap.Pixels.size();
  uint32_t lastRgb = 0xFFFFFFFF;
  uint8_t lastIndex = 0;
  for (size_t i = 0; i < count; ++i, p += 4) {
    const uint8_t a = p[3];
    if (a != 0 && a != 255) report.LostPartialAlpha = true;
    if (a < kOpaqueFrom) {
      out[i] = 0;
      continue;
    }
    const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    if (rgb != lastRgb) {
      lastIndex = table.IndexOf(rgb);
      if (lastIndex == 0) return false;
      lastRgb = rgb;
    }
    out[i] = lastIndex;
  }
  bitmap.Palette.fill({});
  for (int i = 1; i <= table.Count(); ++i) bitmap.Palette[static_cast<size_t>(i)] = Rgb(table.Color(i));
  report.Colors = table.Count();
  return true;
}

void Quantize(const TDecodedPicture& picture, NimbraBitmap& bitmap, TImageConversion& report,
              const char* unsupported) {
  const std::shared_ptr<platform::ColorQuantizer> quantizer = Quantizer();
  if (!quantizer) throw InvalidGraphicError(unsupported);
  // Alpha is two-valued from here on, and clear pixels all alike.
  std::vector<uint8_t> rgba(picture.Pixels);
  bool anyClear = false;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i + 3] < kOpaqueFrom) {
      std::memset(&rgba[i], 0, 4);
      anyClear = true;
    } else {
      rgba[i + 3] = 255;
    }
  }
  platform::QuantizedPicture q;
  // Without clear pixels the quantizer may use 255 entries; with them one more, for clear.
  if (!quantizer->Quantize(rgba, picture.Width, picture.Height, anyClear ? 256 : 255, dithering, q) ||
      q.indices.size() != bitmap.Pixels.size() || q.palette.empty() || q.palette.size() > 256)
    throw InvalidGraphicError(unsupported);
  uint8_t map[256] = {};
  bitmap.Palette.fill({});
  int next = 1;
  for (size_t i = 0; i < q.palette.size(); ++i) {
    const auto& e = q.palette[i];
    if (e[3] < kOpaqueFrom || next > 255) continue;  // clear entries become index 0
    map[i] = static_cast<uint8_t>(next);
    bitmap.Palette[static_cast<size_t>(next)] = {e[0], e[1], e[2]};
    ++next;
  }
  for (size_t i = 0; i < q.indices.size(); ++i) {
    const uint8_t index = q.indices[i];
    // An opaque pixel never lands on 0, whatever the quantizer made of it.
    uint8_t mapped = index < q.palette.size() ? map[index] : 0;
    if (mapped == 0 && rgba[4 * i + 3] != 0) mapped = 1;
    bitmap.Pixels[i] = rgba[4 * i + 3] == 0 ? 0 : mapped;
  }
  report.Colors = next - 1;
}

}  // namespace

void SetColorQuantizer(std::shared_ptr<platform::ColorQuantizer> quantizer) { Quantizer() = std::move(quantizer); }
void SetQuantizeDithering(bool dither) { dithering = dither; }

std::string TImageConversion::Describe() const {
  std::string text = Source;
  const std::string colours = std::to_string(Colors) + (Colors == 1 ? " colour" : " colours");
  switch (Kind) {
    case TColorConversion::None: return "";
    case TColorConversion::Indices: text += ", indices kept"; break;
    case TColorConversion::Exact: text += ", " + colours + " kept"; break;
    case TColorConversion::Quantized: text += ", quantized to " + colours; break;
  }
  if (LostPartialAlpha) text += ", partial alpha lost";
  return text;
}

TImageConversion ConvertToPaletted(const TDecodedPicture& picture, NimbraBitmap& bitmap, const char* unsupported) {
  TImageConversion report;
  report.Source = picture.Kind;
  bitmap.Resize(picture.Width, picture.Height, 8, unsupported);
  const size_t pixels = bitmap.Pixels.size();
  if (picture.Paletted) {
    if (picture.Pixels.size() < pixels) throw InvalidGraphicError(unsupported);
    if (pixels != 0) std::memcpy(bitmap.Pixels.data(), picture.Pixels.data(), pixels);  // an empty picture has no buffer
    bitmap.Palette = picture.Palette;
    report.Kind = TColorConversion::Indices;
    for (const uint8_t a : picture.Alpha) report.LostPartialAlpha |= a != 0 && a != 255;
    return report;
  }
  if (picture.Pixels.size() < pixels * 4) throw InvalidGraphicError(unsupported);
  report.Kind = TColorConversion::Exact;
  if (ConvertExactly(picture, bitmap, report)) return report;
  report.Kind = TColorConversion::Quantized;
  Quantize(picture, bitmap, report, unsupported);
  return report;
}

}  // namespace qav
