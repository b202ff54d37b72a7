// TNimbraDraw: the display component: screen board, frame pacing, screen modes, keys, errors.
#include "player/engine/NimbraDraw.h"

#include <cmath>
#include <new>

#include "player/core/Paths.h"
#include "player/core/PlayLog.h"
#include "platform/Errors.h"

namespace qav {

namespace vk = platform::vk;

// Runs the game loop and paces it against a millisecond clock. Run calls OnMain and then
// WaitFrame, which handles events until the current frame's deadline has passed; Lag measures
// against the same deadline, so callers can skip drawing when late. Keys are handled inside
// PumpMessages, so a reset or the end of the program travels as an exception up to Run. The mode
// and zoom setters only store their value before Initialize; afterwards they also present and
// restart the schedule.
TNimbraDraw::TNimbraDraw(platform::Clock& clock, platform::Display& display, platform::Events& events)
    : clock_(clock), display_(display), events_(events), origin_(clock.Milliseconds()) {}

void TNimbraDraw::SetFrameRate(int rate) {
  if (rate <= 0) return;
  frameRate_ = rate;
  frameInterval_ = 1000.0 / rate;
}

void TNimbraDraw::SetMaxLag(int lag) { maxLag_ = lag < 2 ? 1 : lag; }

void TNimbraDraw::SetScreenMode(TScreenMode mode) {
  if (mode == screenMode_) return;
  screenMode_ = mode;
  if (!initialized_) return;
  ApplyScreenMode();
  Present();
  ResetTiming();
}

void TNimbraDraw::SetScreenZoom(bool zoom) {
  if (zoom == screenZoom_) return;
  screenZoom_ = zoom;
  if (!initialized_) return;
  if (screenMode_ == TScreenMode::FullScreen) {
    // In low resolution the board already fills the 320 x 240 mode, so the zoom is only
    // remembered. Otherwise the rectangle holds corners: (160, 120) to (480, 360) centres the 320
    // x 240 board on 640 x 480.
    if (!lowResolution_) destRect_ = zoom ? platform::OutputRect{0, 0, 640, 480} : platform::OutputRect{160, 120, 480, 360};
  } else {
    ApplyScreenMode();
  }
  Present();
  ResetTiming();
}

void TNimbraDraw::SetLowResolution(bool low) {
  if (low == lowResolution_) return;
  lowResolution_ = low;
  if (initialized_ && screenMode_ == TScreenMode::FullScreen) {
    ApplyScreenMode();
    Present();
    ResetTiming();
  }
}

void TNimbraDraw::SetWholeMultiples(bool on) {
  wholeMultiples_ = on;
  display_.SetWholeMultiples(on);
  if (initialized_) Present();
}

void TNimbraDraw::Initialize() {
  initialized_ = true;
  ApplyScreenMode();
  ResetTiming();
}

void TNimbraDraw::ApplyScreenMode() {
  if (screenMode_ == TScreenMode::FullScreen) {
    if (lowResolution_) {
      if (display_.SetMode(TScreenMode::FullScreen, 320, 240))
        destRect_ = {0, 0, 320, 240};
      else
        lowResolution_ = false;
    }
    // Not an else: a refused 320 x 240 mode clears lowResolution_ above and falls through to 640 x
    // 480 in the same call.
    if (!lowResolution_) {
      if (!display_.SetMode(TScreenMode::FullScreen, 640, 480))
        throw Error("Display Error\n(the 640 x 480 full-screen mode was refused)");
      destRect_ = screenZoom_ ? platform::OutputRect{0, 0, 640, 480} : platform::OutputRect{160, 120, 480, 360};
    }
  } else {
    destRect_ = screenZoom_ ? platform::OutputRect{0, 0, 640, 480} : platform::OutputRect{0, 0, 320, 240};
    if (!display_.SetMode(TScreenMode::Window, destRect_.right, destRect_.bottom))
      throw Error("Display Error\n(no window can be opened)");
  }
  if (OnModeChange) OnModeChange();
}

int64_t TNimbraDraw::ElapsedMs() { return static_cast<int64_t>(clock_.Milliseconds() - origin_); }

int TNimbraDraw::Lag() {
  // With a 50 ms interval, 130 ms past the deadline is 2.6 frames and gives 3; before the deadline
  // the result can be negative.
  double behind = (static_cast<double>(ElapsedMs()) - FrameDeadline()) / frameInterval_;
  return static_cast<int>(std::nearbyint(behind));  // halves to even
}

void TNimbraDraw::ResetTiming() {
  // The deadline becomes the present moment, so frames owed until now are dropped instead of
  // caught up.
  secondStart_ = ElapsedMs();
  frameInSecond_ = 0;
}

void TNimbraDraw::WaitFrame() {
  for (;;) {
    clock_.Sleep(1);
    // Beyond maxLag_ the debt is forgiven; otherwise the game would run its frames without pause
    // until it had caught up.
    if (Lag() > maxLag_) ResetTiming();
    const int64_t begin = ElapsedMs();
    // Wait until the frame's release time has passed; events are handled meanwhile.
    for (;;) {
      PumpMessages();
      const int64_t now = ElapsedMs();
      const double deadline = FrameDeadline();
      if (static_cast<double>(now) > deadline) break;
      // Sleeps to the first whole millisecond past the deadline: with a deadline of 33.3 and now
      // at 30 this is 33 - 30 + 1 = 4. The check above keeps the result at 1 or more, so the
      // unsigned cast cannot wrap.
      events_.Wait(static_cast<uint32_t>(static_cast<int64_t>(std::floor(deadline)) - now + 1));
    }
    // Deadlines count from the start of the second, so an interval such as 16.67 ms does not build
    // up a rounding drift. The >= also covers a rate lowered in the middle of a second.
    if (++frameInSecond_ >= frameRate_) {
      secondStart_ += 1000;
      frameInSecond_ = 0;
    }
    if (OnFrameEnd) {
      OnFrameEnd();
      // OnFrameEnd may call Terminate; throwing here keeps another frame of logic from running.
      if (terminated_) throw ENimbraDrawAbort();
    }
    // A wait of more than two frames (a dragged window, a modal box) starts a new schedule.
    if (static_cast<double>(ElapsedMs()) > static_cast<double>(begin) + 2 * frameInterval_) ResetTiming();
    if (active_) return;
    // Another program is active: stand still until this one is active again.
    while (!active_) {
      events_.Wait(100);
      PumpMessages();
    }
    // The outer loop now goes round again, so the caller resumes after a fresh frame slot.
    ResetTiming();
  }
}

void TNimbraDraw::Present() {
  const TNimbraBoard& board = movieScreen_ ? *movieScreen_ : Board;
  // The display receives pixels without their dimensions, so a board of another size is not passed
  // on.
  if (board.Width() != platform::kBoardWidth || board.Height() != platform::kBoardHeight) return;
  if (OnPresent) OnPresent(board);
  if (initialized_) display_.Present(board.Pixels(), destRect_);
}

void TNimbraDraw::PumpMessages() {
  platform::Event e;
  while (events_.Poll(e)) {
    if (OnEvent) OnEvent(e);
    switch (e.type) {
      case platform::EventType::FocusLost: active_ = false; break;
      case platform::EventType::FocusGained: active_ = true; break;
      case platform::EventType::Exposed: Present(); break;
      case platform::EventType::Quit:
        // Without a close query the request is granted.
        if (!OnCloseQuery || OnCloseQuery()) terminated_ = true;
        break;
      case platform::EventType::KeyDown:
        // F12 throws a reset that Run catches, so keys are handled only while its loop is running.
        if (running_) HandleKey(e);
        break;
      default: break;
    }
    if (terminated_) break;
  }
  // Also reached with no event pending, which is how an earlier Terminate takes effect.
  if (terminated_) throw ENimbraDrawAbort();
}

void TNimbraDraw::HandleKey(const platform::Event& e) {
  if ((e.code == vk::kF4 && !e.alt) || (e.code == vk::kEnter && e.alt)) {
    ToggleScreenMode();
    if (OnUserSettingsChange) OnUserSettingsChange();
  } else if (e.code == vk::kF5) {
    SetScreenZoom(!screenZoom_);
    if (OnUserSettingsChange) OnUserSettingsChange();
  } else if (e.code == vk::kF7) {
    SetWholeMultiples(!wholeMultiples_);
    if (OnUserSettingsChange) OnUserSettingsChange();
  } else if (e.code == vk::kF6) {
    if (OnScreenshotKey) OnScreenshotKey();
  } else if (e.code == vk::kF12) {
    RequestReset();
  }
}

void TNimbraDraw::RequestReset() { throw ENimbraDrawReset(); }

void TNimbraDraw::ToggleScreenMode() {
  SetScreenMode(screenMode_ == TScreenMode::FullScreen ? TScreenMode::Window : TScreenMode::FullScreen);
}

int TNimbraDraw::Run(const std::string& applicationTitle) {
  title_ = applicationTitle;
  while (!terminated_) {
    running_ = true;
    // Reset and abort derive from std::exception, so their handlers must come before the general
    // one, or a reset would be reported as an error.
    try {
      if (OnMain) OnMain();
      WaitFrame();
    } catch (const ENimbraDrawReset&) {
    } catch (const ENimbraDrawAbort&) {
      break;
    } catch (const std::bad_alloc&) {
      running_ = false;
      ReportError(applicationTitle, "Out of memory");
      return 1;
    } catch (const std::exception& e) {
      // Cleared before the message box, so keys pumped from here on cannot raise a reset outside
      // the try block.
      running_ = false;
      ReportError(applicationTitle, e.what());
      return 1;
    }
    running_ = false;
  }
  running_ = false;
  return 0;
}

void TNimbraDraw::ReportError(const std::string& applicationTitle, const std::string& message) {
  if (screenMode_ == TScreenMode::FullScreen && initialized_) {
    // A refused window mode throws as well; it is swallowed so that the original message still
    // gets logged and shown.
    try {
      SetScreenMode(TScreenMode::Window);
    } catch (const std::exception&) {
    }
  }
  LogEvent("error", {{"message", UserText(message)}});
  display_.ShowMessage(UserText(applicationTitle), UserText(message), true);
  terminated_ = true;
}

void TNimbraDraw::ShowNotice(const std::string& message) {
  LogEvent("error", {{"message", UserText(message)}});
  // A message box over a full screen may stay hidden behind it: the window comes back
  // for the box and the full screen after it.
  const bool fullScreen = screenMode_ == TScreenMode::FullScreen && initialized_;
  // The flag keeps the earlier mode, because screenMode_ reads Window until the switch back.
  if (fullScreen) SetScreenMode(TScreenMode::Window);
  display_.ShowMessage(UserText(title_), UserText(message), true);
  if (fullScreen) SetScreenMode(TScreenMode::FullScreen);
  // The time the box was open is not the game's.
  ResetTiming();
}

}  // namespace qav
