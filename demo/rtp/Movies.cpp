// The package's movie: a sunrise over the vale, painted frame by frame, with a swelling chord.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "demo/rtp/Assets.h"
#include "platform/movie/MovieBackends.h"

namespace qav::demo {
namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 144;
constexpr int kFps = 30;
constexpr int kSeconds = 4;
constexpr int kSoundRate = 44100;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A small fixed hash for the stars' places.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Picture `index`: night sky turning to morning, the sun rising behind two rows of hills,
// the village's roofs on the near hill and its lantern fading as the light comes.
void PaintSunrise(int index, std::vector<uint8_t>& rgb) {
  const double t = static_cast<double>(index) / (kFps * kSeconds - 1);
  const double light = t * t * (3 - 2 * t);  // eased
  const Rgb skyTop = Mix({16, 20, 56}, {84, 150, 224}, light);
  const Rgb skyLow = Mix({64, 36, 84}, {252, 176, 96}, light);
  const Rgb farHill = Mix({24, 28, 52}, {76, 108, 120}, light);
  const Rgb nearHill = Mix({12, 22, 18}, {40, 92, 44}, light);
  const Rgb roof = Mix({40, 20, 24}, {156, 60, 44}, light);
  const Rgb wall = Mix({36, 32, 36}, {200, 184, 150}, light);
  const double sunX = 96, sunY = 122 - 70 * light, sunR = 14;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = Mix(skyTop, skyLow, static_cast<double>(y) / 110.0 > 1 ? 1 : static_cast<double>(y) / 110.0);
      // Stars fade out as the sky brightens.
      if (y < 80 && Hash(static_cast<uint32_t>(y * kWidth + x)) % 97 == 0) c = Mix({230, 230, 255}, c, light);
      // The sun and its glow.
      const double d = std::hypot(x - sunX, y - sunY);
      if (d < sunR) c = {255, 236, 160};
      else if (d < sunR * 3) c = Mix(c, {255, 210, 130}, 0.5 * (1 - (d - sunR) / (sunR * 2)) * (0.4 + light));
      const double far = 96 + 9 * std::sin(x / 19.0) + 4 * std::sin(x / 7.0 + 1);
      const double near = 112 + 7 * std::sin(x / 13.0 + 2);
      if (y >= far) c = farHill;
      if (y >= near) c = nearHill;
      // Three houses on the near hill; the middle one's window is the lantern.
      for (int h : {40, 88, 140}) {
        const int top = static_cast<int>(112 + 7 * std::sin(h / 13.0 + 2)) - 10;
        if (x >= h && x < h + 14 && y >= top && y < top + 10) c = wall;
        if (y >= top - 7 && y < top && std::abs(x - (h + 7)) <= (y - (top - 7)) + 1) c = roof;
        if (h == 88 && x >= h + 5 && x < h + 9 && y >= top + 3 && y < top + 7) c = Mix({255, 200, 80}, wall, light);
      }
      uint8_t* p = rgb.data() + (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
      p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0, 255.0));
      p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0, 255.0));
      p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0, 255.0));
    }
  }
}

// A C major chord swelling with the light, and two bird calls near the end.
std::vector<int16_t> SunriseSound() {
  const int frames = kSoundRate * kSeconds;
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  constexpr double kPi = 3.14159265358979323846;
  const double notes[] = {261.63, 329.63, 392.0, 523.25};
  for (int i = 0; i < frames; ++i) {
    const double s = static_cast<double>(i) / kSoundRate;
    const double swell = std::min(1.0, s / 3.0) * std::min(1.0, (kSeconds - s) / 0.5);
    double left = 0, right = 0;
    for (size_t n = 0; n < 4; ++n) {
      const double v = std::sin(2 * kPi * notes[n] * s) * 0.07 * swell;
      left += v * (n % 2 ? 0.7 : 1.0);
      right += v * (n % 2 ? 1.0 : 0.7);
    }
    for (double start : {2.6, 3.1}) {
      const double u = s - start;
      if (u >= 0 && u < 0.18) {
        const double chirp = std::sin(2 * kPi * (2600 + 1800 * u / 0.18) * u) * 0.12 * std::sin(kPi * u / 0.18);
        left += chirp * 0.6;
        right += chirp;
      }
    }
    out[2 * static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(left, -1.0, 1.0) * 32000));
    out[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(std::lround(std::clamp(right, -1.0, 1.0) * 32000));
  }
  return out;
}

}  // namespace

void WriteMovies(const std::string& root) {
  platform::MovieFormat format;
  format.width = kWidth;
  format.height = kHeight;
  format.framesPerSecond = kFps;
  format.soundRate = kSoundRate;
  const std::vector<int16_t> sound = SunriseSound();
  std::string why;
  if (!platform::WriteMovie(root + "/Movie/Sunrise.mpg", format, kFps * kSeconds, PaintSunrise, sound, &why))
    throw std::runtime_error("Movie/Sunrise.mpg: " + why);
}

}  // namespace qav::demo
