// Fuzz target: MIDI file reading, then a few seconds of the sequencer playing the song.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "player/audio/AudioErrors.h"
#include "player/audio/MidiPlay.h"

namespace {

// Reads the bytes as a song, checks its indexes and plays it into a silent synthesizer that aborts
// on malformed messages. Time is a counter advanced by hand, so three seconds of playing need no
// waiting.
class NullSynth : public qav::platform::MidiSynth {
public:
  void ShortMessage(uint32_t message) override {
    if ((message & 0x80) == 0) std::abort();  // every channel message carries a status byte
  }
  void SysEx(std::span<const uint8_t> message) override {
    if (message.empty() || message[0] != 0xF0) std::abort();
  }
  void Reset() override {}
  void Render(std::span<float>) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  TMidiSong song;
  try {
    song = ReadMidiSong(std::span<const uint8_t>(data, size));
  } catch (const EInvalidMidiFile&) {
    return 0;
  }
  // In a song with events, the loop must start at an existing event and the end must fall on the
  // last one's tick.
  if (!song.events.empty() && (song.loopIndex >= song.events.size() || song.endTick != song.events.back().tick))
    std::abort();
  TAudioClock clock;
  NullSynth synth;
  TMidiPlayer player(synth, clock);
  player.Install(std::move(song), "fuzz.mid");
  player.Play();
  // The first input byte picks a tempo from 0 to 10200.
  player.SetTempo(size > 0 ? data[0] * 40 : 100);
  for (int ms = 0; ms < 3000; ++ms) {
    // The fade starts after one second and its length, 0 to 699, follows from the input size.
    if (ms == 1000) player.FadeOut(size % 700);
    player.Tick();
    clock.frames += TAudioClock::kFramesPerMs;
    if (player.SongPosition() < 0) std::abort();
  }
  return 0;
}
