// MIDI music against wave music: a song played from its MIDI file is about as loud as the
// same notes recorded into a wave file the way music is mastered (peak at -1 dBFS).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioBackends.h"
#include "player/audio/AudioSonvale.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

constexpr int kSeconds = 12;

// `path` played as music at `volume` percent through the front end and FluidSynth on the
// system's SoundFont: kSeconds of the mixed output, interleaved stereo.
std::vector<int16_t> Render(const std::string& path, int volume) {
  test::PulledDevice device;
  TAudioSonvale audio(&device, [] { return platform::MakeFluidSynth(""); }, Mp3DecoderFactory());
  EXPECT_TRUE(audio.InitMidi());
  EXPECT_TRUE(audio.InitWave());
  EXPECT_TRUE(audio.PlayMusic(path)) << path;
  audio.SetMusicVolume(volume);
  std::vector<int16_t> out;
  for (int i = 0; i < kSeconds * 60; ++i) {
    std::vector<int16_t> part = device.Pull(800);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

double Rms(const std::vector<int16_t>& stereo) { return std::hypot(test::Rms(stereo, 0), test::Rms(stereo, 1)) / std::sqrt(2.0); }

// A 48 kHz stereo 16-bit wave file of `samples` scaled so that its peak is -1 dBFS.
std::vector<uint8_t> Mastered(const std::vector<int16_t>& samples) {
  int peak = 1;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  const double scale = 0.891 * 32767.0 / peak;
  std::vector<uint8_t> data;
  for (int16_t s : samples) test::PutLe(data, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(s * scale))), 2);
  return test::Riff({test::Chunk("fmt ", test::FmtBody(1, 2, 48000, 16)), test::Chunk("data", data)});
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(MidiLoudness, AMidiSongPlaysAsLoudAsTheSameNotesMasteredIntoAWave) {
  if (platform::DefaultSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const char* bin = std::getenv("QAV_BIN");
  if (bin == nullptr) GTEST_SKIP() << "QAV_BIN not set";
  test::TempDir dir;
  // Battle is the package's loud song: its peaks are turned down instead of matched.
  const struct {
    const char* song;
    bool typical;
  } songs[] = {{"Town", true}, {"Field", true}, {"Dungeon", true}, {"Title", true}, {"Battle", false}};
  for (const auto& s : songs) {
    const std::string midi = std::string(bin) + "/RTP/Music/" + s.song + ".mid";
    std::vector<int16_t> played = Render(midi, 100);
    // The recording is taken quietly, so that nothing in it is limited before it is mastered.
    std::vector<int16_t> quiet = Render(midi, 25);
    EXPECT_LT(Peak(quiet), 29000) << s.song;
    const std::string wave = dir.File(std::string(s.song) + ".wav", Mastered(quiet));
    std::vector<int16_t> recorded = Render(wave, 100);
    const double difference = 20.0 * std::log10(Rms(played) / Rms(recorded));
    if (s.typical) {
      EXPECT_LE(std::abs(difference), 3.0) << s.song << ": MIDI " << Rms(played) << ", wave " << Rms(recorded);
    }
    // Loud or not, the MIDI output never clips.
    EXPECT_LT(Peak(played), 32767) << s.song;
  }
}

}  // namespace
}  // namespace qav
