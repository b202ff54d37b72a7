// The audio clock: sample frames mixed so far, the time base of every player.
#pragma once
#include <cstdint>

#include "platform/AudioDevice.h"

namespace qav {

// Advanced only by the mixer, so fades, start-up delays and the sequencer's schedule
// follow the sound actually produced (and are exact in headless runs).
struct TAudioClock {
  int64_t frames = 0;
  static constexpr int kFramesPerMs = platform::kAudioRate / 1000;
  int64_t Ms() const { return frames / kFramesPerMs; }
};

}  // namespace qav
