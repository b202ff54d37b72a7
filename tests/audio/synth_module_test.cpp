// The player end to end with and without its synth module: the demo's title music is MIDI,
// which the player renders through the module beside it; a player copied away from its
// module plays on with the MIDI music silent and says which module it missed.
#include <cmath>

#include "platform/audio/AudioBackends.h"
#include "player/audio/WaveFile.h"
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

using SynthModule = PlayerTest;

double Rms(const std::string& wav) {
  const TWaveData w = ReadWaveFile(std::span(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()));
  double sum = 0;
  for (int16_t s : w.samples) sum += double(s) * s;
  return w.samples.empty() ? 0.0 : std::sqrt(sum / double(w.samples.size()));
}

TEST_F(SynthModule, WithoutItTheMidiMusicIsSilentAndTheWarningNamesTheModule) {
  if (platform::DefaultSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  if (!fs::exists(DemoGameFolder() / "QAV_RT.ldb")) GTEST_SKIP() << "the demo game is not built";
  const std::string args = "--game '" + DemoGameFolder().string() + "' --rtp '" + (BinFolder() / "RTP").string() +
                           "' --seed 1 --frames 240 --audio-out ";
  ASSERT_EQ(Run(args + Path("with.wav")), 0) << stderr_;
  EXPECT_EQ(stderr_.find("warning"), std::string::npos) << stderr_;
  EXPECT_GT(Rms(Read("with.wav")), 500.0);

  // The same file under another folder (a copy where no hard link may be made).
  fs::create_directories(root_ / "bin");
  std::error_code ec;
  fs::create_hard_link(Binary(), root_ / "bin/QAV_RT", ec);
  if (ec) fs::copy_file(Binary(), root_ / "bin/QAV_RT");
  ASSERT_EQ(Run(args + Path("without.wav"), Path("bin/QAV_RT")), 0) << stderr_;
  EXPECT_NE(stderr_.find("warning: module qav-rt-synth.so not found (looked at " + Path("bin/qav-rt-synth.so")),
            std::string::npos)
      << stderr_;
  EXPECT_NE(stderr_.find("MIDI music stays silent"), std::string::npos) << stderr_;
  EXPECT_EQ(Read("without.wav").size(), Read("with.wav").size());
  EXPECT_LT(Rms(Read("without.wav")), 1.0);
}

}  // namespace
}  // namespace qav::e2e
