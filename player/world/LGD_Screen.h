// TLcfgScreen: the field's screen-wide effects: tint, flash, shake, weather and the one
// battle animation shown on the map; saved as one record.
#pragma once
#include <array>
#include <cstdint>

#include "player/data/FieldTable.h"
#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"
#include "player/ui/GR_Animation.h"

namespace qav {

class TLcfgMap;
class TLcfgCharacter;
class TLcfgSystem;

enum class TWeather : int { None = 0, Rain = 1, Snow = 2, Fog = 3, Sandstorm = 4 };

inline constexpr int kWeatherParticles = 255;   // particles 1..255
inline constexpr int kMaxWeatherStrength = 2;

struct TWeatherParticle {
  int life = 0;
  int x = 0;
  int y = 0;
  int opacity = 0;
  double accX = 0, accY = 0;  // sandstorm: accumulated velocities
  double velX = 0, velY = 0;  // sandstorm: per-frame velocities
};

class TLcfgScreen : public TTableRecord<TLcfgScreen> {
public:
  TLcfgScreen();
  static const TFieldTable& Fields();

  // Every field to its default; the particles scattered anew; no animation.
  void Clear() override;
  void Reset() { Clear(); }
  // Reads the chunks, then applies the weather palette and binds a running animation
  // again to its graphic and target.
  void LoadFromStream(TReadStream& s) override;

  // The map whose characters animations aim at and the system state that plays their
  // sounds (not owned; null: none).
  TLcfgMap* map = nullptr;
  TLcfgSystem* system = nullptr;

  void SetTint(int red, int green, int blue, int saturation, int frames);
  void SetFlash(int red, int green, int blue, double strength, int frames, int mode);
  void StopFlash();
  void SetShake(int power, int speed, int frames, int mode);
  void StopShake();
  // Type outside 0..4 is no weather; strength is held to 0..2.
  void SetWeather(int type, int strength);
  // Starts the map animation `id` (an unknown id raises the database's lookup error).
  void ShowAnimation(int32_t id, bool wholeScreen, int32_t target);
  void StopAnimation();

  // Rounded current tint (red, green, blue, saturation) and flash strength.
  std::array<int, 4> Tint() const;
  int FlashStrength() const;
  // Tint, then flash red, green, blue and strength: what every map sheet is given.
  void ScreenColors(int (&colors)[8]) const;
  int ShakeX() const { return shakeX; }
  int ShakeY() const { return shakeY; }

  void Update();
  void DrawWeather(TNimbraBoard& board);
  void DrawAnimation(TNimbraBoard& board);

  // The map scrolled (amounts in 1/16 pixel): the weather keeps its place on the map.
  void FollowDown(int32_t amount);
  void FollowLeft(int32_t amount);
  void FollowRight(int32_t amount);
  void FollowUp(int32_t amount);

  // The animation frames a wait for the running animation lasts (0 without one).
  int AnimationCounterLength() const { return graphic_.CounterLength(); }
  const TWeatherParticle& Particle(int number) const { return particles_[static_cast<size_t>(number)]; }
  // Particles the weather draws this frame (each in its tiled copies for rain and snow).
  int DrawnParticleCount() const;

  // Persistent fields.
  int32_t tintTargetRed = 100, tintTargetGreen = 100, tintTargetBlue = 100, tintTargetSaturation = 100;
  double tintRed = 100, tintGreen = 100, tintBlue = 100, tintSaturation = 100;
  int32_t tintFrames = 0;
  int32_t flashMode = 0;
  int32_t flashRed = 0, flashGreen = 0, flashBlue = 0;
  double flashStrength = 0;
  int32_t flashFrames = 0;
  int32_t shakeMode = 0;
  int32_t shakePower = 0;
  int32_t shakeSpeed = 0;
  int32_t shakeX = 0;
  int32_t shakeY = 0;
  int32_t shakeFrames = 0;
  int32_t originX = 0;  // 1/16 pixel, modulo 5120
  int32_t originY = 0;  // 1/16 pixel, modulo 2560
  int32_t animationId = 0;
  int32_t animationTarget = 0;
  int32_t animationCounter = 0;
  bool animationRunning = false;
  bool animationWholeScreen = false;
  int32_t weather = 0;
  int32_t weatherStrength = 0;

private:
  void ApplyWeatherPalette();
  void BindAnimation();
  TLcfgCharacter* AnimationTarget() const;
  void UpdateShake();
  void UpdateAnimation();
  void UpdateParticles();
  void ScatterParticles();
  void BuildNoise();
  void DrawFog(TNimbraBoard& board);
  int Strength() const;

  double flashStartStrength_ = 0;
  int flashStartFrames_ = 0;
  std::array<TWeatherParticle, kWeatherParticles + 1> particles_{};
  int fogOpacity1_ = 0;
  int fogOpacity2_ = 0;
  int fogCounter1_ = 0;
  int fogCounter2_ = 0;
  TLcfAnimationGraphic graphic_;
  TNimbraSheet particleSheet_;
  TNimbraSheet noiseSheet_;
  bool noiseBuilt_ = false;
};

}  // namespace qav
