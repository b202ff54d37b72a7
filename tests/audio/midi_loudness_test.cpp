// MIDI music against wave music: a song played from its MIDI file is about as loud as the
// same notes recorded into a wave file the way music is mastered (peak at -1 dBFS). The
// package's MIDI songs play at one loudness, so that a battle is not a jump in volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/audio/AudioBackends.h"
#include "player/audio/AudioSonvale.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

constexpr int kSeconds = 12;

// `path` played as music at `volume` percent through the front end and FluidSynth on the
// system's SoundFont: `seconds` of the mixed output, interleaved stereo.
std::vector<int16_t> Render(const std::string& path, int volume, int seconds = kSeconds) {
  test::PulledDevice device;
  TAudioSonvale audio(&device, [] { return platform::MakeFluidSynth(""); }, Mp3DecoderFactory());
  EXPECT_TRUE(audio.InitMidi());
  EXPECT_TRUE(audio.InitWave());
  EXPECT_TRUE(audio.PlayMusic(path)) << path;
  audio.SetMusicVolume(volume);
  std::vector<int16_t> out;
  for (int i = 0; i < seconds * 60; ++i) {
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
  for (const char* song : {"Town", "Field", "Dungeon", "Title", "Battle"}) {
    const std::string midi = std::string(bin) + "/RTP/Music/" + song + ".mid";
    std::vector<int16_t> played = Render(midi, 100);
    // The recording is taken quietly, so that nothing in it is limited before it is mastered.
    std::vector<int16_t> quiet = Render(midi, 25);
    EXPECT_LT(Peak(quiet), 29000) << song;
    const std::string wave = dir.File(std::string(song) + ".wav", Mastered(quiet));
    std::vector<int16_t> recorded = Render(wave, 100);
    const double difference = 20.0 * std::log10(Rms(played) / Rms(recorded));
    EXPECT_LE(std::abs(difference), 3.0) << song << ": MIDI " << Rms(played) << ", wave " << Rms(recorded);
    // The MIDI output never clips.
    EXPECT_LT(Peak(played), 32767) << song;
  }
}

// Every MIDI song of the package, played quietly (so that nothing is limited), lies within 3 dB of the songs'
// median loudness (RMS over the first 7 seconds, which the shortest song fills).
TEST(MidiLoudness, ThePackagesSongsPlayAtOneLoudness) {
  if (platform::DefaultSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const char* bin = std::getenv("QAV_BIN");
  if (bin == nullptr) GTEST_SKIP() << "QAV_BIN not set";
  std::map<std::string, double> level;  // dBFS
  for (const char* song : {"Title", "Town", "Field", "Dungeon", "Battle", "Boss", "Victory", "Inn", "GameOver", "Boat",
                           "Ship", "Airship"}) {
    const std::vector<int16_t> played = Render(std::string(bin) + "/RTP/Music/" + song + ".mid", 25, 7);
    level[song] = 20.0 * std::log10(std::max(Rms(played), 1.0) / 32767.0);
  }
  std::vector<double> sorted;
  for (const auto& [song, db] : level) sorted.push_back(db);
  std::sort(sorted.begin(), sorted.end());
  const double median = (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2.0;
  for (const auto& [song, db] : level) EXPECT_LE(std::abs(db - median), 3.0) << song << " at " << db << " dBFS, median " << median;
}

}  // namespace
}  // namespace qav
