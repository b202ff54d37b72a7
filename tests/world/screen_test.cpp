// Screen effects: tint and flash against hand-computed values, repeating flash and shake
// periods, weather held to its strength range, and the record surviving a save round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "player/core/Random.h"
#include "player/data/StreamUtils.h"
#include "player/world/LGD_Screen.h"

using namespace qav;

namespace {

// The expected numbers rest on each tint part starting at 100. Over ten frames part 0 goes from
// 100 to 0 in steps of 10, and part 2 from 100 to 150 in steps of 5.
TEST(ScreenTint, MovesToItsTargetInEqualStepsAndJumpsWithoutFrames) {
  TLcfgScreen s;
  s.SetTint(0, 100, 150, 50, 10);
  for (int frame = 1; frame <= 10; ++frame) {
    s.Update();
    EXPECT_EQ(s.Tint()[0], 100 - 10 * frame) << frame;
    EXPECT_EQ(s.Tint()[2], 100 + 5 * frame) << frame;
  }
  // One update past the last frame must leave the tint on its target, not step beyond it.
  s.Update();
  EXPECT_EQ(s.Tint(), (std::array<int, 4>{0, 100, 150, 50}));
  // With 0 frames the new tint must show straight away, so there is no Update before the check.
  s.SetTint(200, 20, 30, 40, 0);
  EXPECT_EQ(s.Tint(), (std::array<int, 4>{200, 20, 30, 40}));
}

TEST(ScreenFlash, FadesOnceOrRestartsEveryPeriodUntilStopped) {
  TLcfgScreen s;
  s.SetFlash(31, 0, 0, 31, 12, 0);
  // strength -= strength / (frames left + 1): 31 * 11/12, * 10/11, ... = 31 * left / 12.
  for (int frame = 1; frame <= 12; ++frame) {
    s.Update();
    EXPECT_NEAR(s.flashStrength, 31.0 * (12 - frame) / 12, 1e-9) << frame;
  }
  s.Update();
  EXPECT_EQ(s.FlashStrength(), 0);

  s.SetFlash(31, 31, 31, 31, 12, 1);
  for (int period = 0; period < 3; ++period) {
    // Eleven updates leave one twelfth of the strength. In repeat mode the twelfth brings back the
    // full 31, where the single flash above reaches 0.
    for (int frame = 1; frame < 12; ++frame) s.Update();
    EXPECT_NEAR(s.flashStrength, 31.0 / 12, 1e-9);
    s.Update();
    EXPECT_EQ(s.FlashStrength(), 31) << "period " << period;
  }
  s.StopFlash();
  s.Update();
  EXPECT_EQ(s.FlashStrength(), 0);
  // Thirty updates cover more than two periods of 12, so a repeat that was still armed would light
  // up again here.
  for (int frame = 0; frame < 30; ++frame) s.Update();
  EXPECT_EQ(s.FlashStrength(), 0);
}

TEST(ScreenShake, StepsAreBoundedAndTheOffsetReturnsWhenDone) {
  TLcfgScreen s;
  s.SetShake(5, 5, 120, 0);
  int previous = 0, widest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    s.Update();
    // The bound uses integer division: 25 / 4 is 6, plus 1 makes 7.
    EXPECT_LE(std::abs(s.ShakeX() - previous), 7) << frame;  // 5 * 5 / 4 + 1
    EXPECT_LE(std::abs(s.ShakeX()), 11);                     // 2 * 5 + 1
    widest = std::max(widest, std::abs(s.ShakeX()));
    previous = s.ShakeX();
    EXPECT_EQ(s.ShakeY(), 0);
  }
  // The bounds above would also pass for a picture that never moves, so this asks for a real
  // swing.
  EXPECT_GE(widest, 7);
  s.Update();
  EXPECT_EQ(s.ShakeX(), 0);
  // Speed and power 0 still move by one pixel at most and never divide.
  s.SetShake(0, 0, 10, 0);
  for (int frame = 0; frame < 10; ++frame) {
    s.Update();
    EXPECT_LE(std::abs(s.ShakeX()), 1);
  }
}

TEST(ScreenWeather, StrengthFromDataIsHeldToItsRange) {
  // Too high a strength must draw as many particles as the top of the range (99 as 2), and a
  // negative one falls back to the low end. Types 3 and 9 draw nothing at any strength given here.
  struct Case {
    int type, strength, drawn;
  } cases[] = {{1, 2, 100}, {1, 99, 100}, {2, -7, 20}, {4, 2, 253}, {4, 1000000, 253}, {3, 5, 0}, {9, 2, 0}};
  for (const auto& c : cases) {
    TLcfgScreen s;
    s.SetWeather(c.type, c.strength);
    EXPECT_EQ(s.DrawnParticleCount(), c.drawn) << c.type << " " << c.strength;
    TNimbraBoard board(320, 240);
    for (int frame = 0; frame < 100; ++frame) {
      // Nothing is compared in this loop; updating and drawing only have to run through with the
      // out-of-range strengths.
      s.Update();
      s.DrawWeather(board);
    }
  }
}

TEST(ScreenWeather, RainRevivesAndFallsAsItsParticlesLive) {
  // Random draws are scripted to 0, which makes the revival and the start position predictable.
  ScopedRandomScript zeros([](int32_t) { return 0; });
  TLcfgScreen s;  // every particle starts dead at (0, 0)
  s.SetWeather(1, 2);
  s.Update();     // chance 1 in 10 always hits: life 12 at (0, 0)
  EXPECT_EQ(s.Particle(1).life, 12);
  // The second update takes one frame of life and moves the particle by -1 and +4.
  s.Update();
  EXPECT_EQ(s.Particle(100).life, 11);
  EXPECT_EQ(s.Particle(100).x, -1);
  EXPECT_EQ(s.Particle(100).y, 4);
  EXPECT_EQ(s.Particle(101).life, 0);  // rain uses particles 1..100
}

TEST(ScreenRecord, SavedFieldsRoundTripMidEffect) {
  TLcfgScreen s;
  s.SetTint(0, 50, 150, 100, 30);
  s.SetFlash(31, 10, 5, 20, 40, 0);
  s.SetShake(3, 4, 60, 1);
  s.SetWeather(4, 1);
  s.FollowLeft(100);
  s.FollowDown(50);
  // Seven updates end inside the tint, flash and shake, which last 30, 40 and 60 frames; 30 - 7
  // gives the 23 tint frames expected below.
  for (int frame = 0; frame < 7; ++frame) s.Update();
  TWriteStream out;
  s.SaveToStream(out);
  TLcfgScreen back;
  TReadStream in(out.Bytes());
  back.LoadFromStream(in);
  EXPECT_DOUBLE_EQ(back.tintRed, s.tintRed);
  EXPECT_DOUBLE_EQ(back.flashStrength, s.flashStrength);
  EXPECT_EQ(back.tintFrames, 23);
  EXPECT_EQ(back.shakeX, s.shakeX);
  EXPECT_EQ(back.shakeMode, 1);
  EXPECT_EQ(back.originX, 100);
  EXPECT_EQ(back.originY, 2510);
  EXPECT_EQ(back.weather, 4);
  // Running both copies on shows that the targets and remaining frames were restored too, not just
  // the current values.
  for (int frame = 0; frame < 5; ++frame) {
    s.Update();
    back.Update();
  }
  EXPECT_EQ(back.Tint(), s.Tint());
  EXPECT_EQ(back.FlashStrength(), s.FlashStrength());
}

}  // namespace
