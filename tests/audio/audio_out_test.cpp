// The player end to end: --audio-out records 800 sample frames per frame, the same every run.
#include "player/audio/WaveFile.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

using AudioOut = PlayerTest;

TEST_F(AudioOut, HeadlessRunWritesTheSameWavOf800SampleFramesPerFrameEveryTime) {
  const std::string args = "--game '" + Path("game") + "' --seed 3 --frames 90 --audio-out ";
  ASSERT_EQ(Run(args + Path("a.wav")), 0) << stderr_;
  ASSERT_EQ(Run(args + Path("b.wav")), 0) << stderr_;
  const std::string a = Read("a.wav");
  const TWaveData w = ReadWaveFile(std::span(reinterpret_cast<const uint8_t*>(a.data()), a.size()));
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.format.samplesPerSec, 48000u);
  // One tick per frame waited for, nested waits (fades) included.
  EXPECT_EQ(w.Frames() % 800, 0);
  EXPECT_GE(w.Frames(), 90 * 800);
  EXPECT_TRUE(a == Read("b.wav"));
}

}  // namespace
}  // namespace qav::e2e
