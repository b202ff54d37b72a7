// Durations and wait options shared by the event commands: tenths of a second as frames.
#pragma once
#include <algorithm>
#include <cstdint>

#include "player/events/LGD_Scripter.h"

namespace qav {

// Tenths of a second at 60 frames per second; negative counts as 0, huge values are
// capped, never wrapped.
inline int32_t TenthsToFrames(int32_t tenths) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{tenths} * 6, 0, INT32_MAX));
}

// A command's wait option: the interpreter waits that many frames, at least one.
inline void WaitFrames(TLcfgBaseScripter& scripter, int32_t frames) { scripter.waitCount = std::max(1, frames); }

}  // namespace qav
