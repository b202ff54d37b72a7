// SDL back end: window with a streaming 5-6-5 texture, keyboard, mouse, joystick, message boxes.
#pragma once
#include "platform/Platform.h"

namespace qav::platform {

// Starts SDL's video, event and joystick parts. Throws std::runtime_error when SDL
// cannot start (no display). No window exists until the first Display::SetMode;
// message boxes work before that. SDL is shut down when the last service is freed.
// `audio` is left null: the caller attaches a device.
Platform CreateSdlPlatform();

}  // namespace qav::platform
