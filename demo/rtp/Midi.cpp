// Standard MIDI File writing: variable-length delta times, running status left out for clarity.
#include "demo/rtp/Midi.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace qav::demo {
namespace {

// Seven bits per byte, collected low group first and then emitted in reverse, with the top bit set
// on every byte but the last: 200 becomes 81 48 in hex. Five bytes hold a full 32-bit value.
void PutVar(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = static_cast<uint8_t>(v & 0x7F);
  while (v >>= 7) buf[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
  while (n) out.push_back(buf[--n]);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

}  // namespace

// The channel is or-ed into the status byte, so it must be 0 to 15. Keep length above zero: at the
// same tick the note-off would sort ahead of its own note-on and leave the key sounding.
void MidiTrack::Note(int tick, int channel, int key, int velocity, int length) {
  auto k = static_cast<uint8_t>(std::clamp(key, 0, 127));
  events_.push_back({tick, 1, {static_cast<uint8_t>(0x90 | channel), k, static_cast<uint8_t>(velocity)}});
  events_.push_back({tick + length, 0, {static_cast<uint8_t>(0x80 | channel), k, 0}});
}

// Order 0 puts the program change ahead of note-ons at the same tick.
void MidiTrack::Program(int tick, int channel, int program) {
  events_.push_back({tick, 0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)}});
}

void MidiTrack::Controller(int tick, int channel, int controller, int value) {
  events_.push_back({tick, 0, {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller), static_cast<uint8_t>(value)}});
}

// The value is a 24-bit big-endian count of microseconds per quarter note; 500000 gives 07 A1 20.
void MidiTrack::Tempo(int tick, int us) {
  events_.push_back({tick, 0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)}});
}

std::vector<uint8_t> MidiTrack::Bytes(int endTick) const {
  std::vector<Event> sorted = events_;
  // Events equal in tick and order keep the order of the calls that added them.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Event& a, const Event& b) { return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order; });
  std::vector<uint8_t> out;
  int now = 0;
  for (const Event& e : sorted) {
    // Sorting first keeps these deltas from going negative, which would wrap to a huge unsigned
    // value.
    PutVar(out, static_cast<uint32_t>(e.Tick - now));
    now = e.Tick;
    out.insert(out.end(), e.Data.begin(), e.Data.end());
  }
  // If the last event lies beyond endTick, the end marker follows it at once.
  PutVar(out, static_cast<uint32_t>(std::max(0, endTick - now)));
  out.insert(out.end(), {0xFF, 0x2F, 0x00});
  return out;
}

void WriteMidi(const std::string& path, const std::vector<MidiTrack>& tracks, int division, int endTick) {
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  file.push_back(static_cast<uint8_t>(tracks.size() >> 8));
  file.push_back(static_cast<uint8_t>(tracks.size()));
  file.push_back(static_cast<uint8_t>(division >> 8));
  file.push_back(static_cast<uint8_t>(division));
  for (const MidiTrack& t : tracks) {
    std::vector<uint8_t> body = t.Bytes(endTick);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length precedes the data, so the track is built before its header is written.
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace qav::demo
