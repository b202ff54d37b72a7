// The audio front end: player choice by content, sound channels and pinning, silent failures.
#include <gtest/gtest.h>

#include <cstring>

#include "player/audio/AudioSonvale.h"
#include "player/audio/Sonvale.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using test::Smf;
using test::TrackBuilder;

// Stands in for libmpg123: accepts files starting with "ID3" and gives a 0.1 s square wave.
class FakeMp3Decoder : public platform::Mp3Decoder {
public:
  bool Open(const std::string& path) override {
    std::ifstream f(path, std::ios::binary);
    char head[3] = {};
    f.read(head, 3);
    // A file shorter than three bytes fails the read and is refused before the comparison.
    return f && std::memcmp(head, "ID3", 3) == 0;
  }
  int Rate() const override { return 44100; }
  size_t Read(std::span<int16_t> out) override {
    size_t n = 0;
    // The limit and the return value are in frames, half the number of samples in `out`. The sign
    // changes every 50 frames, and after 4410 frames the loop writes nothing and 0 is returned
    // until Rewind sets the position back.
    for (; n < out.size() / 2 && at_ < 4410; ++n, ++at_) out[2 * n] = out[2 * n + 1] = (at_ / 50) % 2 ? 8000 : -8000;
    return n;
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }

private:
  int at_ = 0;
};

std::vector<uint8_t> LongSong() {
  // 96000 ticks are 200 beats, or 100 seconds at the default tempo, so this song does not reach
  // its loop in the tests that use it.
  return Smf(480, {TrackBuilder().Event(0, {0x90, 60, 100}).Event(96000, {0x80, 60, 0}).End().bytes});
}

struct FrontEnd {
  // The device is declared before the front end that keeps a pointer to it, so it is destroyed
  // after it.
  test::PulledDevice device;
  test::TempDir dir;
  std::unique_ptr<TAudioSonvale> audio;
  explicit FrontEnd(bool withMp3 = true) {
    audio = std::make_unique<TAudioSonvale>(
        &device, [] { return std::make_unique<test::RecordingSynth>(); },
        withMp3 ? Mp3DecoderFactory([] { return std::make_unique<FakeMp3Decoder>(); }) : Mp3DecoderFactory());
    EXPECT_TRUE(audio->InitMidi());
    EXPECT_TRUE(audio->InitWave());
  }
  // Returns the path of the written file. The default of 48000 frames is one second, long enough
  // to stay busy while a test fills the channels.
  std::string Sound(const std::string& name, int frames = 48000) { return dir.File(name, test::SineWave(48000, frames)); }
  // Sixty of these ticks make one second of sound.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device.FrameTick();
  }
  int ChannelOf(const std::string& path) {
    // Paths are compared in expanded form, so "./boom.wav" finds the channel that holds
    // "boom.wav". The lowest matching channel is returned, or -1 if none holds the file.
    for (int i = 0; i < 16; ++i) {
      if (audio->WavePlayer()->Channel(i).FileName() == ExpandFileName(path)) return i;
    }
    return -1;
  }
};

TEST(SonvaleTest, MusicPlayerIsChosenByContentBeforeExtension) {
  enum class Player { None, Midi, Wave, Mp3 };
  struct Case {
    const char* name;
    std::vector<uint8_t> content;
    bool result;
    Player playing;
  };
  const std::vector<uint8_t> mp3{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0};
  auto badHeader = LongSong();
  // Byte 7 is the low byte of the MIDI header length, which is 6 in a standard file.
  badHeader[7] = 7;
  // MIDI and wave data are recognised under any name, while MP3 data needs its extension, in
  // either case: the same bytes play as song.MP3 and are refused as mp3.wav.
  const Case cases[] = {
      {"midi.mp3", LongSong(), true, Player::Midi},
      {"wave.mid", test::SineWave(22050, 22050), true, Player::Wave},
      {"song.MP3", mp3, true, Player::Mp3},
      {"mp3.wav", mp3, false, Player::None},
      {"short.mid", {'M', 'T', 'h'}, false, Player::None},
      {"bad.mid", badHeader, false, Player::None},
      {"empty.mid", Smf(480, {{0x00, 60, 100}}), true, Player::None},  // loads, but the song is empty
      {"broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, Player::None},
      {"noise.mp3", {'x', 'y', 'z', 'w'}, false, Player::None},
  };
  for (const Case& c : cases) {
    FrontEnd fe;
    // Other music is already playing, so the cases without a player also show that a failed or
    // empty song stops what was there before.
    ASSERT_TRUE(fe.audio->PlayMusic(fe.Sound("before.wav")));
    EXPECT_EQ(fe.audio->PlayMusic(fe.dir.File(c.name, c.content)), c.result) << c.name;
    EXPECT_EQ(fe.audio->MidiPlayer()->Playing(), c.playing == Player::Midi) << c.name;
    EXPECT_EQ(fe.audio->WavePlayer()->Music().IsPlaying(), c.playing == Player::Wave) << c.name;
    EXPECT_EQ(fe.audio->MP3Player()->Playing(), c.playing == Player::Mp3) << c.name;
    EXPECT_EQ(fe.audio->IsMusicPlaying(), c.playing != Player::None) << c.name;
  }
  FrontEnd noMp3(false);
  EXPECT_EQ(noMp3.audio->MP3Player(), nullptr);
  EXPECT_FALSE(noMp3.audio->PlayMusic(noMp3.dir.File("song.mp3", mp3)));
  EXPECT_FALSE(noMp3.audio->PlayMusic(noMp3.dir.Path("missing.mid")));
}

TEST(SonvaleTest, MusicControlsReachEveryPlayerAndPositionPrefersMidiTicks) {
  FrontEnd fe;
  const std::string wave = fe.Sound("music.wav", 48000 * 3);
  ASSERT_TRUE(fe.audio->PlayMusic(wave));
  EXPECT_TRUE(fe.audio->SetMusicVolume(50));
  EXPECT_TRUE(fe.audio->SetMusicTempo(200));
  EXPECT_TRUE(fe.audio->SetMusicBalance(0));
  EXPECT_EQ(fe.audio->MidiPlayer()->Volume(), 50);
  EXPECT_EQ(fe.audio->MP3Player()->Volume(), 50);
  const TWaveVoice& voice = fe.audio->WavePlayer()->Music().Voice(0);
  EXPECT_EQ(voice.deviceVolume, -1750);
  EXPECT_EQ(voice.devicePan, -3000);
  // 200 percent tempo doubles the file's 48000 Hz. Wave music changes pitch together with speed,
  // as it is simply played faster.
  EXPECT_EQ(voice.deviceFrequency, 96000);
  fe.Frames(60);  // one second of sound at double speed: two seconds of the file
  // Wave music reports its position in seconds, MIDI music below in ticks.
  EXPECT_EQ(fe.audio->GetMusicPosition(), 2);
  EXPECT_FALSE(fe.audio->HasMusicLooped());  // wave music never reports a loop

  ASSERT_TRUE(fe.audio->PlayMusic(fe.dir.File("song.mid", LongSong())));
  EXPECT_FALSE(fe.audio->WavePlayer()->Music().IsPlaying());
  fe.Frames(60);
  const int ticks = fe.audio->GetMusicPosition();
  EXPECT_GT(ticks, 700);  // about 860 ticks of song after the 140 ms start-up
  // The upper bound also shows that the 200 percent set for the wave is not carried over to the
  // new song: at double speed the same second would give about 1650 ticks.
  EXPECT_LT(ticks, 1000);
  EXPECT_TRUE(fe.audio->StopMusic());
  EXPECT_FALSE(fe.audio->IsMusicPlaying());
  EXPECT_EQ(fe.audio->GetMusicPosition(), 0);
}

TEST(SonvaleTest, ShortSongReportsItsLoopAndFadeOutSilences) {
  FrontEnd fe;
  ASSERT_TRUE(fe.audio->PlayMusic(fe.dir.File("short.mid", Smf(480, {TrackBuilder().Event(0, {0x90, 60, 100}).End(480).bytes}))));
  // One beat of 500 ms plus 140 ms of start-up puts the end at about 640 ms. Thirty ticks stop at
  // 500 ms, before it, and thirty more reach 1000 ms.
  fe.Frames(30);
  EXPECT_FALSE(fe.audio->HasMusicLooped());
  fe.Frames(30);
  EXPECT_TRUE(fe.audio->HasMusicLooped());
  EXPECT_TRUE(fe.audio->FadeOutMusic(0));
  EXPECT_EQ(fe.audio->MidiPlayer()->FadeLevel(), 0);
}

TEST(SonvaleTest, SameSoundUsesOneChannelAndTheFifthPlayRestartsTheFirstVoice) {
  FrontEnd fe;
  const std::string boom = fe.Sound("boom.wav");
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(fe.audio->PlaySound(boom, 100, 100, 50));
    // One tick between the plays gives the four voices different positions, so it can be told
    // which of them is restarted.
    fe.Frames(1);
  }
  const TWaveBuffer& channel = fe.audio->WavePlayer()->Channel(0);
  EXPECT_EQ(fe.ChannelOf(boom), 0);
  EXPECT_EQ(fe.ChannelOf(fe.dir.Path("./boom.wav")), 0);  // the same file through another path
  for (int v = 0; v < 4; ++v) EXPECT_TRUE(channel.Voice(v).playing) << v;
  // No tick runs between this reading and the checks, so an untouched voice must have exactly the
  // same position and a restarted one exactly 0.
  const int64_t fourth = channel.Voice(3).position;
  ASSERT_TRUE(fe.audio->PlaySound(boom, 100, 100, 50));
  EXPECT_EQ(channel.Voice(0).position, 0);
  EXPECT_EQ(channel.Voice(3).position, fourth);
  EXPECT_FALSE(fe.audio->PlaySound(fe.dir.File("bad.wav", {'R', 'I', 'F', 'F'}), 100, 100, 50));
}

TEST(SonvaleTest, FreeChannelSearchSkipsPinnedAndBusyChannelsThenTakesTheOneAfterTheLast) {
  struct Case {
    int pinned;       // channels pinned with LoadSound first
    int expected;     // channel the extra sound lands on when all are busy
  };
  // In the three cases the last sound went to channel 15, so the one after it wraps round to 0.
  // When nothing is free a pin gives no protection: with one or three pins, channel 0 is taken
  // although it is pinned.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 0}}) {
    FrontEnd fe;
    for (int i = 0; i < c.pinned; ++i) ASSERT_TRUE(fe.audio->LoadSound(fe.Sound("pin" + std::to_string(i) + ".wav")));
    for (int i = 0; i < c.pinned; ++i) EXPECT_TRUE(fe.audio->Pinned(i));
    // No ticks run here, so the sounds started stay busy and the search has to move on to the next
    // channel each time.
    for (int i = c.pinned; i < 16; ++i) {
      const std::string s = fe.Sound("s" + std::to_string(i) + ".wav");
      ASSERT_TRUE(fe.audio->PlaySound(s, 100, 100, 50));
      EXPECT_EQ(fe.ChannelOf(s), i);
    }
    const std::string extra = fe.Sound("extra.wav");
    ASSERT_TRUE(fe.audio->PlaySound(extra, 100, 100, 50));
    EXPECT_EQ(fe.ChannelOf(extra), c.expected) << c.pinned;
    EXPECT_EQ(fe.audio->LastChannel(), c.expected);
  }
  // A pinned channel that is idle is still skipped; a stopped one is free again.
  FrontEnd fe;
  const std::string cursor = fe.Sound("cursor.wav");
  ASSERT_TRUE(fe.audio->LoadSound(cursor));
  const std::string a = fe.Sound("a.wav");
  ASSERT_TRUE(fe.audio->PlaySound(a, 100, 100, 50));
  EXPECT_EQ(fe.ChannelOf(a), 1);
  ASSERT_TRUE(fe.audio->PlaySound(cursor, 100, 100, 50));  // plays where it is pinned
  EXPECT_EQ(fe.ChannelOf(cursor), 0);
  // The cursor sound is still playing in channel 0. It has to be stopped as well as unpinned
  // before the channel counts as free.
  ASSERT_TRUE(fe.audio->StopSounds());
  ASSERT_TRUE(fe.audio->UnloadSound(cursor));
  EXPECT_FALSE(fe.audio->Pinned(0));
  EXPECT_EQ(fe.ChannelOf(cursor), 0);  // stays loaded until reused
  const std::string b = fe.Sound("b.wav");
  ASSERT_TRUE(fe.audio->PlaySound(b, 100, 100, 50));
  // Channel 0 is free again and comes before the unused channel 2, so the cursor sound is replaced
  // here.
  EXPECT_EQ(fe.ChannelOf(b), 0);
}

TEST(SonvaleTest, FreeingTheWavePlayerClearsPinsAndItCanBeCreatedAgain) {
  FrontEnd fe;
  ASSERT_TRUE(fe.audio->LoadSound(fe.Sound("cursor.wav")));
  ASSERT_TRUE(fe.audio->PlayMusic(fe.Sound("music.wav")));
  EXPECT_TRUE(fe.audio->FreeWave());
  // Freeing the player takes its pins and the wave music with it. Afterwards playing a sound fails
  // quietly, while stopping sounds still succeeds because nothing is left to stop.
  EXPECT_EQ(fe.audio->WavePlayer(), nullptr);
  EXPECT_FALSE(fe.audio->Pinned(0));
  EXPECT_FALSE(fe.audio->IsMusicPlaying());
  EXPECT_FALSE(fe.audio->PlaySound(fe.Sound("x.wav"), 100, 100, 50));
  EXPECT_TRUE(fe.audio->StopSounds());
  // The device keeps asking for sound while there is no wave player, and mixing has to cope with
  // that.
  fe.Frames(2);
  ASSERT_TRUE(fe.audio->InitWave());
  EXPECT_EQ(fe.audio->WavePlayer()->ChannelCount(), 16);
  ASSERT_TRUE(fe.audio->PlaySound(fe.Sound("y.wav"), 100, 100, 50));
  EXPECT_EQ(fe.ChannelOf(fe.dir.Path("y.wav")), 0);
}

TEST(SonvaleTest, MovieSoundPlaysWhatIsQueuedThenSilenceAndStopsWithItsMovie) {
  FrontEnd fe;
  EXPECT_FALSE(fe.audio->QueueMovieSound(std::vector<int16_t>{1, 2}));  // no movie yet
  ASSERT_TRUE(fe.audio->StartMovieSound());
  std::vector<int16_t> queued;
  // The values name their frame and side: left is 1000 + i and right is -1000 - i, so any mix-up
  // of order or channels shows in the checks.
  for (int i = 0; i < 1000; ++i) queued.insert(queued.end(), {int16_t(1000 + i), int16_t(-1000 - i)});
  ASSERT_TRUE(fe.audio->QueueMovieSound(queued));
  // The queue counts frames, not samples: 2000 values are 1000 stereo frames.
  EXPECT_EQ(fe.audio->MovieSoundQueued(), 1000u);
  const std::vector<int16_t> first = fe.device.Pull(800);
  EXPECT_EQ(first[0], 1000);
  EXPECT_EQ(first[1], -1000);
  EXPECT_EQ(first[2 * 799], 1799);
  EXPECT_EQ(fe.audio->MovieSoundQueued(), 200u);
  // The queue runs dry in the middle of a pull: the rest is silence until more comes.
  const std::vector<int16_t> second = fe.device.Pull(800);
  // Frame 199 of this pull is frame 999 of the queue, the last one, whose right sample is -1000 -
  // 999 = -1999. The next frame is already silence.
  EXPECT_EQ(second[2 * 199 + 1], -1999);
  EXPECT_EQ(second[2 * 200], 0);
  EXPECT_EQ(fe.audio->MovieSoundQueued(), 0u);
  ASSERT_TRUE(fe.audio->QueueMovieSound(std::vector<int16_t>{300, 300}));
  // An empty queue does not end the movie sound: new samples play without another StartMovieSound.
  EXPECT_EQ(fe.device.Pull(1)[0], 300);
  ASSERT_TRUE(fe.audio->QueueMovieSound(queued));
  EXPECT_TRUE(fe.audio->StopMovieSound());
  EXPECT_EQ(fe.audio->MovieSoundQueued(), 0u);
  // Stopping drops the frames still queued, so the next pull does not start with 1000.
  EXPECT_EQ(fe.device.Pull(1)[0], 0);
}

TEST(SonvaleTest, GameThreadControlsAreSafeWhileTheDeviceThreadMixes) {
  // The device lives outside the inner block, so the front end is destroyed while the device
  // thread may still be asking for sound, and `pulls` can be read afterwards.
  test::ThreadedDevice device;
  test::TempDir dir;
  const std::string song = dir.File("song.mid", LongSong());
  const std::string wave = dir.File("music.wav", test::SineWave(22050, 2205));
  const std::string mp3 = dir.File("song.mp3", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0});
  {
    TAudioSonvale audio(&device, [] { return std::make_unique<test::RecordingSynth>(); },
                        [] { return std::make_unique<FakeMp3Decoder>(); });
    for (int round = 0; round < 30; ++round) {
      // Let the device thread mix between the rounds (a mutex is not fair).
      const int before = device.pulls.load();
      while (device.pulls.load() == before) std::this_thread::yield();
      ASSERT_TRUE(audio.InitMidi());
      ASSERT_TRUE(audio.InitWave());
      // The three kinds take turns so that switching players also happens during mixing. Most
      // results are not checked, since they depend on how the two threads interleave.
      audio.PlayMusic(round % 3 == 0 ? song : round % 3 == 1 ? wave : mp3);
      audio.SetMusicVolume(round * 3);
      audio.SetMusicTempo(50 + round * 10);
      audio.FadeOutMusic(round);
      audio.PlaySound(wave, 100, 100 + round, round);
      audio.LoadSound(wave);
      audio.IsMusicPlaying();
      audio.GetMusicPosition();
      // The wave player is freed in every round but the MIDI player in every fifth, so InitMidi is
      // also called while its player exists and must still return true.
      audio.FreeWave();
      if (round % 5 == 0) audio.FreeMidi();
    }
  }
  // Each of the 30 rounds waits for at least one new pull, so fewer would mean that the device
  // thread did not mix alongside.
  EXPECT_GE(device.pulls.load(), 30);
}

TEST(SonvaleTest, NoDeviceMeansNoPlayers) {
  test::PulledDevice device;
  device.openable = false;
  TAudioSonvale audio(&device, [] { return std::make_unique<test::RecordingSynth>(); },
                      [] { return std::make_unique<FakeMp3Decoder>(); });
  EXPECT_FALSE(audio.InitMidi());
  EXPECT_FALSE(audio.InitWave());
  EXPECT_FALSE(audio.PlayMusic("/nonexistent.mid"));
  EXPECT_TRUE(audio.StopSounds());
  EXPECT_FALSE(audio.IsMusicPlaying());
  // Here there is neither a device nor a synthesizer, as the factory returns null. InitMidi has to
  // report that as a plain failure.
  TAudioSonvale noSynth(nullptr, [] { return nullptr; }, nullptr);
  EXPECT_FALSE(noSynth.InitMidi());
}

TEST(SonvaleTest, FlatFunctionsDoNothingBeforeInitAndAfterFree) {
  test::TempDir dir;
  const std::string song = dir.File("song.mid", LongSong());
  const std::string sound = dir.File("sound.wav", test::SineWave(22050, 2205));
  auto all = [&] {
    // A braced list is evaluated from left to right, so the calls run in the order written. The
    // position is a number and is reduced to whether it differs from 0.
    return std::vector<bool>{SonvaleInitMidi(),          SonvaleInitWave(),           SonvaleFreeWave(),
                             SonvalePlayMusic(song),     SonvaleFadeInMusic(10),      SonvaleFadeOutMusic(10),
                             SonvaleSetMusicVolume(50),  SonvaleSetMusicTempo(50),    SonvaleSetMusicBalance(50),
                             SonvaleStopMusic(),         SonvaleIsMusicPlaying(),     SonvaleHasMusicLooped(),
                             SonvalePlaySound(sound, 100, 100, 50), SonvaleStopSounds(), SonvaleLoadSound(sound),
                             SonvaleUnloadSound(sound),  SonvaleGetMusicPosition() != 0};
  };
  test::PulledDevice device;
  test::PulledDevice* pulled = &device;
  // Giving the backends does not create the front end. Until SonvaleInit the functions must still
  // return false, even the two that create players.
  SonvaleSetBackends({&device, [] { return std::make_unique<test::RecordingSynth>(); }, nullptr});
  EXPECT_FALSE(SonvaleFree());
  for (bool result : all()) EXPECT_FALSE(result);

  ASSERT_TRUE(SonvaleInit());
  // A second Init is refused while the front end exists, just as a second Free is refused below.
  EXPECT_FALSE(SonvaleInit());
  EXPECT_TRUE(SonvaleInitMidi());
  EXPECT_TRUE(SonvaleInitWave());
  EXPECT_TRUE(SonvalePlayMusic(song));
  EXPECT_TRUE(SonvalePlaySound(sound, 100, 100, 50));
  for (int i = 0; i < 30; ++i) SonvaleFrameTick();
  EXPECT_TRUE(SonvaleIsMusicPlaying());
  // Thirty ticks are 500 ms, of which 360 are song after the start-up, or roughly 345 ticks.
  EXPECT_GT(SonvaleGetMusicPosition(), 100);
  EXPECT_EQ(pulled->locks, 0);  // every lock was released
  EXPECT_TRUE(SonvaleFree());
  EXPECT_FALSE(SonvaleFree());
  for (bool result : all()) EXPECT_FALSE(result);
  // The backends hold a pointer to the local device, so they are cleared before it goes out of
  // scope.
  SonvaleSetBackends({});
}

}  // namespace
}  // namespace qav
