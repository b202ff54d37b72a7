// Wave files and wave buffers: RIFF checks, ADPCM against sox, device controls, rendered levels.
#include <gtest/gtest.h>

#include <cmath>

#include "player/audio/AudioErrors.h"
#include "player/audio/WaveFile.h"
#include "player/audio/WavePlayer.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using test::Chunk;
using test::FmtBody;
using test::Riff;

// The cast to unsigned keeps the two's complement bits, so -1 is written as FF FF and not as a
// wider negative number.
std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> samples) {
  std::vector<uint8_t> b;
  for (int16_t s : samples) test::PutLe(b, static_cast<uint16_t>(s), 2);
  return b;
}

TEST(WaveFileTest, RejectsWhatTheDeviceCannotPlay) {
  const auto data = Chunk("data", Pcm16({1, 2, 3, 4}));
  // The format declares a coefficient table with the single pair (256, 0), so 0 is the one valid
  // predictor index. The block below starts with predictor 1, one past the end of that table, and
  // the reader must refuse it before looking the pair up.
  auto adpcmFmt = FmtBody(2, 1, 22050, 4, 256);
  for (uint32_t v : {32u, 1012u, 1u}) test::PutLe(adpcmFmt, v, 2);  // extension size, samples per block, 1 coefficient
  test::PutLe(adpcmFmt, 256, 2);
  test::PutLe(adpcmFmt, 0, 2);
  std::vector<uint8_t> badPredictor = {1, 16, 0, 0, 0, 0, 0};  // predictor 1 of 1
  const std::vector<std::vector<uint8_t>> cases = {
      Riff({Chunk("fmt ", FmtBody(3, 1, 44100, 32)), data}),          // IEEE float
      Riff({Chunk("fmt ", FmtBody(1, 0, 44100, 16)), data}),          // no channels
      Riff({Chunk("fmt ", FmtBody(1, 3, 44100, 16)), data}),          // three channels
      Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), data}),              // rate 0
      Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 12)), data}),          // 12 bits
      Riff({Chunk("fmt ", FmtBody(1, 2, 44100, 16, 2)), data}),       // block align too small
      Riff({Chunk("fmt ", std::vector<uint8_t>(14, 1)), data}),       // short format
      Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 16))}),                // no data
      Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 16)), Chunk("data", {})}),  // no sound
      Riff({Chunk("fmt ", adpcmFmt), Chunk("data", badPredictor)}),
      std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'},
  };
  // The index in the message is the position in the list above, counted from 0, since the cases
  // carry no names of their own.
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_THROW(ReadWaveFile(cases[i]), EInvalidWaveFile) << "case " << i;
  auto pastEnd = Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 16)), data});
  // The data chunk closes the file with a 4-byte id, a 4-byte size and 8 bytes of samples. Twelve
  // bytes from the end is therefore the low byte of the size, which goes from 8 to 9.
  pastEnd[pastEnd.size() - 12] = 9;  // the data chunk claims more bytes than follow
  EXPECT_THROW(ReadWaveFile(pastEnd), EInvalidWaveFile);
  try {
    ReadWaveFile(cases[0]);
  } catch (const EInvalidWaveFile& e) {
    EXPECT_STREQ(e.what(), "Invalid wave file");
  }
}

// An odd chunk is followed by a pad byte that its size does not count. A reader that forgot the
// pad would look for the next chunk id one byte early and miss the format or the data, so the odd
// chunk stands before both.
TEST(WaveFileTest, SkipsOtherChunksIncludingOddLengthOnesAndConverts8Bit) {
  const auto list = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});  // odd length, padded
  const auto file = Riff({list, Chunk("fmt ", FmtBody(1, 1, 8000, 8, 1, 0)), list, Chunk("data", {0x80, 0xFF, 0x00})});
  const TWaveData w = ReadWaveFile(file);
  // 8-bit samples are unsigned with silence at 0x80 and become (v - 128) * 256: 0x80 gives 0, 0xFF
  // gives 32512 and 0x00 gives -32768.
  EXPECT_EQ(w.samples, (std::vector<int16_t>{0, 127 * 256, -32768}));
  EXPECT_EQ(w.format.samplesPerSec, 8000u);
  EXPECT_EQ(w.bytesPerSecond, 8000u);  // the file said 0 bytes per second
  // Five samples in two channels make two whole frames with one sample left over.
  const TWaveData stereo = ReadWaveFile(Riff({Chunk("fmt ", FmtBody(1, 2, 44100, 16)), Chunk("data", Pcm16({1, -1, 2, -2, 3}))}));
  EXPECT_EQ(stereo.Frames(), 2);  // a trailing half frame is dropped
}

TEST(WaveFileTest, DecodesMsAdpcmExactlyLikeSox) {
  if (!test::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
  test::TempDir dir;
  for (const char* channels : {"1", "2"}) {
    const std::string in = dir.Path("in.wav"), adpcm = dir.Path("adpcm.wav"), ref = dir.Path("ref.wav");
    const std::string make = std::string("sox -n -r 22050 -c ") + channels + " -b 16 " + in +
                             " synth 0.3 sine 440 sine 1234 && sox " + in + " -e ms-adpcm " + adpcm + " && sox " + adpcm +
                             " -e signed-integer -b 16 " + ref;
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto read = [](const std::string& path) {
      std::ifstream f(path, std::ios::binary);
      return ReadWaveFile(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}));
    };
    const TWaveData decoded = read(adpcm);
    const TWaveData expected = read(ref);
    EXPECT_EQ(decoded.channels, std::atoi(channels));
    EXPECT_EQ(decoded.format.bitsPerSample, 16);
    // The decoded sound may run longer than sox's, so the comparison covers sox's length. This has
    // to be an ASSERT: with a shorter result std::equal below would read past the end of the
    // decoded samples.
    ASSERT_GE(decoded.samples.size(), expected.samples.size());
    // 0.3 s at 22050 Hz is 6615 frames, so this floor keeps an empty or cut-off reference from
    // passing as equal.
    ASSERT_GT(expected.samples.size(), 6000u);
    EXPECT_TRUE(std::equal(expected.samples.begin(), expected.samples.end(), decoded.samples.begin()))
        << channels << " channel(s)";
  }
}

// A wave buffer holding a full-scale-ish 1 kHz sine, 48000 frames at `rate`.
struct BufferRig {
  // Must be declared before the buffer, which is constructed from it; members are initialised in
  // declaration order.
  TAudioClock clock;
  TWaveBuffer buffer{clock};
  explicit BufferRig(int rate = 48000, int frames = 48000) {
    buffer.Assign(std::make_shared<const TWaveData>(ReadWaveFile(test::SineWave(rate, frames, 1000.0))), "/s.wav");
  }
  // Mixes into a silent interleaved stereo block and then moves the clock on by the same number of
  // frames. Fades follow that clock, but the new level is applied by Update(), which a test has to
  // call itself. Clamping comes before the cast because a mix value of 1.0 scales to 32768, one
  // more than int16_t holds.
  std::vector<int16_t> Render(int frames) {
    std::vector<float> mix(static_cast<size_t>(frames) * 2, 0.0f);
    buffer.Render(mix);
    clock.frames += frames;
    std::vector<int16_t> out;
    for (float f : mix) out.push_back(static_cast<int16_t>(std::lrint(std::clamp(f * 32768.0f, -32768.0f, 32767.0f))));
    return out;
  }
};

TEST(WaveBufferTest, DeviceControlsFollowVolumePanAndTempo) {
  struct Case {
    int volume, balance, tempo, rate;
    int deviceVolume, devicePan, deviceFrequency;
  };
  // Volume maps to volume * 35 - 3500, so 50 gives -1750 and 1 gives -3465, while 0 drops to
  // -10000. Balance maps to (balance - 50) * 60 and stops at 3000, as 150 shows. Frequency is rate
  // * tempo / 100 cut to a whole number, 22050 * 1 / 100 = 220, and is held within 100 to 100000.
  const Case cases[] = {
      {100, 50, 100, 22050, 0, 0, 22050},      {50, 0, 1, 22050, -1750, -3000, 220},
      {0, 100, 10000, 44100, -10000, 3000, 100000}, {1, 150, 0, 8000, -3465, 3000, 100},
  };
  for (const Case& c : cases) {
    BufferRig rig(c.rate, 100);
    rig.buffer.Play(c.volume, c.tempo, false, c.balance);
    const TWaveVoice& v = rig.buffer.Voice(0);
    EXPECT_EQ(v.deviceVolume, c.deviceVolume);
    EXPECT_EQ(v.devicePan, c.devicePan);
    EXPECT_EQ(v.deviceFrequency, c.deviceFrequency);
  }
}

TEST(WaveBufferTest, RenderedLevelsMatchTheDecibelControls) {
  BufferRig full;
  full.buffer.Play(100, 100, true, 50);
  // 4800 frames are 0.1 s, exactly 100 periods of the 1 kHz tone, so the RMS is not skewed by a
  // partial cycle.
  const auto ref = full.Render(4800);
  const double fullRms = test::Rms(ref, 0);
  EXPECT_NEAR(fullRms, 16000 / std::sqrt(2.0), 200);
  EXPECT_NEAR(test::Rms(ref, 1), fullRms, 1);

  struct Case {
    int volume, balance;
    double left, right;  // expected RMS relative to full
  };
  // The controls count hundredths of a decibel, so the amplitude factor is 10^(value / 2000):
  // about 0.133 for -1750 and 0.032 for -3000. Panning lowers the far side and leaves the near one
  // at full level, and volume and pan attenuation multiply.
  const double db17 = std::pow(10.0, -1750 / 2000.0), db30 = std::pow(10.0, -3000 / 2000.0);
  for (const Case c : {Case{50, 50, db17, db17}, Case{0, 50, 0, 0}, Case{100, 0, 1, db30}, Case{100, 100, db30, 1},
                       Case{50, 0, db17, db17 * db30}}) {
    BufferRig rig;
    rig.buffer.Play(c.volume, 100, true, c.balance);
    const auto out = rig.Render(4800);
    EXPECT_NEAR(test::Rms(out, 0) / fullRms, c.left, 0.005) << c.volume << "/" << c.balance;
    EXPECT_NEAR(test::Rms(out, 1) / fullRms, c.right, 0.005) << c.volume << "/" << c.balance;
  }
}

TEST(WaveBufferTest, TempoChangesTheRateAndSoundsEndUnlessLooping) {
  // Tempo 200 consumes two source frames per output frame, so 48000 frames last 24000. The two
  // renders stop 100 frames before the end and 100 after it.
  for (const auto& [tempo, framesPlayed] : {std::pair{100, 48000}, std::pair{200, 24000}, std::pair{50, 96000}}) {
    BufferRig rig;
    rig.buffer.Play(100, tempo, false, 50);
    rig.Render(framesPlayed - 100);
    EXPECT_TRUE(rig.buffer.IsPlaying()) << tempo;
    rig.Render(200);
    EXPECT_FALSE(rig.buffer.IsPlaying()) << tempo;
  }
  BufferRig looping;
  looping.buffer.Play(100, 100, true, 50);
  // Two full passes and 10 frames more: the position must have wrapped to just past the start.
  looping.Render(48000 * 2 + 10);
  EXPECT_TRUE(looping.buffer.IsPlaying());
  EXPECT_NEAR(looping.buffer.Position(), 0.0, 0.01);
}

TEST(WaveBufferTest, FivePlaysRestartTheFirstVoiceAndFadesRunOnTheClock) {
  BufferRig rig;
  for (int i = 0; i < 4; ++i) {
    rig.buffer.Play(100, 100, false, 50);
    rig.Render(4800);
  }
  // Four plays have used voices 0 to 3, so the next one comes round to voice 0. That is the oldest
  // sound, with 19200 frames rendered against 4800 for voice 3.
  EXPECT_EQ(rig.buffer.NextVoice(), 0);
  EXPECT_GT(rig.buffer.Voice(0).position, rig.buffer.Voice(3).position);
  rig.buffer.Play(100, 100, false, 50);
  EXPECT_EQ(rig.buffer.Voice(0).position, 0);
  EXPECT_EQ(rig.buffer.NextVoice(), 1);

  rig.buffer.FadeOut(1000);
  for (int i = 0; i < 10; ++i) {
    rig.Render(2400);  // 50 ms
    rig.buffer.Update();
  }
  // Ten steps of 50 ms are half of the 1000 ms fade, so the level is 50 and goes through the same
  // volume formula as Play.
  EXPECT_EQ(rig.buffer.Voice(0).fadeLevel, 50);
  EXPECT_EQ(rig.buffer.Voice(0).deviceVolume, 50 * 35 - 3500);
  rig.buffer.FadeOut(10);  // ignored while fading out
  rig.Render(24000);
  rig.buffer.Update();
  // The full second has now passed. Level 0 gives -10000, not the -3500 the formula alone would
  // yield.
  EXPECT_EQ(rig.buffer.Voice(0).deviceVolume, -10000);
  // A fade of zero length takes effect at once, without rendering or Update().
  rig.buffer.FadeIn(0);
  EXPECT_EQ(rig.buffer.Voice(2).deviceVolume, 0);
}

}  // namespace
}  // namespace qav
