// Joystick interface: ranges, axes and buttons of the first joystick.
#pragma once
#include <cstdint>

namespace qav::platform {

struct JoystickRange {
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

struct JoystickPosition {
  int x = 0;
  int y = 0;
  uint32_t buttons = 0;  // bit n set: button n + 1 is down
};

class Joystick {
public:
  virtual ~Joystick() = default;
  // The first joystick's axis ranges; false when there is none.
  virtual bool Range(JoystickRange& range) = 0;
  // Its position and buttons now; false when it cannot be read.
  virtual bool Read(JoystickPosition& position) = 0;
};

}  // namespace qav::platform
