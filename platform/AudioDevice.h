// Audio device interface: a pull callback for 48 kHz stereo 16-bit sound.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

namespace qav::platform {

inline constexpr int kAudioRate = 48000;
inline constexpr int kAudioChannels = 2;
// One frame of the 60-frame loop is exactly 800 sample frames at 48 kHz.
inline constexpr int kSamplesPerFrame = kAudioRate / 60;

// Fills `out` (interleaved left/right, out.size() / 2 sample frames) with the
// next sound. Called on the device's thread (SDL) or from the frame loop
// (headless); it must not block for long.
using AudioPull = std::function<void(std::span<int16_t> out)>;

class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  // Starts calling `pull`. False when no device can be opened (the game then runs silent).
  virtual bool Open(AudioPull pull) = 0;
  virtual void Close() = 0;
  // Held while the game thread changes state that `pull` reads. Lock/Unlock pair up.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Called once per pass of the frame loop. The SDL device does nothing (it pulls on
  // its own thread); the headless device pulls exactly kSamplesPerFrame sample frames
  // and, when an output file was asked for, appends them to it.
  virtual void FrameTick() = 0;
};

}  // namespace qav::platform
