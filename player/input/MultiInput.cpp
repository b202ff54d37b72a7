// TMultiInput: keyboard, mouse buttons and one joystick merged into 25 logical buttons.
#include "player/input/MultiInput.h"

#include <bit>
#include <string>

namespace qav {

namespace vk = platform::vk;

namespace {

// Turns raw device events into one mask of logical buttons and publishes it once per frame.
// HandleEvent stores key and mouse flags and calls Sample, which folds them with the joystick and
// KeyTable into sampled_ and collects new presses in sampledPresses_. Update moves both into the
// public fields, then derives the key repeat and a single walking direction. Game code that reads
// the public fields therefore sees no change between two Updates, except when the focus is lost.
constexpr std::array<std::string_view, kInputButtonCount> kNames = {
    "Down",   "Left",   "Right",  "Up",     "Decision", "Cancel",   "MouseLeft", "MouseRight", "Shift",
    "Ctrl",   "Digit0", "Digit1", "Digit2", "Digit3",   "Digit4",   "Digit5",    "Digit6",     "Digit7",
    "Digit8", "Digit9", "Plus",   "Minus",  "Multiply", "Divide",   "Point"};

int Row(TInputButton b) { return static_cast<int>(b); }

}  // namespace

// The enum value indexes kNames directly, so both must keep the same order. A value outside the
// enum gives an empty name.
std::string_view InputButtonName(TInputButton b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < kInputButtonCount ? kNames[static_cast<size_t>(i)] : std::string_view();
}

std::optional<TInputButton> InputButtonFromName(std::string_view name) {
  for (int i = 0; i < kInputButtonCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<TInputButton>(i);
  return std::nullopt;
}

TMultiInput::TMultiInput(platform::Joystick* joystick) : joystick_(joystick) {
  // Fills a row from slot 0 and leaves the rest 0. A list may hold at most kKeySlots keys; the one
  // for Cancel uses all 8.
  auto set = [this](TInputButton b, std::initializer_list<int> keys) {
    auto& row = KeyTable[static_cast<size_t>(Row(b))];
    size_t i = 0;
    for (int k : keys) row[i++] = k;
  };
  set(TInputButton::Down, {vk::kDown, vk::kNumPad0 + 2, 'J'});
  set(TInputButton::Left, {vk::kLeft, vk::kNumPad0 + 4, 'H'});
  set(TInputButton::Right, {vk::kRight, vk::kNumPad0 + 6, 'L'});
  set(TInputButton::Up, {vk::kUp, vk::kNumPad0 + 8, 'K'});
  set(TInputButton::Decision, {vk::kSpace, vk::kEnter, 0, 'Z'});
  set(TInputButton::Cancel, {vk::kEscape, vk::kNumPad0, vk::kInsert, 'X', 'C', 'V', 'B', 'N'});
  // Number pad keys serve twice: pad 2 is both Down and Digit2, pad 0 both Cancel and Digit0.
  for (int d = 0; d < 10; ++d) set(DigitButton(d), {vk::kNumPad0 + d, vk::kDigit0 + d});
  set(TInputButton::Plus, {vk::kAdd});
  set(TInputButton::Minus, {vk::kSubtract});
  set(TInputButton::Multiply, {vk::kMultiply});
  set(TInputButton::Divide, {vk::kDivide});
  set(TInputButton::Point, {vk::kDecimal});

  platform::JoystickRange r;
  platform::JoystickPosition p;
  if (joystick_ && joystick_->Range(r)) {
    // The dead zone reaches a quarter of the half range to each side of the centre. For 0..65535
    // that is 32767 - 8191 = 24576 up to 40958.
    int cx = (r.xMax + r.xMin) / 2, dx = (r.xMax - r.xMin) / 2 * 25 / 100;
    int cy = (r.yMax + r.yMin) / 2, dy = (r.yMax - r.yMin) / 2 * 25 / 100;
    xLow_ = cx - dx;
    xHigh_ = cx + dx;
    yLow_ = cy - dy;
    yHigh_ = cy + dy;
    // If this first read fails, the joystick stays ignored for the life of the object.
    noJoystick_ = !joystick_->Read(p);
  }
  Sample();
}

void TMultiInput::HandleEvent(const platform::Event& e) {
  using platform::EventType;
  switch (e.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
      // Code 0 is refused because 0 marks an empty slot in KeyTable.
      if (e.code > 0 && e.code < vk::kCount) keys_.set(static_cast<size_t>(e.code), e.type == EventType::KeyDown);
      break;
    case EventType::MouseDown:
    case EventType::MouseUp:
      if (e.code == 0 || e.code == 1) mouse_[e.code] = e.type == EventType::MouseDown;
      break;
    // The event's content is not used; Sample reads the current position itself.
    case EventType::JoystickChanged:
      break;
    case EventType::FocusLost:
      keys_.reset();
      mouse_[0] = mouse_[1] = false;
      sampled_ = sampledPresses_ = 0;
      Held = Pressed = Repeated = 0;
      // Returning here skips Sample, which would read a stick still held and record it as a press
      // at once.
      return;
    default:
      return;
  }
  Sample();
}

TInputSet TMultiInput::JoystickButtons() {
  platform::JoystickPosition p;
  if (noJoystick_ || !joystick_ || !joystick_->Read(p)) return 0;
  TInputSet s = 0;
  if (p.x < xLow_) s |= InputBit(TInputButton::Left);
  if (p.x > xHigh_) s |= InputBit(TInputButton::Right);
  if (p.y < yLow_) s |= InputBit(TInputButton::Up);
  if (p.y > yHigh_) s |= InputBit(TInputButton::Down);
  // Joystick buttons count from 1, so button n is bit n - 1.
  auto button = [&](int n) { return (p.buttons & (1u << (n - 1))) != 0; };
  if (button(1) || button(3)) s |= InputBit(TInputButton::Decision);
  if (button(2)) s |= InputBit(TInputButton::Cancel);
  if (button(4) || button(5) || button(6)) s |= InputBit(TInputButton::Shift);
  return s;
}

void TMultiInput::Sample() {
  TInputSet old = sampled_;
  TInputSet now = JoystickButtons();
  // Alt silences the keys of the table only; joystick, mouse, Shift and Ctrl still count.
  if (!keys_.test(vk::kAlt)) {
    for (int b = 0; b < kInputButtonCount; ++b)
      for (int k : KeyTable[static_cast<size_t>(b)])
        if (k > 0 && k < vk::kCount && keys_.test(static_cast<size_t>(k))) now |= TInputSet{1} << b;
  }
  if (mouse_[0]) now |= InputBit(TInputButton::MouseLeft);
  if (mouse_[1]) now |= InputBit(TInputButton::MouseRight);
  if (keys_.test(vk::kShift)) now |= InputBit(TInputButton::Shift);
  if (keys_.test(vk::kCtrl)) now |= InputBit(TInputButton::Ctrl);
  sampled_ = now;
  // Compared by logical button, not by key: pressing J while the down arrow is held adds no second
  // press of Down.
  sampledPresses_ |= now & ~old;
}

void TMultiInput::Update() {
  Held = sampled_;
  Pressed = sampledPresses_;
  sampledPresses_ = 0;

  if (Pressed != 0) {
    repeatCounter_ = 1;
    // The highest button number among the new presses repeats. Down (bit 0) with Decision (bit 4)
    // is 10001 in binary, so 31 - 27 = 4.
    lastButton_ = 31 - std::countl_zero(Pressed);
  }
  Repeated = 0;
  // With an interval of 4 a held button fires on updates 1, 24, 28, 32 and so on. An interval of 0
  // leaves just the first, and testing it before the modulo avoids a division by zero.
  if (repeatCounter_ != 0 && (Held & (TInputSet{1} << lastButton_)) != 0) {
    if (repeatCounter_ == 1 || (repeatCounter_ >= 6 * RepeatInterval && RepeatInterval > 0 &&
                                repeatCounter_ % RepeatInterval == 0))
      Repeated = TInputSet{1} << lastButton_;
    ++repeatCounter_;
  }

  // Opposite directions cancel out.
  int dy = (IsHeld(TInputButton::Down) ? 1 : 0) - (IsHeld(TInputButton::Up) ? 1 : 0);
  int dx = (IsHeld(TInputButton::Right) ? 1 : 0) - (IsHeld(TInputButton::Left) ? 1 : 0);
  // With both axes held, the one that was not last used alone wins: holding Down and then adding
  // Right turns to 6. lastAxis_ stays as it is meanwhile, so the choice does not flicker.
  if (dx != 0 && dy != 0) {
    if (lastAxis_ == 0)
      dy = 0;
    else
      dx = 0;
  } else if (dx != 0) {
    lastAxis_ = 1;
  } else if (dy != 0) {
    lastAxis_ = 0;
  }
  Direction = dy > 0 ? 2 : dx < 0 ? 4 : dx > 0 ? 6 : dy < 0 ? 8 : 0;
}

// The first Update takes over the pending presses, the second finds none and empties Pressed,
// while Held stays true to the devices.
void TMultiInput::Flush() {
  Update();
  Update();
}

}  // namespace qav
