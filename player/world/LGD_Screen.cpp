// The screen effects: the saved record, tint, flash and shake, and the map animation.
#include "player/world/LGD_Screen.h"

#include <algorithm>
#include <cmath>

#include "player/data/DataBaseObj.h"
#include "player/core/Random.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"

namespace qav {

namespace {

// The origin is kept in sixteenths of a pixel, so the ranges are 320 by 160 pixels, the spacing at
// which DrawAnimation repeats a whole-screen animation.
constexpr int kOriginXRange = 5120;
constexpr int kOriginYRange = 2560;
constexpr double kTurn = 256.0;
constexpr double kPi = 3.14159265358979323846;

// C++ gives a negative remainder for a negative value, so the range is added and the remainder
// taken again: -16 in a range of 5120 becomes 5104.
int Wrap(int64_t value, int range) { return static_cast<int>(((value % range) + range) % range); }

}  // namespace

TLcfgScreen::TLcfgScreen() {
  particleSheet_.SetSize(6, 26);
  particleSheet_.SetPaletteEntry(1, 255, 255, 255);
  // A slanted streak: one pixel per row, moving a column to the left every four rows, from column
  // 5 in row 0 to column 0 in row 23. The last two rows hold a dot of two by two pixels.
  for (int row = 0; row < 24; ++row) particleSheet_.Row(row)[5 - row / 4] = 1;
  for (int row = 24; row < 26; ++row) particleSheet_.Row(row)[0] = particleSheet_.Row(row)[1] = 1;
  particleSheet_.Transparent = true;
  particleSheet_.RebuildColors();
  noiseSheet_.SetSize(16, 18);
  Clear();
}

const TFieldTable& TLcfgScreen::Fields() {
  using S = TLcfgScreen;
  // Ties saved members to their numbers and defaults. What is missing here (the flash's starting
  // values, the particles, the fog counters) is not saved, so Clear and LoadFromStream have to
  // take care of what must be set again.
  static const TFieldTable table{TFieldRows{{
      IntField<&S::tintTargetRed>(1, "tintTargetRed", 100),
      IntField<&S::tintTargetGreen>(2, "tintTargetGreen", 100),
      IntField<&S::tintTargetBlue>(3, "tintTargetBlue", 100),
      IntField<&S::tintTargetSaturation>(4, "tintTargetSaturation", 100),
      RealField<&S::tintRed>(11, "tintRed", 100),
      RealField<&S::tintGreen>(12, "tintGreen", 100),
      RealField<&S::tintBlue>(13, "tintBlue", 100),
      RealField<&S::tintSaturation>(14, "tintSaturation", 100),
      IntField<&S::tintFrames>(15, "tintFrames", 0),
      IntField<&S::flashMode>(20, "flashMode", 0),
      IntField<&S::flashRed>(21, "flashRed", 0),
      IntField<&S::flashGreen>(22, "flashGreen", 0),
      IntField<&S::flashBlue>(23, "flashBlue", 0),
      RealField<&S::flashStrength>(24, "flashStrength", 0),
      IntField<&S::flashFrames>(25, "flashFrames", 0),
      IntField<&S::shakeMode>(30, "shakeMode", 0),
      IntField<&S::shakePower>(31, "shakePower", 0),
      IntField<&S::shakeSpeed>(32, "shakeSpeed", 0),
      IntField<&S::shakeX>(33, "shakeX", 0),
      IntField<&S::shakeY>(34, "shakeY", 0),
      IntField<&S::shakeFrames>(35, "shakeFrames", 0),
      IntField<&S::originX>(41, "originX", 0),
      IntField<&S::originY>(42, "originY", 0),
      IntField<&S::animationId>(43, "animationId", 0),
      IntField<&S::animationTarget>(44, "animationTarget", 0),
      IntField<&S::animationCounter>(45, "animationCounter", 0),
      BoolField<&S::animationRunning>(46, "animationRunning", false),
      BoolField<&S::animationWholeScreen>(47, "animationWholeScreen", false),
      IntField<&S::weather>(48, "weather", 0),
      IntField<&S::weatherStrength>(49, "weatherStrength", 0),
  }}};
  return table;
}

// Beyond the table's fields this resets the unsaved state, and it scatters the particles afresh so
// that weather does not begin with all of them in one place.
void TLcfgScreen::Clear() {
  TTableRecord::Clear();
  flashStartStrength_ = 0;
  flashStartFrames_ = 0;
  fogOpacity1_ = fogOpacity2_ = 0;
  fogCounter1_ = fogCounter2_ = 0;
  graphic_.Clear();
  ScatterParticles();
}

void TLcfgScreen::ScatterParticles() {
  particles_.fill(TWeatherParticle{});
  // Starts at 1, as slot 0 is not used by the loops of UpdateParticles. Lives from 0 to 39 keep
  // the particles from running out all at the same time.
  for (size_t i = 1; i < particles_.size(); ++i) {
    particles_[i].life = Random(40);
    particles_[i].x = Random(320);
    particles_[i].y = Random(160);
  }
}

void TLcfgScreen::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // Values a damaged or foreign save may hold out of range.
  originX = Wrap(originX, kOriginXRange);
  // DrawAnimation places its tiles on the assumption that both origins lie within their ranges.
  originY = Wrap(originY, kOriginYRange);
  // The starting values are not saved, so a repeating flash loaded halfway starts over from the
  // strength and frames it had left when saved.
  flashStartStrength_ = flashStrength;
  flashStartFrames_ = flashFrames;
  ApplyWeatherPalette();
  graphic_.Clear();
  // The counter comes from the save and BindAnimation leaves it alone, so the animation goes on
  // where it was.
  if (animationRunning) BindAnimation();
}

void TLcfgScreen::SetTint(int red, int green, int blue, int saturation, int frames) {
  tintTargetRed = red;
  tintTargetGreen = green;
  tintTargetBlue = blue;
  tintTargetSaturation = saturation;
  tintFrames = std::max(0, frames);
  // Without frames the tint takes effect now instead of at the next Update.
  if (tintFrames == 0) {
    tintRed = red;
    tintGreen = green;
    tintBlue = blue;
    tintSaturation = saturation;
  }
}

void TLcfgScreen::SetFlash(int red, int green, int blue, double strength, int frames, int mode) {
  flashRed = red;
  flashGreen = green;
  flashBlue = blue;
  flashStrength = strength;
  flashFrames = std::max(0, frames);
  flashMode = mode;
  // Update weakens flashStrength and counts flashFrames down, so a repeating flash needs its
  // starting values kept apart.
  flashStartStrength_ = strength;
  flashStartFrames_ = flashFrames;
}

// Any mode but 1 ends the repeating. With no frames left, the next Update brings the strength to
// 0; until then it keeps its value.
void TLcfgScreen::StopFlash() {
  flashMode = 2;
  flashFrames = 0;
}

void TLcfgScreen::SetShake(int power, int speed, int frames, int mode) {
  shakePower = power;
  shakeSpeed = speed;
  shakeFrames = std::max(0, frames);
  shakeMode = mode;
}

void TLcfgScreen::StopShake() { shakeFrames = 0; }

void TLcfgScreen::SetWeather(int type, int strength) {
  // An unknown type turns the weather off. The strength is stored as given and limited when read,
  // by Strength().
  weather = type >= 0 && type <= 4 ? type : 0;
  weatherStrength = strength;
  ApplyWeatherPalette();
}

int TLcfgScreen::Strength() const { return std::clamp(weatherStrength, 0, kMaxWeatherStrength); }

void TLcfgScreen::ShowAnimation(int32_t id, bool wholeScreen, int32_t target) {
  // Looked up before any member changes, so a failure there leaves the running animation as it
  // was.
  const TLcfAnimationItem& animation = DataBase().animations.ById(id);
  animationId = id;
  animationTarget = target;
  animationCounter = 0;
  animationRunning = true;
  animationWholeScreen = wholeScreen;
  graphic_.Start(animation, false, wholeScreen);
}

// Leaves the animation bound in graphic_; clearing animationRunning is what stops both updating
// and drawing.
void TLcfgScreen::StopAnimation() {
  animationRunning = false;
  animationCounter = 0;
}

// Ties a loaded animation to its record again. If the database has no such id, the animation ends
// instead of running on without frames.
void TLcfgScreen::BindAnimation() {
  const TLcfAnimationItem* animation = DataBase().animations.Find(animationId);
  if (!animation) {
    animationRunning = false;
    return;
  }
  graphic_.Start(*animation, false, animationWholeScreen);
}

// Finds the character the animation follows: 10001 is the party, 10002 to 10004 are vehicles 1 to
// 3, anything else is looked up by ID. The party's own character is skipped there, so its ID
// cannot be mistaken for an event's. Null means there is no such character now.
TLcfgCharacter* TLcfgScreen::AnimationTarget() const {
  if (!map) return nullptr;
  if (animationTarget == 10001) return map->PartyCharacter();
  if (animationTarget >= 10002 && animationTarget <= 10004) return map->VehicleCharacter(animationTarget - 10001);
  for (size_t i = 0; i < map->CharacterCount(); ++i) {
    TLcfgCharacter* c = map->Character(i);
    if (c && c->ID == animationTarget && c != map->PartyCharacter()) return c;
  }
  return nullptr;
}

std::array<int, 4> TLcfgScreen::Tint() const {
  return {static_cast<int>(std::lround(tintRed)), static_cast<int>(std::lround(tintGreen)),
          static_cast<int>(std::lround(tintBlue)), static_cast<int>(std::lround(tintSaturation))};
}

int TLcfgScreen::FlashStrength() const { return static_cast<int>(std::lround(flashStrength)); }

// Fills four tint values of 0 to 200, then the flash's red, green, blue and strength, each 0 to
// 31. The limits matter because the members may hold larger numbers.
void TLcfgScreen::ScreenColors(int (&colors)[8]) const {
  const auto tint = Tint();
  for (size_t i = 0; i < 4; ++i) colors[i] = std::clamp(tint[i], 0, 200);
  colors[4] = std::clamp(flashRed, 0, 31);
  colors[5] = std::clamp(flashGreen, 0, 31);
  colors[6] = std::clamp(flashBlue, 0, 31);
  colors[7] = std::clamp(FlashStrength(), 0, 31);
}

void TLcfgScreen::Update() {
  if (tintFrames > 0) --tintFrames;
  if (flashFrames > 0) --flashFrames;
  if (shakeFrames > 0) --shakeFrames;
  // The added 1 prevents a division by zero and makes the last frame land on the target. From 100
  // to 40 in 3 frames the divisors are 3, 2 and 1 and the tint goes 80, 60, 40.
  const double tintSteps = tintFrames + 1.0;
  tintRed += (tintTargetRed - tintRed) / tintSteps;
  tintGreen += (tintTargetGreen - tintGreen) / tintSteps;
  tintBlue += (tintTargetBlue - tintBlue) / tintSteps;
  tintSaturation += (tintTargetSaturation - tintSaturation) / tintSteps;
  // Fades in equal steps to 0: strength 30 over 3 frames goes 20, 10, 0.
  flashStrength -= flashStrength / (flashFrames + 1.0);
  // The refill happens in the same call that reached 0, so a repeating flash goes from its last
  // weak step straight back to full strength.
  if (flashFrames <= 0 && flashMode == 1) {
    flashStrength = flashStartStrength_;
    flashFrames = flashStartFrames_;
  }
  UpdateShake();
  // Must follow the fading above: an animation sets its flash with 0 frames, which would be wiped
  // out at once if the fading came after it.
  UpdateAnimation();
  UpdateParticles();
  ++fogCounter1_;
  ++fogCounter2_;
}

void TLcfgScreen::UpdateShake() {
  if (shakeFrames <= 0) {
    shakeX = 0;
    shakeY = 0;
    return;
  }
  // Power and speed can come from a save, so they are limited before the multiplications.
  const int64_t power = std::clamp(shakePower, 0, 1000);
  const int64_t speed = std::clamp(shakeSpeed, 0, 1000);
  // The remaining frames drive a sine wave, 256 to a full turn. With power 4, speed 4 and 10
  // frames left the angle is 240 and the aim -3; with 9 left it is 216 and the aim -7.
  const int64_t angle = (static_cast<int64_t>(shakeFrames) * (speed + 2) * 4) % 256;
  const int aim = static_cast<int>(std::lround(std::sin(angle * 2 * kPi / kTurn) * static_cast<double>(2 * power + 1)));
  // Limits how far the picture may jump in a frame. For power 4 and speed 4 that is 5 pixels, so
  // shakeX goes from 0 to -3 and on to -7.
  const int step = static_cast<int>(power * speed / 4 + 1);
  shakeX += std::clamp(aim - shakeX, -step, step);
  shakeY = 0;
}

void TLcfgScreen::UpdateAnimation() {
  if (!animationRunning) return;
  // Each animation frame lasts two counts. Counting before use makes the first pass 1, which is
  // still frame 0.
  ++animationCounter;
  if (animationCounter < graphic_.CounterLength()) {
    const int f = animationCounter / 2;
    const TAnimationFlash screen = graphic_.ScreenFlash(f);
    // With 0 frames the flash lasts until the next Update, and it is set again on each count. It
    // replaces a flash already running, a repeating one included.
    if (screen.strength > 0) SetFlash(screen.red, screen.green, screen.blue, screen.strength, 0, 0);
    const TAnimationFlash target = graphic_.TargetFlash(f);
    if (TLcfgCharacter* c = AnimationTarget(); c && target.strength > 0)
      c->SetFlash(target.red, target.green, target.blue, target.strength, 0);
    // The odd count is the first pass of each frame from this counter (1 for frame 0, 3 for frame
    // 1), so its sounds play once and not twice.
    if (animationCounter % 2 == 1 && system) graphic_.PlaySounds(f, *system);
  } else {
    StopAnimation();
  }
}

// Moves the particles of the present weather. A particle with life left travels; a spent one waits
// for a random draw before it starts anew, which spreads the starts over time. The strength has no
// influence here.
void TLcfgScreen::UpdateParticles() {
  switch (static_cast<TWeather>(weather)) {
    case TWeather::Rain:
      for (int i = 1; i <= 100; ++i) {
        auto& p = particles_[static_cast<size_t>(i)];
        if (p.life > 0) {
          --p.life;
          p.x -= 1;
          p.y += 4;
        } else if (Random(10) == 0) {
          // Twelve frames of one pixel left and four down carry a drop 12 pixels to the left and
          // 48 down.
          p.life = 12;
          p.x = Random(320);
          p.y = Random(160);
        }
      }
      break;
    case TWeather::Snow:
      for (int i = 1; i <= 100; ++i) {
        auto& p = particles_[static_cast<size_t>(i)];
        if (p.life > 0) {
          --p.life;
          p.x -= Random(2);
          // Two or three pixels down each frame, so a flake falls between 60 and 90 pixels in its
          // 30 frames.
          p.y += Random(2) + 2;
        } else if (Random(20) == 0) {
          p.life = 30;
          p.x = Random(320);
          p.y = Random(160);
        }
      }
      break;
    case TWeather::Sandstorm:
      for (int i = 3; i <= kWeatherParticles; ++i) {
        auto& p = particles_[static_cast<size_t>(i)];
        if (p.life > 0) {
          --p.life;
          // velX stays the same while accX grows by it each frame, and accX is what moves the
          // particle. With velX 2 it travels 2, 4 and 6 pixels, 12 after three frames, so the
          // grains speed up.
          p.accX += p.velX;
          p.accY += p.velY;
          p.x += static_cast<int>(std::lround(p.accX));
          p.y += static_cast<int>(std::lround(p.accY));
          p.opacity += 2;
        } else if (Random(10) == 0) {
          // The angles 1 to 127 cover just under half a turn: u runs from nearly 1 to nearly -1
          // and v stays above 0. The two are drawn separately, so they need not belong to one
          // angle.
          const double u = std::cos((Random(127) + 1) * 2 * kPi / kTurn);
          const double v = std::sin((Random(127) + 1) * 2 * kPi / kTurn);
          const int r = Random(80) + 16;
          p.life = 80;
          // Begins up to 190 pixels to either side of the middle and 0 to 95 pixels down. The
          // speeds take the signs of u and v, so a grain flies outward from the top centre.
          p.x = static_cast<int>(std::lround(r * u * 2)) + 160;
          p.y = static_cast<int>(std::lround(r * v));
          p.opacity = 180;
          p.accX = p.accY = 0;
          p.velX = 2 * u;
          p.velY = 2 * v;
        }
      }
      break;
    default:
      break;
  }
}

// Widened to 64 bits before the subtraction, so a large amount cannot overflow. An origin of 10
// less 16 wraps to 2554.
void TLcfgScreen::FollowDown(int32_t amount) { originY = Wrap(static_cast<int64_t>(originY) - amount, kOriginYRange); }
void TLcfgScreen::FollowUp(int32_t amount) { originY = Wrap(static_cast<int64_t>(originY) + amount, kOriginYRange); }
void TLcfgScreen::FollowLeft(int32_t amount) { originX = Wrap(static_cast<int64_t>(originX) + amount, kOriginXRange); }
void TLcfgScreen::FollowRight(int32_t amount) { originX = Wrap(static_cast<int64_t>(originX) - amount, kOriginXRange); }

void TLcfgScreen::DrawAnimation(TNimbraBoard& board) {
  if (!animationRunning || !graphic_.Animation()) return;
  const int f = animationCounter / 2;
  // From sixteenths of a pixel to whole pixels, giving 0 to 319 and 0 to 159.
  const int ox = originX / 16, oy = originY / 16;
  if (animationWholeScreen) {
    // Four rows by three columns of copies, starting one tile before the origin, so the screen
    // stays covered wherever the origin lies within a tile.
    for (int j = -1; j <= 2; ++j)
      for (int k = -1; k <= 1; ++k) graphic_.DrawFrame(board, ox + k * 320 + shakeX, f, oy + j * 160 + shakeY);
    return;
  }
  const TLcfAnimationItem& animation = *graphic_.Animation();
  // This scope is drawn once at a fixed point and needs no target character.
  if (animation.scope == 1) {
    graphic_.DrawFrame(board, 160 + shakeX, f, 120 + shakeY);
    return;
  }
  const TLcfgCharacter* target = AnimationTarget();
  // With the character gone nothing is drawn, yet UpdateAnimation goes on counting and ends the
  // animation on time.
  if (!target) return;
  // Raises the animation above the character's screen position: at ScreenY 100, position 0 draws
  // at 76, position 1 at 88 and any other at 100.
  const int lift = animation.position == 0 ? 24 : animation.position == 1 ? 12 : 0;
  graphic_.DrawFrame(board, target->ScreenX() + shakeX, f, target->ScreenY() + shakeY - lift);
}

}  // namespace qav
