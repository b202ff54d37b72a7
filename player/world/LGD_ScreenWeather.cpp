// The screen's weather: palettes, the fog layers and the particles of rain, snow and sand.
#include <algorithm>
#include <cmath>

#include "player/core/Random.h"
#include "player/world/LGD_Screen.h"

namespace qav {

namespace {

// Draws the weather: rain and snow as particles repeated in tiles, fog as two drifting layers of
// noise, and a sandstorm as that fog in sand colours with grains on top. ApplyWeatherPalette
// derives the noise colours and fog opacities that the drawing reads, so it has to run again after
// the type or strength changes. BuildNoise fills the shared noise sheet once, and each sheet gets
// its full opacity back after use.
constexpr std::array<int, 3> kFogOpacity1{32, 64, 96};
constexpr std::array<int, 3> kFogOpacity2{64, 80, 160};
constexpr TRect kStreak{0, 0, 6, 24};
constexpr TRect kFlake{0, 24, 2, 26};
constexpr TRect kNoise{0, 0, 16, 16};

void SetScreenColors(TNimbraSheet& sheet, const int (&c)[8]) {
  sheet.ScreenColorControl.SetColors(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

}  // namespace

void TLcfgScreen::BuildNoise() {
  // The random pixels are made once; a new pattern each frame would make the fog flicker instead
  // of drift.
  if (noiseBuilt_) return;
  noiseBuilt_ = true;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) noiseSheet_.Row(y)[x] = static_cast<uint8_t>(Random(3) + 1);
  // The sand grains lie below the noise: columns 0 to 3 use palette entries 4 to 7, apart from the
  // three fog colours.
  for (int y = 16; y < 18; ++y)
    for (int x = 0; x < 4; ++x) noiseSheet_.Row(y)[x] = static_cast<uint8_t>(4 + x);
}

void TLcfgScreen::ApplyWeatherPalette() {
  const auto type = static_cast<TWeather>(weather);
  if (type == TWeather::Fog) {
    noiseSheet_.SetPaletteEntry(1, 255, 255, 255);
    noiseSheet_.SetPaletteEntry(2, 240, 240, 240);
    noiseSheet_.SetPaletteEntry(3, 230, 230, 230);
  } else if (type == TWeather::Sandstorm) {
    static constexpr int kSand[7][3] = {{240, 240, 180}, {230, 230, 170}, {220, 220, 160}, {255, 255, 240},
                                        {255, 255, 32},  {255, 180, 32},  {255, 32, 32}};
    for (int i = 0; i < 7; ++i) noiseSheet_.SetPaletteEntry(i + 1, kSand[i][0], kSand[i][1], kSand[i][2]);
  } else {
    return;
  }
  fogOpacity1_ = kFogOpacity1[static_cast<size_t>(Strength())];
  fogOpacity2_ = kFogOpacity2[static_cast<size_t>(Strength())];
  noiseSheet_.RebuildColors();
}

int TLcfgScreen::DrawnParticleCount() const {
  switch (static_cast<TWeather>(weather)) {
    case TWeather::Rain:
    case TWeather::Snow:
      return Strength() * 40 + 20;
    case TWeather::Sandstorm:
      // At strength 2 this gives 253; DrawWeather starts the grains at particle 3, so the last is
      // 255, the end of the array.
      return Strength() * 64 + 125;
    default:
      return 0;
  }
}

void TLcfgScreen::DrawWeather(TNimbraBoard& board) {
  const auto type = static_cast<TWeather>(weather);
  if (type == TWeather::None) return;
  int colors[8];
  ScreenColors(colors);
  const int ox = originX / 16, oy = originY / 16;
  const int sx = shakeX, sy = shakeY;
  if (type == TWeather::Rain || type == TWeather::Snow) {
    SetScreenColors(particleSheet_, colors);
    const bool rain = type == TWeather::Rain;
    const int maxLife = rain ? 12 : 30;
    const int boost = Strength() + (rain ? 5 : 7);
    const int count = DrawnParticleCount();
    for (int i = 1; i <= count; ++i) {
      const auto& p = particles_[static_cast<size_t>(i)];
      if (p.life < 1 || p.life > maxLife) continue;
      particleSheet_.Opacity = p.life * boost;
      // The pattern spans 320 by 160 pixels, the same as the origin's range, so neighbouring
      // copies join without a seam while the map scrolls.
      for (int k = -1; k <= 1; ++k)
        for (int j = -1; j <= 2; ++j)
          board.Draw(ox + k * 320 + p.x + sx, oy + j * 160 + p.y + sy, particleSheet_, rain ? kStreak : kFlake);
    }
    particleSheet_.Opacity = 255;
    return;
  }
  BuildNoise();
  SetScreenColors(noiseSheet_, colors);
  DrawFog(board);
  if (type == TWeather::Sandstorm) {
    const int last = 2 + DrawnParticleCount();
    for (int i = 3; i <= last; ++i) {
      const auto& p = particles_[static_cast<size_t>(i)];
      noiseSheet_.Opacity = std::min(255, p.opacity);
      board.Draw(p.x + sx, p.y + sy, noiseSheet_, TRect{i % 4, 16, i % 4 + 1, 18});
    }
  }
  noiseSheet_.Opacity = 255;
}

void TLcfgScreen::DrawFog(TNimbraBoard& board) {
  const int sx = shakeX, sy = shakeY;
  // Layer 1: rows 0..14; of its columns -16..19 only those from -1 on reach the screen.
  noiseSheet_.Opacity = fogOpacity1_;
  // The noise repeats every 16 pixels, so wrapping the shift there shows no jump: counter 50
  // shifts by 12, and 64 is back at 0.
  const int shift1 = (fogCounter1_ / 4) % 16;
  for (int row = 0; row <= 14; ++row)
    for (int column = -1; column <= 19; ++column)
      board.Draw(16 * column + sx + shift1, 16 * row + sy, noiseSheet_, kNoise);
  // Layer 2: a slow wave up and down; of its rows -16..15 only those from -1 on show.
  noiseSheet_.Opacity = fogOpacity2_;
  const int shift2 = (fogCounter2_ / 8) % 16;
  // At fogCounter1_ = 50 the sine is almost 1, so the wave is 8 and the layer sits 4 pixels lower.
  const int wave = static_cast<int>(std::lround(std::sin(fogCounter1_ / 32.0) * 8));
  for (int row = -1; row <= 15; ++row)
    for (int column = 0; column <= 20; ++column)
      board.Draw(16 * column + sx - shift2, 16 * row + sy + wave - 4, noiseSheet_, kNoise);
}

}  // namespace qav
