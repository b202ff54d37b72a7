// Standard MIDI File reader: header checks, bounds, merge order, loop point, bad songs.
#include <gtest/gtest.h>

#include "player/audio/AudioErrors.h"
#include "player/audio/MidiFile.h"
#include "tests/audio/AudioTestKit.h"

namespace qav {
namespace {

using test::Smf;
using test::TrackBuilder;

// Gives three events, because the end of the track is counted along with the note-on and the
// note-off.
std::vector<uint8_t> OneNoteTrack() { return TrackBuilder().Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).End().bytes; }

TEST(MidiFileTest, RejectsBadHeadersAndTracksThatRunPastTheEnd) {
  // Most bad files below are copies of this one with a single field changed, so each refusal has
  // one cause. Offset 7 is the low byte of the header length, 11 of the track count and 21 of the
  // track length; 12 and 13 hold the division.
  const auto good = Smf(480, {OneNoteTrack()});
  auto headerLength7 = good;
  headerLength7[7] = 7;
  auto division0 = good;
  division0[12] = division0[13] = 0;
  auto smpte = good;
  // The top bit of the division marks time-code timing instead of ticks per quarter note, and such
  // files are refused.
  smpte[12] = 0xE7;  // -25 frames per second
  smpte[13] = 40;
  auto trackTooLong = good;
  trackTooLong[21] += 1;
  auto notMTrk = good;
  notMTrk[14] = 'X';
  auto moreTracksThanThere = good;
  moreTracksThanThere[11] = 2;
  const std::vector<uint8_t> emptyTrack = Smf(480, {{}});
  // 0x81 says that another length byte follows, but the track ends there. A track whose first
  // delta cannot be read throws, unlike the bad events of the next test.
  const std::vector<uint8_t> truncatedDelta = Smf(480, {{0x81}});
  const std::vector<std::vector<uint8_t>> cases = {
      {},  headerLength7, division0, smpte, trackTooLong, notMTrk, moreTracksThanThere, emptyTrack, truncatedDelta,
      std::vector<uint8_t>(good.begin(), good.begin() + 13)};
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_THROW(ReadMidiSong(cases[i]), EInvalidMidiFile) << "case " << i;
  }
  // Checks only the text. That an exception is thrown at all was already checked in the loop
  // above.
  try {
    ReadMidiSong(headerLength7);
  } catch (const EInvalidMidiFile& e) {
    EXPECT_STREQ(e.what(), "Invalid MIDI File");
  }
  EXPECT_EQ(ReadMidiSong(good).events.size(), 3u);
}

// Here the header and track lengths are right and only the events are bad. The reader then returns
// a song with nothing in it and does not throw. The reset message that a good song carries is
// missing too, and valid notes before the fault are dropped.
TEST(MidiFileTest, BadEventDataGivesAnEmptySong) {
  const std::vector<std::vector<uint8_t>> badTracks = {
      {0x00, 60, 100},                                 // running status before any status byte
      {0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1},            // tempo event of length 2
      {0x00, 0xFF, 0x01, 0x10, 'a', 'b'},              // text longer than the track
      {0x00, 0xF0, 0x7F},                              // system-exclusive length past the end
      {0x00, 0x90, 60},                                // note-on missing its second data byte
      {0x00, 0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01, 0x80, 60, 0},  // five-byte delta
  };
  for (size_t i = 0; i < badTracks.size(); ++i) {
    const TMidiSong song = ReadMidiSong(Smf(480, {badTracks[i]}));
    EXPECT_TRUE(song.events.empty()) << "case " << i;
    EXPECT_TRUE(song.sysex.empty()) << "case " << i;
  }
}

TEST(MidiFileTest, MergesTracksByTickWithTiesToTheLowerTrack) {
  const auto t0 = TrackBuilder().Event(10, {0x90, 1, 1}).Event(10, {0x90, 3, 1}).End().bytes;
  const auto t1 = TrackBuilder().Event(0, {0x91, 0, 1}).Event(10, {0x91, 2, 1}).Event(10, {0x91, 4, 1}).End().bytes;
  // t1 is passed first, so it is the lower track and wins ties. Deltas add up within a track: t1's
  // notes fall on ticks 0, 10 and 20, t0's on 10 and 20.
  const TMidiSong song = ReadMidiSong(Smf(96, {t1, t0}));
  std::vector<int> notes;
  for (const auto& e : song.events) {
    // The list also holds the end-of-track events, which carry no note.
    if (e.kind == MidiEventKind::Channel) notes.push_back(static_cast<int>((e.shortMessage >> 8) & 0xFF));
  }
  // Ticks 0, 10, 10, 20, 20: at equal ticks the first-listed track comes first.
  EXPECT_EQ(notes, (std::vector<int>{0, 2, 1, 4, 3}));
  EXPECT_EQ(song.endTick, 20);
}

TEST(MidiFileTest, ReadsRunningStatusTempoSysexAndTheLoopPoint) {
  const auto t = TrackBuilder()
                     .Event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})  // 500000 us
                     .Event(0, {0xC0, 5})                             // one data byte
                     .Event(0, {0xF0, 0x03, 0x43, 0x10, 0xF7})
                     .Event(100, {0x90, 60, 100})
                     .Event(0, {62, 100})  // running status
                     .Event(1820, {0xB0, 111, 0})
                     .Event(0, {0x80, 60, 0})
                     .Event(1920, {0x80, 62, 0})
                     .End()
                     .bytes;
  const TMidiSong song = ReadMidiSong(Smf(480, {t}));
  ASSERT_EQ(song.events.size(), 9u);
  EXPECT_EQ(song.events[0].kind, MidiEventKind::Tempo);
  EXPECT_EQ(song.events[0].tempo, 500000u);
  EXPECT_EQ(song.events[1].shortMessage, 0x05C0u);
  EXPECT_EQ(song.events[2].kind, MidiEventKind::SysEx);
  // Index 0 is taken by a reset message that the reader adds itself, so the file's first
  // system-exclusive message is number 1. The added one is not among the nine events.
  EXPECT_EQ(song.events[2].sysexIndex, 1);
  ASSERT_EQ(song.sysex.size(), 2u);
  EXPECT_EQ(song.sysex[0], (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  // The 0xF0 is kept in front, but the length byte 0x03 from the file is not stored.
  EXPECT_EQ(song.sysex[1], (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0xF7}));
  // The data bytes 62 and 100 reuse the earlier status 0x90, packed with the status lowest.
  EXPECT_EQ(song.events[4].shortMessage, 0x643E90u);
  // Controller 111 marks the loop start, at tick 100 + 1820 = 1920. loopIndex is the place of that
  // controller event itself, the sixth in the list.
  EXPECT_EQ(song.loopTick, 1920);
  EXPECT_EQ(song.loopIndex, 5u);
  EXPECT_EQ(song.endTick, 3840);
}

TEST(MidiFileTest, SongOfMoreThanTheEventLimitIsEmpty) {
  TrackBuilder atLimit;
  // Stops one short of the limit, because End adds the last event.
  for (size_t i = 0; i + 1 < kMaxMidiEvents; ++i) atLimit.Event(1, {0xA0, 1, 1});
  // Copied before End is added, so that one more event can go in front of the end marker. This
  // song then has exactly one event too many, and it is emptied, not cut short.
  auto overLimit = atLimit;
  atLimit.End();
  overLimit.Event(1, {0xA0, 1, 1}).End();
  EXPECT_EQ(ReadMidiSong(Smf(96, {atLimit.bytes})).events.size(), kMaxMidiEvents);
  EXPECT_TRUE(ReadMidiSong(Smf(96, {overLimit.bytes})).events.empty());
}

}  // namespace
}  // namespace qav
