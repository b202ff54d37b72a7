// A small Standard MIDI File writer for the package's songs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qav::demo {

class MidiTrack {
public:
  // Events are added at absolute ticks in any order; Bytes() sorts them (stable).
  void Note(int tick, int channel, int key, int velocity, int length);
  void Program(int tick, int channel, int program);
  void Controller(int tick, int channel, int controller, int value);
  void Tempo(int tick, int microsPerQuarter);
  std::vector<uint8_t> Bytes(int endTick) const;

private:
  struct Event {
    int Tick;
    int Order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> Data;
  };
  std::vector<Event> events_;
};

// Writes a format-1 file with `division` ticks per quarter note.
void WriteMidi(const std::string& path, const std::vector<MidiTrack>& tracks, int division, int endTick);

}  // namespace qav::demo
