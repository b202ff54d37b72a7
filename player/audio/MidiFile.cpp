// Standard MIDI File reader: header, tracks, events, and the merge into one list.
#include "player/audio/MidiFile.h"

#include <algorithm>
#include <queue>

#include "player/audio/AudioErrors.h"

namespace qav {
namespace {

uint32_t BigEndian(std::span<const uint8_t> b, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// One track's bytes and reading state. Every byte read checks the bytes left.
struct Track {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  int runningStatus = -1;
  int64_t nextTick = 0;

  size_t Remaining() const { return bytes.size() - at; }
  uint8_t Byte() {
    if (at >= bytes.size()) throw EInvalidMidiFile();
    return bytes[at++];
  }
  // Variable-length number: 7-bit groups, most significant first; at most four bytes.
  uint32_t Number() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    throw EInvalidMidiFile();
  }
  void Block(std::vector<uint8_t>& out, uint32_t length) {
    if (length > Remaining()) throw EInvalidMidiFile();
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }

  TMidiEvent ReadEvent() {
    TMidiEvent e;
    e.tick = nextTick;
    const uint8_t first = Byte();
    if (first == 0xFF) {
      const uint8_t type = Byte();
      const uint32_t length = Number();
      e.data = {0xFF, type};
      Block(e.data, length);
      if (type == 0x51) {
        if (length != 3) throw EInvalidMidiFile();
        e.kind = MidiEventKind::Tempo;
        e.tempo = BigEndian(e.data, 2, 3);
      }
    } else if (first >= 0xF0) {
      const uint32_t length = Number();
      e.data = {first};
      Block(e.data, length);
      e.kind = MidiEventKind::SysEx;
    } else {
      uint32_t status;
      uint32_t data1;
      if (first >= 0x80) {
        runningStatus = first;
        status = first;
        data1 = Byte();
      } else {
        if (runningStatus < 0) throw EInvalidMidiFile();
        status = static_cast<uint32_t>(runningStatus);
        data1 = first;
      }
      uint32_t data2 = 0;
      if (status < 0xC0 || status > 0xDF) data2 = Byte();
      e.kind = MidiEventKind::Channel;
      e.shortMessage = status | (data1 << 8) | (data2 << 16);
    }
    if (Remaining() > 0) nextTick += Number();
    return e;
  }
};

void Merge(TMidiSong& song, std::vector<Track>& tracks) {
  // Smallest next tick first; on a tie the lower track number.
  using Key = std::pair<int64_t, size_t>;
  std::priority_queue<Key, std::vector<Key>, std::greater<>> ready;
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].Remaining() > 0) ready.push({tracks[i].nextTick, i});
  }
  while (!ready.empty()) {
    const size_t i = ready.top().second;
    ready.pop();
    if (song.events.size() >= kMaxMidiEvents) throw EInvalidMidiFile();
    TMidiEvent e = tracks[i].ReadEvent();
    const uint32_t status = e.shortMessage & 0xFF;
    if (e.kind == MidiEventKind::Channel && status >= 0xB0 && status <= 0xBF && ((e.shortMessage >> 8) & 0xFF) == 111) {
      song.loopTick = e.tick;
      // The list is in tick order, so the first event not below the loop tick is found by bisection.
      const auto first = std::partition_point(song.events.begin(), song.events.end(),
                                              [&](const TMidiEvent& x) { return x.tick < e.tick; });
      song.loopIndex = static_cast<size_t>(first - song.events.begin());
    }
    if (e.kind == MidiEventKind::SysEx && e.data[0] == 0xF0) {
      e.sysexIndex = static_cast<int32_t>(song.sysex.size());
      song.sysex.push_back(e.data);
    }
    song.events.push_back(std::move(e));
    if (tracks[i].Remaining() > 0) ready.push({tracks[i].nextTick, i});
  }
  if (song.events.empty()) throw EInvalidMidiFile();
  song.endTick = song.events.back().tick;
}

}  // namespace

TMidiSong ReadMidiSong(std::span<const uint8_t> bytes) {
  TMidiSong song;
  if (bytes.size() < 14 || BigEndian(bytes, 0, 4) != 0x4D546864 /* MThd */ || BigEndian(bytes, 4, 4) != 6)
    throw EInvalidMidiFile();
  const uint32_t trackCount = BigEndian(bytes, 10, 2);
  song.division = static_cast<int>(BigEndian(bytes, 12, 2));
  // Only ticks per quarter note: 0 would stall the clock, SMPTE time is not supported.
  if (song.division == 0 || (song.division & 0x8000) != 0) throw EInvalidMidiFile();

  std::vector<Track> tracks(trackCount);
  size_t at = 14;
  for (Track& t : tracks) {
    if (bytes.size() - at < 8 || BigEndian(bytes, at, 4) != 0x4D54726B /* MTrk */) throw EInvalidMidiFile();
    const uint32_t length = BigEndian(bytes, at + 4, 4);
    at += 8;
    if (length > bytes.size() - at) throw EInvalidMidiFile();
    t.bytes = bytes.subspan(at, length);
    at += length;
    t.nextTick = t.Number();
  }

  song.sysex.push_back({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  try {
    Merge(song, tracks);
  } catch (const EInvalidMidiFile&) {
    // A bad song is an empty, silent one.
    song.events.clear();
    song.sysex.clear();
    song.endTick = song.loopTick = 0;
    song.loopIndex = 0;
  }
  return song;
}

}  // namespace qav
