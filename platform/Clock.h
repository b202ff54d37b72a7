// Clock interface: milliseconds since start and a sleep, as the frame pacing needs them.
#pragma once
#include <cstdint>

namespace qav::platform {

// The SDL clock reads the system's monotonic timer. The headless clock is virtual:
// it only moves when Sleep is called (by exactly the requested amount), so a
// headless run never waits and two runs see the same times.
class Clock {
public:
  virtual ~Clock() = default;
  virtual uint64_t Milliseconds() = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

}  // namespace qav::platform
