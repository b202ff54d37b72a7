// Audio back ends: the headless WAV recording, FluidSynth rendering, MP3 decoding with libmpg123.
#include <gtest/gtest.h>

#include "platform/audio/AudioBackends.h"
#include "player/audio/AudioSonvale.h"
#include "player/audio/Sonvale.h"
#include "player/audio/WaveFile.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using test::Smf;
using test::TrackBuilder;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TEST(HeadlessAudioTest, EachFrameTickRecords800SampleFramesToAValidWav) {
  test::TempDir dir;
  const std::string out = dir.Path("out.wav");
  auto device = platform::MakeHeadlessAudioDevice(out);
  int pulls = 0;
  ASSERT_TRUE(device->Open([&](std::span<int16_t> s) {
    EXPECT_EQ(s.size(), 1600u);
    // Each pull writes its own number times 100 plus a small ripple, so the first sample of the
    // second pull, samples[1600], must be 100. That shows the ticks are recorded in order, with no
    // gap.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(pulls * 100 + static_cast<int>(i % 7));
    ++pulls;
  }));
  for (int i = 0; i < 3; ++i) device->FrameTick();
  // Valid after every tick, before closing.
  const TWaveData w = ReadWaveFile(ReadAll(out));
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.format.samplesPerSec, 48000u);
  EXPECT_EQ(w.Frames(), 3 * 800);
  EXPECT_EQ(w.samples[1600], 100);
  device->Close();
  device->FrameTick();  // closed: pulls nothing
  EXPECT_EQ(pulls, 3);
  // The recording cannot be created in a folder that does not exist, and Open reports this by
  // returning false.
  EXPECT_FALSE(platform::MakeHeadlessAudioDevice(dir.Path("no/such/folder/out.wav"))->Open([](std::span<int16_t>) {}));
}

TEST(HeadlessAudioTest, AHeadlessRunRecordsTheSameSoundEveryTime) {
  test::TempDir dir;
  const std::string song = dir.File("song.mid", Smf(480, {TrackBuilder().Event(0, {0x90, 60, 100}).End(960).bytes}));
  const std::string sound = dir.File("sound.wav", test::SineWave(22050, 11025));
  // One complete session, from setting the back ends to releasing them, so that the second run
  // starts from the same state as the first.
  auto run = [&](const std::string& out) {
    auto device = platform::MakeHeadlessAudioDevice(out);
    SonvaleSetBackends({device.get(), [] { return platform::MakeSilentSynth(); }, nullptr});
    SonvaleInit();
    SonvaleInitMidi();
    SonvaleInitWave();
    SonvalePlayMusic(song);
    for (int frame = 0; frame < 40; ++frame) {
      if (frame == 5 || frame == 17) SonvalePlaySound(sound, 80, 150, 20);
      SonvaleFrameTick();
    }
    // The back ends hold a plain pointer to the device, so the player is freed and the back ends
    // are cleared before the device is destroyed. The file is read only after that.
    SonvaleFree();
    SonvaleSetBackends({});
    device.reset();
    return ReadAll(out);
  };
  const auto first = run(dir.Path("a.wav"));
  const auto second = run(dir.Path("b.wav"));
  // A 44-byte header, then 40 ticks of 800 frames at 4 bytes each: 128044 bytes.
  EXPECT_EQ(first.size(), 44u + 40 * 800 * 4);
  EXPECT_EQ(first, second);
  const TWaveData w = ReadWaveFile(first);
  // Guards against two equal but silent recordings. The synth is the silent one, so this level has
  // to come from the sound played at frames 5 and 17.
  EXPECT_GT(test::Rms(w.samples, 1), 500.0);
}

TEST(FluidSynthTest, RendersGeneralMidiNotesFromTheDefaultSoundFont) {
  // Checked before the skip, because a missing SoundFont file can be tested on any machine.
  EXPECT_EQ(platform::MakeFluidSynth("/nonexistent/none.sf2"), nullptr);
  if (platform::DefaultSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // An empty path selects the default SoundFont, which the line above has shown to exist.
  auto synth = platform::MakeFluidSynth("");
  ASSERT_NE(synth, nullptr);
  const uint8_t reset[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  synth->SysEx(reset);
  std::vector<float> quiet(4800 * 2);
  // Rendered before any note is sent, to show that the synth is quiet on its own and the later
  // level comes from the note.
  synth->Render(quiet);
  synth->ShortMessage(0x000010C0);                // program 16 (organ) on channel 0
  synth->ShortMessage(0x007F3C90);                // note 60, velocity 127
  std::vector<float> loud(4800 * 2);
  synth->Render(loud);
  auto rms = [](const std::vector<float>& v, size_t side) {
    double sum = 0;
    for (size_t i = side; i < v.size(); i += 2) sum += double(v[i]) * v[i];
    return std::sqrt(sum / (v.size() / 2));
  };
  EXPECT_LT(rms(quiet, 0), 1e-4);
  EXPECT_GT(rms(loud, 0), 0.01);
  EXPECT_GT(rms(loud, 1), 0.01);
  synth->Reset();
}

TEST(Mp3Test, DecodesLoopsAndPlaysThroughTheFrontEnd) {
  if (!test::HaveTool("sox") || !test::HaveTool("lame")) GTEST_SKIP() << "sox or lame is not installed";
  test::TempDir dir;
  const std::string mp3 = dir.Path("tone.mp3");
  const std::string make = "sox -n -r 44100 -c 2 -b 16 " + dir.Path("tone.wav") + " synth 0.5 sine 440 gain -6 && lame --quiet -b 128 " +
                           dir.Path("tone.wav") + " " + mp3;
  ASSERT_EQ(std::system(make.c_str()), 0);

  auto decoder = platform::MakeMp3Decoder();
  ASSERT_NE(decoder, nullptr);
  // The same decoder is used for the next Open, so a refused file must not spoil it.
  EXPECT_FALSE(decoder->Open(dir.File("junk.mp3", std::vector<uint8_t>(10, 0))));
  ASSERT_TRUE(decoder->Open(mp3));
  EXPECT_EQ(decoder->Rate(), 44100);
  // Room for one second, about twice the tone, so a single Read is expected to reach the end and
  // the next one to return 0.
  std::vector<int16_t> pcm(44100 * 2);
  const size_t frames = decoder->Read(pcm);
  EXPECT_GT(frames, 20000u);  // half a second plus the encoder's padding
  // Read counts frames, while the vector counts samples of both sides. The unused tail must go or
  // it would lower the level.
  pcm.resize(frames * 2);
  // A gain of -6 dB halves full scale to a peak near 16384, and a sine's RMS is its peak divided
  // by the square root of 2, about 11585. The wide tolerance allows for the silent padding.
  EXPECT_NEAR(test::Rms(pcm, 0), 16384 / std::sqrt(2.0), 2500);
  std::vector<int16_t> rest(44100 * 2);
  EXPECT_EQ(decoder->Read(rest), 0u);
  ASSERT_TRUE(decoder->Rewind());
  EXPECT_GT(decoder->Read(rest), 0u);

  test::PulledDevice device;
  TAudioSonvale audio(&device, nullptr, [] { return platform::MakeMp3Decoder(); });
  ASSERT_TRUE(audio.PlayMusic(mp3));
  audio.SetMusicVolume(100);
  audio.FadeInMusic(0);
  const auto start = device.Pull(4800);
  EXPECT_GT(test::Rms(start, 0), 5000.0);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_FALSE(audio.HasMusicLooped());
  // One more second at 48000 Hz runs well past the half-second tone, so it must have started
  // again.
  device.Pull(48000);
  EXPECT_TRUE(audio.HasMusicLooped());
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.SetMusicBalance(0);
  audio.SetMusicTempo(200);
  EXPECT_EQ(audio.MP3Player()->DevicePan(), -3000);
  EXPECT_EQ(audio.MP3Player()->DeviceRate(), 200);
  const auto left = device.Pull(4800);
  // A pan of -3000 hundredths of a decibel is -30 dB, so the right side has 10^(-30/20), about
  // 0.032, of the left side's amplitude.
  EXPECT_NEAR(test::Rms(left, 1) / test::Rms(left, 0), std::pow(10.0, -1.5), 0.01);
}

}  // namespace
}  // namespace qav
