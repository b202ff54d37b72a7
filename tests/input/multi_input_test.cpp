// Logical buttons: presses between frames, auto-repeat, direction, Alt, focus, joystick.
#include <gtest/gtest.h>

#include <vector>

#include "player/input/MultiInput.h"

namespace qav {
namespace {

using platform::Event;
using platform::EventType;
namespace vk = platform::vk;

Event Down(int key) { return Event{EventType::KeyDown, key, false}; }
Event Up(int key) { return Event{EventType::KeyUp, key, false}; }

TEST(MultiInput, TapBetweenFramesIsPressedButNotHeldAndDoesNotRepeat) {
  TMultiInput in(nullptr);
  in.HandleEvent(Down(vk::kSpace));
  in.HandleEvent(Up(vk::kSpace));
  // Both events arrive before the first Update. The press is remembered until then although the
  // key is already up, and the next Update drops it.
  in.Update();
  EXPECT_TRUE(in.IsPressed(TInputButton::Decision));
  EXPECT_FALSE(in.IsHeld(TInputButton::Decision));
  EXPECT_EQ(in.Repeated, 0u);
  in.Update();
  EXPECT_EQ(in.Pressed, 0u);
}

TEST(MultiInput, HeldButtonRepeatsOnFrames1_24_28AndEveryFourth) {
  TMultiInput in(nullptr);
  in.HandleEvent(Down(vk::kDown));
  std::vector<int> repeatedFrames;
  for (int frame = 1; frame <= 40; ++frame) {
    // One key-down event is sent in all, so the repeats come from counting Update calls: the first
    // at once, the second on frame 24, then one every 4 frames.
    in.Update();
    if (in.IsRepeated(TInputButton::Down)) repeatedFrames.push_back(frame);
  }
  EXPECT_EQ(repeatedFrames, (std::vector<int>{1, 24, 28, 32, 36, 40}));
}

TEST(MultiInput, OnlyTheLatestPressRepeats) {
  TMultiInput in(nullptr);
  in.HandleEvent(Down(vk::kDown));
  in.Update();
  in.HandleEvent(Down(vk::kUp));
  in.Update();
  EXPECT_EQ(in.Repeated, InputBit(TInputButton::Up));
  in.HandleEvent(Up(vk::kUp));
  // Down is still held, but releasing Up does not hand the repeat back to it. 30 updates go past
  // the 24 frames a fresh press would need for its second repeat.
  for (int i = 0; i < 30; ++i) {
    in.Update();
    EXPECT_EQ(in.Repeated, 0u) << i;
  }
}

TEST(MultiInput, DirectionKeepsTheAxisAddedLast) {
  struct Step {
    Event event;
    int direction;
  };
  // Directions follow the numeric keypad: 2 down, 4 left, 6 right, 8 up, 0 none. The steps share
  // one input object, so their order matters. Opposite keys cancel: with Left and Right both held,
  // Down still gives 2, and releasing it gives 0 until Right goes up and Left gives 4.
  const std::vector<Step> steps = {
      {Down(vk::kDown), 2},  {Down(vk::kRight), 6}, {Up(vk::kDown), 6},  {Down(vk::kDown), 2},
      {Down(vk::kLeft), 2},  {Up(vk::kDown), 0},    {Up(vk::kRight), 4}, {Down(vk::kUp), 8},
      {Up(vk::kLeft), 8},    {Down(vk::kDown), 0},
  };
  TMultiInput in(nullptr);
  for (size_t i = 0; i < steps.size(); ++i) {
    in.HandleEvent(steps[i].event);
    in.Update();
    EXPECT_EQ(in.Direction, steps[i].direction) << "step " << i;
  }
}

TEST(MultiInput, AltBlocksKeyboardKeysButNotShiftCtrlOrMouse) {
  TMultiInput in(nullptr);
  in.HandleEvent(Down(vk::kAlt));
  in.HandleEvent(Down(vk::kEnter));
  in.HandleEvent(Down(vk::kShift));
  in.HandleEvent(Down(vk::kCtrl));
  in.HandleEvent(Event{EventType::MouseDown, 0, true});
  in.Update();
  EXPECT_EQ(in.Held, InputBit(TInputButton::Shift) | InputBit(TInputButton::Ctrl) | InputBit(TInputButton::MouseLeft));
  // Enter stayed down while Alt hid it, so releasing Alt makes Decision held and also counts as a
  // new press, without another key event.
  in.HandleEvent(Up(vk::kAlt));
  in.Update();
  EXPECT_TRUE(in.IsHeld(TInputButton::Decision));
  EXPECT_TRUE(in.IsPressed(TInputButton::Decision));
}

TEST(MultiInput, DefaultKeysMapToTheirButtons) {
  struct Case {
    int key;
    TInputSet buttons;
  };
  const std::vector<Case> cases = {
      {vk::kNumPad0, InputBit(TInputButton::Cancel) | InputBit(TInputButton::Digit0)},
      {vk::kNumPad0 + 2, InputBit(TInputButton::Down) | InputBit(DigitButton(2))},
      {'Z', InputBit(TInputButton::Decision)},
      {'N', InputBit(TInputButton::Cancel)},
      {'K', InputBit(TInputButton::Up)},
      {vk::kDigit0 + 7, InputBit(DigitButton(7))},
      {vk::kDecimal, InputBit(TInputButton::Point)},
      {vk::kF4, 0},
  };
  for (const auto& c : cases) {
    // A fresh object for each case keeps the earlier keys from adding to Held, which is compared
    // as a whole set: a button too many fails as well as one missing.
    TMultiInput in(nullptr);
    in.HandleEvent(Down(c.key));
    in.Update();
    EXPECT_EQ(in.Held, c.buttons) << "key " << c.key;
  }
}

TEST(MultiInput, LosingFocusClearsEverythingAndHeldKeysDoNotStick) {
  TMultiInput in(nullptr);
  in.HandleEvent(Down(vk::kSpace));
  in.Update();
  // Losing focus clears Held and Pressed at once, without an Update. Space has sent no key-up, yet
  // it must not come back when focus returns.
  in.HandleEvent(Event{EventType::FocusLost, 0, false});
  EXPECT_EQ(in.Held, 0u);
  EXPECT_EQ(in.Pressed, 0u);
  in.HandleEvent(Event{EventType::FocusGained, 0, false});
  in.Update();
  EXPECT_EQ(in.Held, 0u);
}

TEST(MultiInput, FlushKeepsAHeldKeyFromCountingAsANewPress) {
  TMultiInput in(nullptr);
  in.HandleEvent(Down(vk::kSpace));
  // Flush takes in the waiting key-down without an Update: the button becomes held, but its press
  // is used up.
  in.Flush();
  EXPECT_TRUE(in.IsHeld(TInputButton::Decision));
  EXPECT_FALSE(in.IsPressed(TInputButton::Decision));
}

// A stick whose axes both run from 0 to 1000; it rests at the centre until a test changes
// position, which Read hands out as it stands.
class FakeJoystick : public platform::Joystick {
public:
  bool Range(platform::JoystickRange& r) override {
    r = {0, 1000, 0, 1000};
    return true;
  }
  bool Read(platform::JoystickPosition& p) override {
    p = position;
    return true;
  }
  platform::JoystickPosition position{500, 500, 0};
};

TEST(MultiInput, JoystickAxesUseAQuarterDeadZoneAndButtonsMap) {
  struct Case {
    platform::JoystickPosition position;
    TInputSet buttons;
  };
  // Centre 500, dead zone 500 * 25 / 100 = 125: thresholds 375 and 625.
  const std::vector<Case> cases = {
      {{375, 625, 0}, 0},
      {{374, 626, 0}, InputBit(TInputButton::Left) | InputBit(TInputButton::Down)},
      {{626, 374, 0}, InputBit(TInputButton::Right) | InputBit(TInputButton::Up)},
      {{500, 500, 0b000001}, InputBit(TInputButton::Decision)},
      {{500, 500, 0b000100}, InputBit(TInputButton::Decision)},
      {{500, 500, 0b000010}, InputBit(TInputButton::Cancel)},
      {{500, 500, 0b100000}, InputBit(TInputButton::Shift)},
  };
  // The thresholds themselves still count as rest: 375 and 625 give nothing, 374 and 626 do. A
  // larger y means Down. Button bits 0 and 2 both give Decision, bit 1 Cancel and bit 5 Shift.
  for (const auto& c : cases) {
    FakeJoystick stick;
    TMultiInput in(&stick);
    stick.position = c.position;
    in.HandleEvent(Event{EventType::JoystickChanged, 0, false});
    in.Update();
    EXPECT_EQ(in.Held, c.buttons) << c.position.x << "," << c.position.y << " b" << c.position.buttons;
  }
}

TEST(MultiInput, ButtonNamesRoundTrip) {
  // The cast relies on the enum values running from 0 without gaps. Two buttons sharing a name
  // would fail here, as the name could lead back to only one of them.
  for (int i = 0; i < kInputButtonCount; ++i) {
    auto b = static_cast<TInputButton>(i);
    EXPECT_EQ(InputButtonFromName(InputButtonName(b)), b);
  }
  EXPECT_FALSE(InputButtonFromName("down").has_value());
}

}  // namespace
}  // namespace qav
