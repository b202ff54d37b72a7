// qavtool sound, run as the real program on a folder of music and sounds of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/audio/OggEncoders.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using test::Chunk;
using test::FmtBody;
using test::Riff;

struct Result {
  int exitCode;
  std::string out;
};

// QAV_BIN must be set, as a std::string can't be built from a null pointer. `args` goes to the
// shell as it is, so callers quote the paths in it themselves.
Result Qavtool(const std::string& args, const test::TempDir& dir) {
  const std::string command = "'" + std::string(std::getenv("QAV_BIN")) + "/qavtool' " + args + " > '" +
                              dir.Path("stdout.txt") + "' 2> '" + dir.Path("stderr.txt") + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(dir.Path("stdout.txt"));
  std::stringstream text;
  text << in.rdbuf();
  // On POSIX, system() returns a wait status with the exit code in bits 8 to 15: 0x0100 is exit
  // code 1.
  return {(status >> 8) & 0xFF, text.str()};
}

std::vector<int16_t> Tone(int rate, int frames) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(8000 * std::sin(2.0 * M_PI * 330.0 * i / rate)));
    s.insert(s.end(), {v, v});
  }
  return s;
}

TEST(QavtoolSound, EveryKindIsDescribedAndAPlaceholderIsNamed) {
  if (std::getenv("QAV_BIN") == nullptr) GTEST_SKIP() << "QAV_BIN not set";
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path("game/Music"));
  std::filesystem::create_directories(dir.Path("game/Sound"));
  std::vector<uint8_t> float32;
  for (int i = 0; i < 4800; ++i) test::PutLe(float32, 0x3E800000, 4);  // 0.25
  // Ten blocks of 256 bytes, each with a 4-byte header that gives one sample and 252 bytes that
  // give two apiece: 505 samples. 5050 samples at 22050 Hz are the 0.23 s expected below.
  std::vector<uint8_t> ima(256 * 10, 0x11);
  // 960 ticks are two beats at the default 500 ms, so one second.
  dir.File("game/Music/a.mid", test::Smf(480, {test::TrackBuilder().Event(0, {0x90, 60, 100}).Event(960, {0x80, 60, 0}).End().bytes}));
  dir.File("game/Music/b.ogg", platform::EncodeVorbis(Tone(44100, 22050), 44100));
  dir.File("game/Music/c.opus", platform::EncodeOpus(Tone(48000, 48000)));
  dir.File("game/Sound/d.wav", test::SineWave(22050, 11025));
  dir.File("game/Sound/e.wav", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 32)), Chunk("data", float32)}));
  dir.File("game/Sound/f.wav", Riff({Chunk("fmt ", FmtBody(17, 1, 22050, 4, 256)), Chunk("data", ima)}));
  const std::string g = dir.Path("game");
  const Result r = Qavtool("sound '" + g + "'", dir);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // The whole output is compared, so the listing must be sorted by path and contain nothing else.
  EXPECT_EQ(r.out, g + "/Music/a.mid: MIDI 480 ticks per beat 1.00 s\n" +
                       g + "/Music/b.ogg: Ogg Vorbis 44100 Hz 2 ch 0.50 s\n" +
                       g + "/Music/c.opus: Opus 48000 Hz 2 ch 1.00 s\n" +
                       g + "/Sound/d.wav: WAV PCM 16-bit 22050 Hz 1 ch 0.50 s\n" +
                       g + "/Sound/e.wav: WAV float 32-bit 48000 Hz 1 ch 0.10 s\n" +
                       g + "/Sound/f.wav: WAV IMA ADPCM 22050 Hz 1 ch 0.23 s\n");

  const std::string text = "Put the real song here\n";
  dir.File("game/Music/z.mp3", std::vector<uint8_t>(text.begin(), text.end()));
  dir.File("game/Sound/y.wav", Riff({Chunk("fmt ", FmtBody(99, 1, 22050, 16)), Chunk("data", {1, 2})}));
  // The good files are still in the folder, so the two error lines are searched for instead of
  // comparing everything. One unreadable file is enough for exit code 1.
  const Result bad = Qavtool("sound '" + g + "'", dir);
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.out.find(g + "/Music/z.mp3: error: not a sound file (text)\n"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find(g + "/Sound/y.wav: error: Invalid wave file\n"), std::string::npos) << bad.out;
  // A missing folder argument has its own exit code, distinct from 1 for bad files.
  EXPECT_EQ(Qavtool("sound", dir).exitCode, 2);
}

}  // namespace
}  // namespace qav
