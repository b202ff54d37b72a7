// TMultiInput: keyboard, mouse buttons and one joystick merged into 25 logical buttons.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Events.h"
#include "platform/Joystick.h"

namespace qav {

// Logical buttons; bit n of a button set stands for button n.
enum class TInputButton : int {
  Down = 0,
  Left,
  Right,
  Up,
  Decision,
  Cancel,
  MouseLeft,
  MouseRight,
  Shift,
  Ctrl,
  Digit0,  // Digit0 .. Digit9 are 10 .. 19
  Plus = 20,
  Minus,
  Multiply,
  Divide,
  Point,
};
inline constexpr int kInputButtonCount = 25;
inline constexpr int kKeySlots = 8;

using TInputSet = uint32_t;
constexpr TInputSet InputBit(TInputButton b) { return TInputSet{1} << static_cast<int>(b); }
constexpr TInputButton DigitButton(int d) { return static_cast<TInputButton>(static_cast<int>(TInputButton::Digit0) + d); }

// The button's name as scripts and messages write it ("Down", "Digit3", ...), and back.
std::string_view InputButtonName(TInputButton b);
std::optional<TInputButton> InputButtonFromName(std::string_view name);

// Samples devices as their events arrive: every event recomputes the sampled state and
// adds the buttons that went down to the sampled presses, so a tap shorter than a
// frame is kept until the next Update. The system's key repeat never reaches here.
// Losing the focus clears everything.
class TMultiInput {
public:
  // `joystick` may be null; it is probed once here (ranges and a first read).
  explicit TMultiInput(platform::Joystick* joystick);

  // Feeds one device or window event.
  void HandleEvent(const platform::Event& event);
  // The per-frame snapshot: Held, Pressed, Repeated, Direction.
  void Update();
  // Update twice, so that a key held across an effect is no new press afterwards.
  void Flush();

  bool IsHeld(TInputButton b) const { return (Held & InputBit(b)) != 0; }
  bool IsPressed(TInputButton b) const { return (Pressed & InputBit(b)) != 0; }
  bool IsRepeated(TInputButton b) const { return (Repeated & InputBit(b)) != 0; }

  TInputSet Held = 0;
  TInputSet Pressed = 0;
  TInputSet Repeated = 0;
  int Direction = 0;  // 0 none, 2 down, 4 left, 6 right, 8 up
  int RepeatInterval = 4;
  // Virtual-key numbers per logical button; 0 is an empty slot.
  std::array<std::array<int, kKeySlots>, kInputButtonCount> KeyTable{};

private:
  void Sample();
  TInputSet JoystickButtons();

  platform::Joystick* joystick_;
  bool noJoystick_ = true;
  int xLow_ = 0, xHigh_ = 0, yLow_ = 0, yHigh_ = 0;
  std::bitset<platform::vk::kCount> keys_;
  bool mouse_[2] = {false, false};
  TInputSet sampled_ = 0;
  TInputSet sampledPresses_ = 0;
  int lastButton_ = 0;
  int repeatCounter_ = 0;
  int lastAxis_ = 0;
};

}  // namespace qav
