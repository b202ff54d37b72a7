// Music and sounds of the kinds newer tools write: wide and float PCM, IMA ADPCM, MP3 in
// a wave file, Ogg Vorbis and Opus music looping through the front end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/AudioBackends.h"
#include "platform/audio/OggEncoders.h"
#include "player/audio/AudioErrors.h"
#include "player/audio/AudioSonvale.h"
#include "player/audio/WaveFile.h"
#include "player/core/PlayLog.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using test::Chunk;
using test::FmtBody;
using test::PutLe;
using test::Riff;

// The bit patterns are copied with memcpy, as reading a float through an integer pointer is
// undefined, and then written low byte first as wave files store them.
std::vector<uint8_t> Floats32(std::initializer_list<float> v) {
  std::vector<uint8_t> b;
  for (float f : v) {
    uint32_t raw;
    std::memcpy(&raw, &f, 4);
    PutLe(b, raw, 4);
  }
  return b;
}

std::vector<uint8_t> Floats64(std::initializer_list<double> v) {
  std::vector<uint8_t> b;
  for (double d : v) {
    uint64_t raw;
    std::memcpy(&raw, &d, 8);
    // The 64-bit pattern goes out in two halves, the low one first, which gives the same bytes as
    // one little-endian 8-byte value.
    PutLe(b, uint32_t(raw), 4);
    PutLe(b, uint32_t(raw >> 32), 4);
  }
  return b;
}

// The extensible header over a plain tag (PCM 1 or float 3).
std::vector<uint8_t> Extensible(int subTag, int channels, int rate, int bits) {
  auto b = FmtBody(0xFFFE, channels, rate, bits);
  // 22 is the size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
  // of sub-format, the latter being the 2-byte tag and the 14 bytes of `rest`.
  PutLe(b, 22, 2);
  PutLe(b, uint32_t(bits), 2);
  // Mask 3 is front left plus front right, 4 is front centre for mono.
  PutLe(b, channels == 2 ? 3 : 4, 4);
  PutLe(b, uint32_t(subTag), 2);
  const uint8_t rest[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  b.insert(b.end(), rest, rest + 14);
  return b;
}

TEST(WaveKinds, WideAndFloatSamplesBecomeTheirTop16Bits) {
  // Read as little-endian triples these are 0x123456, the lowest 24-bit value and -1. Dropping the
  // low byte leaves 0x1234, -32768 and -1. The 32-bit data below loses its two low bytes in the
  // same way. Floats are scaled by 32768 and clipped, so 0.5 gives 16384 while 1.0 and 1.5 both
  // give 32767.
  const std::vector<uint8_t> pcm24 = {0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF};
  const std::vector<uint8_t> pcm32 = {0, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF};
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<int16_t> samples;
  } cases[] = {
      {"24-bit", Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 24)), Chunk("data", pcm24)}), {0x1234, -32768, -1}},
      {"24-bit extensible", Riff({Chunk("fmt ", Extensible(1, 1, 44100, 24)), Chunk("data", pcm24)}), {0x1234, -32768, -1}},
      {"32-bit", Riff({Chunk("fmt ", FmtBody(1, 2, 44100, 32)), Chunk("data", pcm32)}), {0x1234, -1}},
      {"float", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 32)), Chunk("data", Floats32({0.5f, -1.0f, 1.5f, -0.25f, 0.0f}))}),
       {16384, -32768, 32767, -8192, 0}},
      {"float extensible", Riff({Chunk("fmt ", Extensible(3, 1, 48000, 32)), Chunk("data", Floats32({0.5f, -2.0f}))}),
       {16384, -32768}},
      {"double", Riff({Chunk("fmt ", FmtBody(3, 1, 48000, 64)), Chunk("data", Floats64({0.25, 1.0}))}), {8192, 32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TWaveData w = ReadWaveFileAnyKind(c.file, nullptr);
    EXPECT_EQ(w.samples, c.samples);
    // The format describes the converted samples, not the file: the 24-bit mono case reports 16
    // bits and 44100 x 1 x 2 = 88200 bytes per second.
    EXPECT_EQ(w.format.bitsPerSample, 16);
    EXPECT_EQ(w.bytesPerSecond, w.format.samplesPerSec * uint32_t(w.channels) * 2);
    // The classic reader keeps refusing them.
    EXPECT_THROW(ReadWaveFile(c.file), EInvalidWaveFile);
  }
}

TEST(WaveKinds, ImaAdpcmDecodesStepByStep) {
  // Mono, blocks of 8 bytes: sample 1000 at step index 0, then the nibbles 7, 0, 0, ...
  std::vector<uint8_t> block = {0xE8, 0x03, 0, 0, 0x07, 0, 0, 0};
  auto fmt = FmtBody(17, 1, 22050, 4, 8, 22050 / 2);
  PutLe(fmt, 2, 2);
  // One sample comes from the 4-byte block header and two from each of the 4 data bytes, so a
  // block of 8 bytes holds 1 + 8 = 9.
  PutLe(fmt, 9, 2);  // samples per block
  const TWaveData w = ReadWaveFileAnyKind(Riff({Chunk("fmt ", fmt), Chunk("data", block)}), nullptr);
  // The header bytes E8 03 are 1000. Nibble 7 at step 7 adds 0 + 7 + 3 + 1 = 11 and raises the
  // index by 8, to step 16. Each 0 after that adds an eighth of the current step, rounded down,
  // and lowers the index by one: 16 adds 2, then 14, 13, 12, 11, 10 and 9 add 1 each.
  EXPECT_EQ(w.samples, (std::vector<int16_t>{1000, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019}));
  // Every entry must throw rather than return empty or noisy samples. The last one carries a
  // format tag that the reader does not know.
  const std::vector<std::vector<uint8_t>> bad = {
      Riff({Chunk("fmt ", FmtBody(17, 1, 22050, 4, 7)), Chunk("data", block)}),  // no room for the header groups
      Riff({Chunk("fmt ", FmtBody(17, 1, 22050, 4, 8)), Chunk("data", {1, 2})}),  // no whole header
      Riff({Chunk("fmt ", FmtBody(3, 1, 22050, 16)), Chunk("data", block)}),      // 16-bit float
      Riff({Chunk("fmt ", FmtBody(85, 1, 22050, 0, 1)), Chunk("data", block)}),   // MP3 without a decoder
      Riff({Chunk("fmt ", FmtBody(99, 1, 22050, 16)), Chunk("data", block)}),
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(ReadWaveFileAnyKind(bad[i], nullptr), EInvalidWaveFile) << i;
}

// Half a second of a 440 Hz tone at half scale, stereo.
std::vector<int16_t> Tone(int rate) {
  std::vector<int16_t> s;
  for (int i = 0; i < rate / 2; ++i) {
    // A sine of peak 16384 has an RMS of 16384 / sqrt(2), about 11585, which is the level the
    // tests compare against.
    const auto v = static_cast<int16_t>(std::lround(16384 * std::sin(2.0 * M_PI * 440.0 * i / rate)));
    s.insert(s.end(), {v, v});
  }
  return s;
}

// Plays `path` as music and checks that it sounds, ends, loops from its start and keeps going.
void ExpectLoopingMusic(TAudioSonvale& audio, test::PulledDevice& device, const std::string& path) {
  // A failed ASSERT leaves this helper only, and the calling test goes on with its next statement.
  ASSERT_TRUE(audio.PlayMusic(path));
  audio.SetMusicVolume(100);
  audio.FadeInMusic(0);
  // The device runs at 48000 frames a second, so this is the first 0.1 s of the tone. The tone
  // lasts 24000 device frames, and no loop may be reported yet.
  EXPECT_GT(test::Rms(device.Pull(4800), 0), 5000.0);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_FALSE(audio.HasMusicLooped());
  device.Pull(24000);  // past the end of the half-second tone
  EXPECT_TRUE(audio.HasMusicLooped());
  EXPECT_TRUE(audio.IsMusicPlaying());
  // The pull starts 28800 frames in, 4800 into the second pass, so sound here means that the
  // decoder was rewound and read again.
  EXPECT_GT(test::Rms(device.Pull(4800), 0), 5000.0);
  audio.SetMusicBalance(0);
  audio.SetMusicTempo(50);
  // Ogg music runs in the same player as MP3 music, so its pan and rate are read there.
  EXPECT_EQ(audio.MP3Player()->DevicePan(), -3000);
  EXPECT_EQ(audio.MP3Player()->DeviceRate(), 50);
}

TEST(OggMusic, VorbisAndOpusTonesDecodeRewindAndLoopThroughTheFrontEnd) {
  test::TempDir dir;
  const std::string vorbis = dir.File("tone.ogg", platform::EncodeVorbis(Tone(44100), 44100));
  // Named .ogg too: the first page, not the name, says it is Opus.
  const std::string opus = dir.File("opus_tone.ogg", platform::EncodeOpus(Tone(48000)));
  const struct {
    const char* name;
    std::string path;
    std::unique_ptr<platform::Mp3Decoder> decoder;
    int rate;
  } cases[] = {{"vorbis", vorbis, platform::MakeVorbisDecoder(), 44100}, {"opus", opus, platform::MakeOpusDecoder(), 48000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.decoder->Open(c.path));
    EXPECT_EQ(c.decoder->Rate(), c.rate);
    // There is room for a whole second, twice the tone, so Read has to come back short and report
    // how many frames it really decoded.
    std::vector<int16_t> all(size_t(c.rate) * 2);
    const size_t frames = c.decoder->Read(all);
    // The codecs need not return the exact frame count, so a fiftieth of a second is allowed
    // either way (882 frames at 44100 Hz).
    EXPECT_NEAR(double(frames), c.rate / 2.0, c.rate / 50.0);
    all.resize(frames * 2);
    EXPECT_NEAR(test::Rms(all, 0), 16384 / std::sqrt(2.0), 1500);
    std::vector<int16_t> more(2000);
    // After the end Read gives 0 frames until Rewind is called. The 2000 samples asked for after
    // that are 1000 stereo frames.
    EXPECT_EQ(c.decoder->Read(more), 0u);
    ASSERT_TRUE(c.decoder->Rewind());
    ASSERT_EQ(c.decoder->Read(more), 1000u);
    EXPECT_EQ(std::vector<int16_t>(all.begin(), all.begin() + 2000), more);  // the loop starts where the file does
  }
  EXPECT_FALSE(platform::MakeVorbisDecoder()->Open(dir.File("junk.ogg", std::vector<uint8_t>(100, 'x'))));
  // The Opus decoder has to look at the content, since a Vorbis file is a valid Ogg file as well.
  EXPECT_FALSE(platform::MakeOpusDecoder()->Open(vorbis));

  test::PulledDevice device;
  TAudioSonvale audio(&device, nullptr, nullptr);
  EXPECT_FALSE(audio.PlayMusic(vorbis));  // no decoders given: refused
  audio.SetOggDecoders([] { return platform::MakeVorbisDecoder(); }, [] { return platform::MakeOpusDecoder(); });
  ExpectLoopingMusic(audio, device, vorbis);
  ExpectLoopingMusic(audio, device, opus);
}

TEST(OggMusic, AWaveFileCarryingMp3DataPlays) {
  if (!test::HaveTool("sox") || !test::HaveTool("lame")) GTEST_SKIP() << "sox or lame is not installed";
  test::TempDir dir;
  // A gain of -6 dB is a factor of about 0.5, which gives the half-scale tone that the RMS check
  // below expects.
  const std::string make = "sox -n -r 44100 -c 2 -b 16 " + dir.Path("tone.wav") + " synth 0.5 sine 440 gain -6 && lame --quiet -b 128 " +
                           dir.Path("tone.wav") + " " + dir.Path("tone.mp3");
  ASSERT_EQ(std::system(make.c_str()), 0);
  std::ifstream in(dir.Path("tone.mp3"), std::ios::binary);
  const std::vector<uint8_t> mp3(std::istreambuf_iterator<char>(in), {});
  // 16000 bytes per second is the 128 kbit/s passed to lame. Bit depth 0 and a block size of 1 go
  // with compressed data, which has no fixed sample size.
  const std::string wav = dir.File("mp3.wav", Riff({Chunk("fmt ", FmtBody(85, 2, 44100, 0, 1, 16000)), Chunk("data", mp3)}));

  std::ifstream again(wav, std::ios::binary);
  const TWaveData w = ReadWaveFileAnyKind(std::vector<uint8_t>(std::istreambuf_iterator<char>(again), {}),
                                          [] { return platform::MakeMp3Decoder(); });
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.format.samplesPerSec, 44100u);
  // Half a second is 22050 frames. The bound is loose because an MP3 encoder works in whole frames
  // and adds padding.
  EXPECT_GT(w.Frames(), 20000);
  EXPECT_NEAR(test::Rms(w.samples, 0), 16384 / std::sqrt(2.0), 2500);

  test::PulledDevice device;
  TAudioSonvale audio(&device, nullptr, [] { return platform::MakeMp3Decoder(); });
  ASSERT_TRUE(audio.InitWave());
  ASSERT_TRUE(audio.PlaySound(wav, 100, 100, 50));
  EXPECT_GT(test::Rms(device.Pull(4800), 0), 3000.0);
  ASSERT_TRUE(audio.PlayMusic(wav));
  EXPECT_TRUE(audio.IsMusicPlaying());
  // Strict assets keep the classic reader: the same file is refused.
  SetStrictAssets(true);
  // The copy has a new name because a sound that already sits in a channel under its name is
  // played from there, and the strict reader would not be asked.
  const bool strictPlays = audio.PlaySound(dir.File("mp3_copy.wav", Riff({Chunk("fmt ", FmtBody(85, 2, 44100, 0, 1, 16000)),
                                                                          Chunk("data", mp3)})),
                                           100, 100, 50);
  // The setting is global to the process, so it is put back before the result is checked and later
  // tests run with the default.
  SetStrictAssets(false);
  EXPECT_FALSE(strictPlays);
}

}  // namespace
}  // namespace qav
