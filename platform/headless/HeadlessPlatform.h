// Headless back end: a virtual clock, scripted input, no window and no sound device.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace qav::platform {

// One scripted event, made pending when frame `frame` begins (Events::BeginFrame).
struct ScriptedEvent {
  uint64_t frame = 0;
  Event event;
};

// The clock starts at 0 and moves only by Sleep (and Events::Wait); the display keeps
// nothing and writes message boxes to standard error; there is no joystick and no
// audio device (the caller may set one). Events of the same frame keep script order.
Platform CreateHeadlessPlatform(std::vector<ScriptedEvent> script);

}  // namespace qav::platform
