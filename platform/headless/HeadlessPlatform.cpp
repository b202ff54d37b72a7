// Headless back end: a virtual clock, scripted input, no window and no sound device.
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <deque>

namespace qav::platform {

namespace {

// Lets the program run without a screen, input devices or real time. Time is a counter that moves
// only when something sleeps, so waits cost nothing and runs repeat exactly. Scripted events go
// from the sorted script to a pending queue when their frame begins, and from there to the caller
// through Poll, which also keeps the key state. The event source shares the platform's clock, so
// an idle wait moves the same time that the caller reads.
class VirtualClock final : public Clock {
public:
  uint64_t Milliseconds() override { return now_; }
  void Sleep(uint32_t ms) override { now_ += ms; }

private:
  uint64_t now_ = 0;
};

class NullDisplay final : public Display {
public:
  bool SetMode(ScreenMode, int, int) override { return true; }
  void Present(std::span<const uint16_t>, OutputRect) override {}
  void SetTitle(const std::string&) override {}
  void ShowMessage(const std::string& title, const std::string& text, bool) override {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
  }
};

class ScriptedEvents final : public Events {
public:
  ScriptedEvents(Clock& clock, std::vector<ScriptedEvent> script) : clock_(clock), script_(std::move(script)) {
    // BeginFrame stops at the first event of a later frame, so the script must be in ascending
    // frame order.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
  }

  bool Poll(Event& event) override {
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    // A key counts as down only once its event has been polled, not when it becomes pending. Codes
    // outside the table are still delivered but leave the key state alone.
    if (event.code >= 0 && event.code < vk::kCount) {
      if (event.type == EventType::KeyDown) down_.set(static_cast<size_t>(event.code));
      if (event.type == EventType::KeyUp) down_.reset(static_cast<size_t>(event.code));
    }
    return true;
  }

  void Wait(uint32_t timeoutMs) override {
    if (pending_.empty()) clock_.Sleep(timeoutMs);
  }

  bool IsKeyDown(int virtualKey) override {
    return virtualKey >= 0 && virtualKey < vk::kCount && down_.test(static_cast<size_t>(virtualKey));
  }

  // The <= also delivers events of skipped frames: after frame 3, a call with 6 queues those of 4,
  // 5 and 6.
  void BeginFrame(uint64_t frame) override {
    while (next_ < script_.size() && script_[next_].frame <= frame) pending_.push_back(script_[next_++].event);
  }

private:
  Clock& clock_;
  std::vector<ScriptedEvent> script_;
  size_t next_ = 0;
  std::deque<Event> pending_;
  std::bitset<vk::kCount> down_;
};

class NoJoystick final : public Joystick {
public:
  bool Range(JoystickRange&) override { return false; }
  bool Read(JoystickPosition&) override { return false; }
};

}  // namespace

Platform CreateHeadlessPlatform(std::vector<ScriptedEvent> script) {
  Platform p;
  p.headless = true;
  p.clock = std::make_unique<VirtualClock>();
  p.display = std::make_unique<NullDisplay>();
  // The clock must be made first, as the events keep a reference to it. It lives on the heap, so
  // moving the Platform leaves that reference valid.
  p.events = std::make_unique<ScriptedEvents>(*p.clock, std::move(script));
  p.joystick = std::make_unique<NoJoystick>();
  return p;
}

}  // namespace qav::platform
