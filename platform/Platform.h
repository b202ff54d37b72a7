// The platform bundle: one back end's clock, display, events, joystick and audio device.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Joystick.h"

namespace qav::platform {

// Owns the back end's services. `audio` may be null (no sound device); the others
// are always present. Destroyed in reverse order of declaration.
struct Platform {
  bool headless = false;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Display> display;
  std::unique_ptr<Events> events;
  std::unique_ptr<Joystick> joystick;
  std::unique_ptr<AudioDevice> audio;
};

// The running program file's full path; `fallback` (argv[0]) when the system cannot say.
inline std::string ProgramFilePath(const std::string& fallback) {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !p.empty()) return p.string();
  auto abs = std::filesystem::absolute(fallback, ec);
  return ec ? fallback : abs.lexically_normal().string();
}

}  // namespace qav::platform
