// MIDI synthesizer interface: takes MIDI messages and renders 48 kHz stereo sound.
#pragma once
#include <cstdint>
#include <span>

namespace qav::platform {

// A software synthesizer driven by the sequencer from the mixer's thread, always under
// the audio device's lock; it never runs a thread or an audio driver of its own.
class MidiSynth {
public:
  virtual ~MidiSynth() = default;
  // A channel message: status in bits 0-7, first data byte in bits 8-15, second in 16-23.
  virtual void ShortMessage(uint32_t message) = 0;
  // A system-exclusive message starting with 0xF0 (the trailing 0xF7 may be present).
  virtual void SysEx(std::span<const uint8_t> message) = 0;
  // The device reset: every sound stops at once and every controller returns to its default.
  virtual void Reset() = 0;
  // Overwrites `out` (interleaved left/right floats, full scale 1.0) with the next
  // out.size() / 2 sample frames at kAudioRate.
  virtual void Render(std::span<float> out) = 0;
};

}  // namespace qav::platform
