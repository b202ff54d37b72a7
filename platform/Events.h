// Events interface: key, mouse, joystick and window events, and the physical key state.
#pragma once
#include <cstdint>

namespace qav::platform {

// Keys are named by the Windows virtual-key numbers that the game's key table uses;
// back ends translate their own key codes into these. Left and right Shift, Ctrl and
// Alt are not told apart.
namespace vk {
inline constexpr int kEnter = 13, kShift = 16, kCtrl = 17, kAlt = 18, kEscape = 27, kSpace = 32;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45;
inline constexpr int kDigit0 = 48;   // '0'..'9' are 48..57
inline constexpr int kLetterA = 65;  // 'A'..'Z' are 65..90
inline constexpr int kNumPad0 = 96;  // numeric pad 0..9 are 96..105
inline constexpr int kMultiply = 106, kAdd = 107, kSubtract = 109, kDecimal = 110, kDivide = 111;
inline constexpr int kF1 = 112;  // F1..F12 are 112..123
inline constexpr int kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF9 = 120, kF10 = 121, kF12 = 123;
inline constexpr int kCount = 256;
}  // namespace vk

enum class EventType {
  KeyDown,          // code: virtual key; never sent for the system's key repeat
  KeyUp,            // code: virtual key
  MouseDown,        // code: 0 left, 1 right
  MouseUp,          // code: 0 left, 1 right
  JoystickChanged,  // the joystick's axes or buttons changed; read them from Joystick
  FocusGained,      // the program became the active one
  FocusLost,        // another program became active (or the window was minimised)
  Exposed,          // the window needs its picture again
  Quit,             // the user asked to close the window
};

struct Event {
  EventType type = EventType::Quit;
  int code = 0;
  bool alt = false;  // an Alt key was down when the event happened
};

class Events {
public:
  virtual ~Events() = default;
  // Takes the next pending event; false when there is none.
  virtual bool Poll(Event& event) = 0;
  // Returns when an event is pending or `timeoutMs` has passed. The headless back
  // end advances its virtual clock by `timeoutMs` instead of waiting.
  virtual void Wait(uint32_t timeoutMs) = 0;
  // Whether the key is down now, asked of the device directly (not through events).
  virtual bool IsKeyDown(int virtualKey) = 0;
  // Frame `frame` (1 = the first pass of the frame loop) starts. Scripted input makes
  // that frame's events pending; real devices ignore it.
  virtual void BeginFrame(uint64_t frame) { (void)frame; }
};

}  // namespace qav::platform
