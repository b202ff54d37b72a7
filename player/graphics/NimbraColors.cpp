// The sheet's colour table: tone, saturation, flash and brightness folded into 256 colours,
// and the hue rotation of the palette.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "player/graphics/NimbraSheet.h"

namespace qav {
namespace {

// Turns a sheet's 8-bit palette into the 256 packed 5-6-5 colours it is drawn with. RebuildColors
// first looks for a stored table made from the same settings and palette, and only on a miss runs
// ComputeColors, which passes each entry through the helpers and hands the result to Assign. The
// helpers work in 5-6-5 units, red and blue 0..31 and green 0..63, and truncate at each division,
// so their order affects the result. RotateHue rewrites the palette itself and then rebuilds.
struct Channels {
  int r, g, b;
};

// Combined percent of the two controls, limited to 0..200.
int Combine(int own, int screen) { return std::clamp(own + screen - 100, 0, 200); }

// 100 leaves the value alone, less scales it towards 0 and more moves it towards full: value 10 of
// 31 gives 5 at 50 percent and 10 + 50 * 21 / 100 = 20 at 150.
int Tone(int value, int percent, int full) {
  if (percent > 100) return value + (percent - 100) * (full - value) / 100;
  if (percent < 100) return percent * value / 100;
  return value;
}

void ApplySaturation(Channels& c, int sat) {
  if (sat < 100) {
    // Green has twice the range of the others, so its 3 weighs like 6 and the weights add up to
    // 10; e is a grey in 0..31, doubled again for green.
    const int e = (3 * c.r + 3 * c.g + c.b) / 10;
    c.r = (e * (100 - sat) + sat * c.r) / 100;
    c.g = (2 * e * (100 - sat) + sat * c.g) / 100;
    c.b = (e * (100 - sat) + sat * c.b) / 100;
  } else if (sat > 100) {
    const int g = (3 * c.r + 3 * c.g + c.b) / 10, h = 200 - sat, l = sat - 100;
    // Blends the colour with one pushed three times as far from grey. At sat 150, red 20 over grey
    // 10 gives (50 * 20 + 50 * 40) / 100 = 30; stronger cases leave the range, hence the clamps.
    c.r = std::clamp((h * c.r + l * (3 * c.r - 2 * g)) / 100, 0, 31);
    c.g = std::clamp((h * c.g + l * (3 * c.g - 4 * g)) / 100, 0, 63);
    c.b = std::clamp((h * c.b + l * (3 * c.b - 2 * g)) / 100, 0, 31);
  }
}

// Flash values outside their range are clamped (level 0..32, colours 0..31), so a
// channel can never leave its bit field.
void ApplyFlash(Channels& c, const TNimbraColorControl& control) {
  const int level = std::clamp(control.FlashLevel, 0, 32);
  if (level <= 0) return;
  const int fr = std::clamp(control.FlashRed, 0, 31);
  const int fg = std::clamp(control.FlashGreen, 0, 31);
  const int fb = std::clamp(control.FlashBlue, 0, 31);
  c.r = (level * fr + (32 - level) * c.r) / 32;
  // The flash green is given in 0..31 and doubled to the 6-bit scale; level 32 replaces the colour
  // entirely.
  c.g = (level * 2 * fg + (32 - level) * c.g) / 32;
  c.b = (level * fb + (32 - level) * c.b) / 32;
}

void ApplyBrightness(Channels& c, int b) {
  b = std::clamp(b, 0, 200);
  if (b < 100) {
    c.r = b * c.r / 100;
    c.g = b * c.g / 100;
    c.b = b * c.b / 100;
  } else if (b > 100) {
    c.r += (b - 100) * (31 - c.r) / 100;
    c.g += (b - 100) * (63 - c.g) / 100;
    c.b += (b - 100) * (31 - c.b) / 100;
  }
}

}  // namespace

void TNimbraSheet::RebuildColors() {
  const TNimbraColorControl& a = ColorControl;
  const TNimbraColorControl& b = ScreenColorControl;
  // The lookup key: a setting that ComputeColors starts to use must be added here too, or a table
  // made with its old value would be reused.
  const std::array<int, 17> settings{a.Red, a.Green, a.Blue, a.Saturation, a.FlashRed, a.FlashGreen,
                                     a.FlashBlue, a.FlashLevel, b.Red, b.Green, b.Blue, b.Saturation,
                                     b.FlashRed, b.FlashGreen, b.FlashBlue, b.FlashLevel, Brightness};
  for (size_t i = 0; i < colorTables_.size(); ++i) {
    const ColorTable& t = colorTables_[i];
    if (t.settings != settings || t.palette != Palette) continue;
    Colors = t.colors;
    // Moves the hit to the front, keeping the tables in order of last use. Colors is taken first
    // because the rotation can put another table where t refers.
    std::rotate(colorTables_.begin(), colorTables_.begin() + static_cast<ptrdiff_t>(i),
                colorTables_.begin() + static_cast<ptrdiff_t>(i) + 1);
    return;
  }
  ComputeColors();
  if (colorTables_.size() < kColorTables) colorTables_.emplace_back();
  // The last slot, either just added or the least recently used, comes to the front and is
  // overwritten.
  std::rotate(colorTables_.begin(), colorTables_.end() - 1, colorTables_.end());
  colorTables_.front() = ColorTable{settings, Palette, Colors};
}

void TNimbraColorTable::Assign(const std::array<uint16_t, 256>& colors) {
  static std::atomic<uint64_t> lastId{0};
  if (colors == colors_) return;
  colors_ = colors;
  // Equal colours keep their id; changed ones get a new number from a counter shared by all
  // tables, atomic so that threads never draw the same one.
  id_ = lastId.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TNimbraSheet::ComputeColors() {
  const TNimbraColorControl& own = ColorControl;
  const TNimbraColorControl& screen = ScreenColorControl;
  const int red = Combine(own.Red, screen.Red);
  const int green = Combine(own.Green, screen.Green);
  const int blue = Combine(own.Blue, screen.Blue);
  const int sat = Combine(own.Saturation, screen.Saturation);
  std::array<uint16_t, 256> colors;
  for (size_t i = 0; i < 256; ++i) {
    Channels c{Palette[i].Red / 8, Palette[i].Green / 4, Palette[i].Blue / 8};
    ApplySaturation(c, sat);
    c.r = Tone(c.r, red, 31);
    c.g = Tone(c.g, green, 63);
    c.b = Tone(c.b, blue, 31);
    // The screen's flash goes over the sheet's own, and brightness then scales both.
    ApplyFlash(c, own);
    ApplyFlash(c, screen);
    ApplyBrightness(c, Brightness);
    colors[i] = Pack565(c.r, c.g, c.b);
  }
  Colors.Assign(colors);
}

void TNimbraSheet::RotateHue(int degrees) {
  if (degrees != 0) {
    // Entry 0 keeps its colour. The others are changed in place, so successive rotations add up.
    for (size_t i = 1; i < 256; ++i) {
      const int r = Palette[i].Red, g = Palette[i].Green, b = Palette[i].Blue;
      const int v = std::max({r, g, b});
      const int d = v - std::min({r, g, b});
      // Zero only for greys, since d >= 1 gives at least 1; this also guards the divisions by d
      // below.
      const int s = v == 0 ? 0 : 255 * d / v;
      double h = 0;
      if (s != 0) {
        if (r == v) h = 60.0 * (g - b) / d;
        else if (g == v) h = 60.0 * (2.0 + static_cast<double>(b - r) / d);
        else h = 60.0 * (4.0 + static_cast<double>(r - g) / d);
        if (h < 0) h += 360;
      }
      // Rounding halves to even, as the default floating-point mode does.
      const int hue = static_cast<int>(std::fmod(std::nearbyint(h + degrees), 360.0));
      double out[3] = {double(v), double(v), double(v)};
      const double e = hue / 60.0;
      // The hue was rounded before wrapping, so 359.7 became 0 and not 360, which would give
      // sector 6 and match no case.
      const int sector = static_cast<int>(e);
      const double f = e - sector;
      const double l = static_cast<double>(s) * v / 255.0;
      const double m = std::nearbyint(f * l);
      const double V = v;
      if (s != 0) {
        // Pure red turned by 90 degrees has sector 1, f 0.5, l 255 and m 128, giving (127, 255,
        // 0).
        switch (sector) {
          case 0: out[0] = V; out[1] = m + V - l; out[2] = V - l; break;
          case 1: out[0] = V - m; out[1] = V; out[2] = V - l; break;
          case 2: out[0] = V - l; out[1] = V; out[2] = m + V - l; break;
          case 3: out[0] = V - l; out[1] = V - m; out[2] = V; break;
          case 4: out[0] = m + V - l; out[1] = V - l; out[2] = V; break;
          case 5: out[0] = V; out[1] = V - l; out[2] = V - m; break;
          default: break;
        }
      }
      auto channel = [](double x) { return static_cast<uint8_t>(std::clamp(std::nearbyint(x), 0.0, 255.0)); };
      Palette[i] = {channel(out[0]), channel(out[1]), channel(out[2])};
    }
  }
  // Runs for 0 degrees as well, so changed settings still take effect.
  RebuildColors();
}

}  // namespace qav
