// Standard MIDI File reader: the whole song as one time-ordered event list.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace qav {

enum class MidiEventKind : uint8_t { Channel, Tempo, SysEx, Other };

struct TMidiEvent {
  int64_t tick = 0;
  MidiEventKind kind = MidiEventKind::Other;
  // Channel messages: status in bits 0-7, data bytes in bits 8-15 and 16-23; else 0.
  uint32_t shortMessage = 0;
  uint32_t tempo = 0;       // tempo events: microseconds per quarter note
  int32_t sysexIndex = -1;  // system-exclusive events starting with 0xF0: index in the sysex list
  // Meta events: 0xFF, type, data; system-exclusive events: status (0xF0/0xF7), bytes.
  std::vector<uint8_t> data;
};

inline constexpr size_t kMaxMidiEvents = 100000;

struct TMidiSong {
  int division = 0;  // ticks per quarter note
  std::vector<TMidiEvent> events;
  // Messages ready for the device; index 0 is the GM reset built at load.
  std::vector<std::vector<uint8_t>> sysex;
  int64_t endTick = 0;
  int64_t loopTick = 0;
  size_t loopIndex = 0;
};

// Reads a Standard MIDI File. Throws EInvalidMidiFile for a bad header or track header,
// a division that is not ticks per quarter note, or a track running past the end of the
// file. Bad event data found while merging the tracks gives an empty song instead.
TMidiSong ReadMidiSong(std::span<const uint8_t> bytes);

}  // namespace qav
