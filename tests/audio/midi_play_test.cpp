// MIDI player: start-up steps, leading-silence skip, loop point, volume/pan scaling, fades, tempo.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/audio/AudioErrors.h"
#include "player/audio/MidiPlay.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using Message = test::RecordingSynth::Message;
using test::Smf;
using test::TrackBuilder;

// A player on a recording output, driven one millisecond at a time like the mixer does.
struct Rig {
  // Declared first because members are initialised in declaration order and both the output and
  // the player are handed this clock while they are built.
  TAudioClock clock;
  test::RecordingSynth out{&clock};
  TMidiPlayer player{out, clock};

  // Messages sent while loading and starting are dropped, so a test sees what the ticks send. The
  // clock is not reset: a second Start on the same rig goes on from the present time.
  void Start(const std::vector<uint8_t>& smf) {
    player.Load(smf, "song.mid");
    player.Play();
    out.messages.clear();
  }
  // The tick runs before the clock moves, so the first tick of a fresh rig happens at 0 ms and
  // RunMs(n) ends with the tick at n - 1. To see what is sent at 140 ms a test has to run 141.
  void RunMs(int ms) {
    for (int i = 0; i < ms; ++i) {
      player.Tick();
      clock.frames += TAudioClock::kFramesPerMs;
    }
  }
  // The matches are copied in the order they were sent, so a result outlives a later clear of the
  // recording.
  std::vector<Message> Where(auto pred) const {
    std::vector<Message> found;
    std::copy_if(out.messages.begin(), out.messages.end(), std::back_inserter(found), pred);
    return found;
  }
  // The mask drops the channel in the low four bits, so a note on any of the 16 channels counts. A
  // note-on of velocity 0 would count as well.
  std::vector<Message> NoteOns() const {
    return Where([](const Message& m) { return (m.Status() & 0xF0) == 0x90; });
  }
};

TEST(MidiPlayTest, StartUpResetsPitchRangeVolumesAndPansBeforeTheFirstNote) {
  Rig rig;
  rig.Start(Smf(480, {TrackBuilder().Event(0, {0x90, 60, 100}).End(480).bytes}));
  rig.RunMs(300);
  const auto& m = rig.out.messages;
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0].sysex, (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(m[0].ms, 50);
  // Controllers 101 and 100 select a registered parameter, 6 and 38 set its value. Four messages
  // for 16 channels make the 64 expected below.
  const auto rpn = rig.Where([](const Message& x) { return x.IsControl(101) || x.IsControl(100) || x.IsControl(6) || x.IsControl(38); });
  ASSERT_EQ(rpn.size(), 64u);
  EXPECT_EQ(rpn.front().ms, 100);
  EXPECT_EQ(rpn[2].Data2(), 2);  // two semitones
  const auto volumes = rig.Where([](const Message& x) { return x.IsControl(7); });
  ASSERT_EQ(volumes.size(), 16u);
  EXPECT_EQ(volumes.front().ms, 120);
  EXPECT_EQ(volumes.front().Data2(), 100);
  const auto pans = rig.Where([](const Message& x) { return x.IsControl(10); });
  ASSERT_EQ(pans.size(), 16u);
  EXPECT_EQ(pans.front().ms, 130);
  EXPECT_EQ(pans.front().Data2(), 64);
  const auto notes = rig.NoteOns();
  ASSERT_FALSE(notes.empty());
  // A note on the song's first tick sounds 140 ms after Play, once the start-up steps are done.
  // The other tests add this 140 to their run times.
  EXPECT_EQ(notes.front().ms, 140);
}

TEST(MidiPlayTest, SkipsLeadingSilenceToHalfABeatBeforeTheFirstSound) {
  struct Case {
    uint32_t firstNote;
    int64_t start;
  };
  // Half a beat is 240 of the 480 ticks, so a first note at 2000 starts the song at 1760, while
  // one at 100 would give a negative start and is held at 0. The program change at tick 0 does not
  // count as sound, or the third case would start at 0 too.
  for (const Case c : {Case{0, 0}, Case{100, 0}, Case{2000, 1760}}) {
    Rig rig;
    rig.Start(Smf(480, {TrackBuilder().Event(0, {0xC0, 1}).Event(c.firstNote, {0x90, 60, 100}).End(480).bytes}));
    EXPECT_EQ(rig.player.SongPosition(), c.start) << c.firstNote;
  }
}

TEST(MidiPlayTest, LoopsAtController111AndSetsReachedEnd) {
  // 120 beats per minute at 480 ticks: one tick every ~1.04 ms; the song ends at 3840.
  Rig rig;
  // Controller 111 and the second note share tick 1920. The note comes after the marker in the
  // track, so it belongs to the repeated part.
  rig.Start(Smf(480, {TrackBuilder()
                          .Event(0, {0x90, 60, 100})
                          .Event(1920, {0xB0, 111, 0})
                          .Event(0, {0x90, 62, 100})
                          .Event(1920, {0x80, 62, 0})
                          .End()
                          .bytes}));
  // 3800 ms of song are about 3648 ticks: past the second note at 1920 and short of the end at
  // 3840, which comes after 4000 ms.
  rig.RunMs(140 + 3800);
  EXPECT_FALSE(rig.player.ReachedEnd());
  EXPECT_EQ(rig.NoteOns().size(), 2u);
  rig.RunMs(200);
  EXPECT_TRUE(rig.player.ReachedEnd());
  EXPECT_TRUE(rig.player.Playing());
  const auto notes = rig.NoteOns();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[2].Data1(), 62);  // the first note is before the loop point and not repeated
  // The position goes back to the loop point at 1920 and counts on from there, instead of running
  // past 3840.
  EXPECT_LT(rig.player.SongPosition(), 2200);
}

TEST(MidiPlayTest, LoopPointAtTheEndPlaysOnceAndStaysPlaying) {
  // The marker is the last event, at tick 1920 in the first case and on the tick of the note-off,
  // 960, in the second. The 3000 ms run below covers about 2880 ticks, so both songs are well past
  // their end when they are checked.
  for (uint32_t loopDelta : {960u, 0u}) {
    Rig rig;
    rig.Start(Smf(480, {TrackBuilder()
                            .Event(0, {0x90, 60, 100})
                            .Event(960, {0x80, 60, 0})
                            .Event(loopDelta, {0xB0, 111, 0})
                            .bytes}));
    rig.RunMs(140 + 3000);
    EXPECT_EQ(rig.NoteOns().size(), 1u);
    EXPECT_TRUE(rig.player.ReachedEnd());
    EXPECT_TRUE(rig.player.Playing());
  }
  // All events at one tick and no loop point: nothing to loop over, no endless resending.
  Rig rig;
  // Both events lie on tick 50, which 400 ms pass easily. A player that went back to the start at
  // the end would send the note again and again.
  rig.Start(Smf(480, {TrackBuilder().Event(50, {0x90, 60, 100}).Event(0, {0x80, 60, 0}).bytes}));
  rig.RunMs(400);
  EXPECT_EQ(rig.NoteOns().size(), 1u);
}

TEST(MidiPlayTest, ScalesSongVolumesAndPansWithClamps) {
  struct Case {
    int volume, balance, cc7, cc10, sent7, sent10;
  };
  // Volume scales controller 7 as a percentage: 50 percent of 100 sends 50, and 150 counts as 100,
  // so 127 stays 127. Balance 50 leaves the pan alone, 0 and 100 move a centred 64 to 0 and 127,
  // and 75 moves a pan of 100 up to the ceiling of 127.
  const Case cases[] = {
      {100, 50, 100, 64, 100, 64}, {50, 50, 100, 64, 50, 64},  {150, 50, 127, 30, 127, 30},
      {0, 100, 90, 64, 0, 127},    {-5, 0, 90, 64, 0, 0},      {100, 75, 127, 100, 127, 127},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Start(Smf(480, {TrackBuilder()
                            .Event(0, {0x90, 60, 1})
                            .Event(480, {0xB3, 7, static_cast<uint8_t>(c.cc7)})
                            .Event(0, {0xB3, 10, static_cast<uint8_t>(c.cc10)})
                            .End(480)
                            .bytes}));
    // The start-up volumes and pans must be out before the settings change, and the recording is
    // cleared after the setters. The 600 ms that follow reach tick 480 (500 ms) but not the end at
    // 960, so the song's two controllers are seen exactly once.
    rig.RunMs(140);
    rig.player.SetVolume(c.volume);
    rig.player.SetBalance(c.balance);
    rig.out.messages.clear();
    rig.RunMs(600);
    const auto v = rig.Where([](const Message& m) { return m.Status() == 0xB3 && m.Data1() == 7; });
    const auto p = rig.Where([](const Message& m) { return m.Status() == 0xB3 && m.Data1() == 10; });
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(v[0].Data2(), c.sent7) << c.volume << "/" << c.cc7;
    EXPECT_EQ(p[0].Data2(), c.sent10) << c.balance << "/" << c.cc10;
  }
  // The setters clamp without a song being loaded: volume to at most 100, tempo to 1 through 10000
  // percent, balance to at least 0.
  Rig rig;
  rig.player.SetVolume(150);
  rig.player.SetTempo(0);
  EXPECT_EQ(rig.player.Volume(), 100);
  EXPECT_EQ(rig.player.TempoPercent(), 1);
  rig.player.SetTempo(20000);
  rig.player.SetBalance(-1);
  EXPECT_EQ(rig.player.TempoPercent(), 10000);
  EXPECT_EQ(rig.player.Balance(), 0);
}

TEST(MidiPlayTest, FadesScaleAllChannelVolumes) {
  Rig rig;
  rig.Start(Smf(480, {TrackBuilder().Event(0, {0x90, 60, 1}).End(48000).bytes}));
  rig.RunMs(200);
  rig.out.messages.clear();
  // No tick follows before the check, so a fade of zero length has to send its 16 volume messages
  // from within the call.
  rig.player.FadeOut(0);  // silences every channel at once
  auto v = rig.Where([](const Message& m) { return m.IsControl(7); });
  ASSERT_EQ(v.size(), 16u);
  EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](const Message& m) { return m.Data2() == 0; }));

  rig.out.messages.clear();
  rig.player.FadeIn(1000);  // from 0 to 100 in a second, applied every 100 ms
  rig.RunMs(500);
  v = rig.Where([](const Message& m) { return m.IsControl(7) && m.Status() == 0xB0; });
  // Steps 100 ms apart give at least five messages in 500 ms. The last may belong to the step at
  // 400 ms or a later one, hence a tolerance of 10 around 50.
  ASSERT_GE(v.size(), 5u);
  EXPECT_EQ(v[0].Data2(), 0);
  EXPECT_NEAR(v.back().Data2(), 50, 10);
  rig.RunMs(700);
  EXPECT_EQ(rig.player.FadeLevel(), 100);
}

TEST(MidiPlayTest, TempoPercentScalesTheSongClock) {
  EXPECT_EQ(MidiInterval(500000, 100), 500000);
  EXPECT_EQ(MidiInterval(500000, 200), 250000);
  // 655370 is 10 x 65537, and 65537 does not fit in 16 bits. The closest product that does is
  // 59579 x 11 = 655369.
  EXPECT_EQ(MidiInterval(655370, 100), 655369);  // 16-bit quotient x divisor, smallest remainder
  EXPECT_EQ(MidiInterval(1000, 100), 1000);
  // At 10000 percent these fall below one microsecond (99 becomes 0.99), and the result is held at
  // 1 so that the interval can't be zero.
  for (int64_t tiny : {0, 1, 99}) EXPECT_EQ(MidiInterval(tiny, 10000), 1) << tiny;

  struct Case {
    int percent;
    int64_t afterSecond;
  };
  // One second at the default 500000 microseconds per beat is two beats, or 960 ticks. The
  // position is first read after the 140 ms of start-up so that they don't shorten the measured
  // second.
  for (const Case c : {Case{100, 960}, Case{200, 1920}, Case{50, 480}}) {
    Rig rig;
    rig.Start(Smf(480, {TrackBuilder().Event(0, {0x90, 60, 1}).End(480000).bytes}));
    rig.player.SetTempo(c.percent);
    rig.RunMs(140);
    const int64_t before = rig.player.SongPosition();
    rig.RunMs(1000);
    EXPECT_NEAR(rig.player.SongPosition() - before, c.afterSecond, c.afterSecond / 100 + 1) << c.percent;
  }
  // A tempo event of 0 microseconds keeps the clock running instead of dividing by zero.
  Rig rig;
  rig.Start(Smf(480, {TrackBuilder().Event(0, {0xFF, 0x51, 3, 0, 0, 0}).Event(0, {0x90, 60, 1}).End(0x0FFFFFFF).bytes}));
  rig.RunMs(200);
  // At the default tempo the 60 ms after start-up would be about 58 ticks, so passing 1000 shows
  // that the zero was taken as a very short beat. The far end of the track keeps the song from
  // looping back below the limit.
  EXPECT_GT(rig.player.SongPosition(), 1000);
}

TEST(MidiPlayTest, SongSysexIsSentAndEndsThePeriod) {
  Rig rig;
  // In a MIDI file the byte after 0xF0 is the length, here 3. It is not part of the message, so
  // the expected bytes go straight from 0xF0 to 0x41.
  rig.Start(Smf(480, {TrackBuilder()
                          .Event(0, {0xF0, 0x03, 0x41, 0x10, 0xF7})
                          .Event(0, {0x90, 60, 100})
                          .End(480)
                          .bytes}));
  rig.RunMs(141);
  const auto sysex = rig.Where([](const Message& m) { return m.ms == 140 && !m.sysex.empty(); });
  ASSERT_EQ(sysex.size(), 1u);
  EXPECT_EQ(sysex[0].sysex, (std::vector<uint8_t>{0xF0, 0x41, 0x10, 0xF7}));
  // The note has the same song tick as the sysex but must wait for the next player tick, at 141
  // ms.
  EXPECT_TRUE(rig.NoteOns().empty());
  rig.RunMs(1);
  ASSERT_EQ(rig.NoteOns().size(), 1u);
  EXPECT_EQ(rig.NoteOns()[0].ms, 141);
}

TEST(MidiPlayTest, StopSilencesEveryChannelAndBadSongsStaySilent) {
  Rig rig;
  rig.Start(Smf(480, {TrackBuilder().Event(0, {0x90, 60, 100}).End(480).bytes}));
  rig.RunMs(150);
  rig.out.messages.clear();
  rig.player.Stop();
  EXPECT_FALSE(rig.player.Playing());
  // Stopping releases the sustain pedal (64) as well as sending all notes off (123), since a held
  // pedal would keep released notes sounding.
  EXPECT_EQ(rig.Where([](const Message& m) { return m.IsControl(64) && m.Data2() == 0; }).size(), 16u);
  EXPECT_EQ(rig.Where([](const Message& m) { return m.IsControl(123); }).size(), 16u);

  // The track starts with a data byte where a status byte is needed. Load accepts it without
  // throwing and Play then has nothing to start, unlike the song with division 0 and no tracks
  // below, which Load rejects.
  rig.Start(Smf(480, {{0x00, 60, 100}}));  // running status first: an empty song
  EXPECT_FALSE(rig.player.Playing());
  EXPECT_THROW(rig.player.Load(Smf(0, {}), "bad.mid"), EInvalidMidiFile);
  rig.player.Play();
  EXPECT_FALSE(rig.player.Playing());
}

}  // namespace
}  // namespace qav
