// Frame pacing: the schedule, Lag, resets after stalls and backlogs, screen-mode geometry.
#include <gtest/gtest.h>

#include "player/engine/NimbraDraw.h"
#include "tests/engine/MainFixture.h"

namespace qav {
namespace {

using test::MainWorld;

// A frame at 60 a second lasts 16 2/3 ms, so the deadline has to come from the frame number: 600 *
// 1000 / 60 = 10000. Adding a rounded 17 ms each time would end at 10200.
TEST(Pacing, Frame601Starts10000MsAfterFrame1WithoutDrift) {
  MainWorld w;
  w.draw.WaitFrame();
  const int64_t first = w.draw.ElapsedMs();
  for (int i = 0; i < 600; ++i) {
    w.draw.WaitFrame();
    ASSERT_EQ(w.draw.Lag(), -1) << "after frame " << i + 2;
  }
  EXPECT_EQ(w.draw.ElapsedMs() - first, 10000);
}

TEST(Pacing, AFiveSecondStallStartsANewScheduleInsteadOfCatchingUp) {
  MainWorld w;
  for (int i = 0; i < 10; ++i) w.draw.WaitFrame();
  w.platform.clock->Sleep(5000);
  // 5000 ms are 300 frames, far over the MaxLag of 20 set by MainWorld, so the next WaitFrame
  // drops the backlog instead of working it off.
  EXPECT_GT(w.draw.Lag(), 20);
  w.draw.WaitFrame();
  EXPECT_EQ(w.draw.Lag(), -1);
  const int64_t t = w.draw.ElapsedMs();
  w.draw.WaitFrame();  // a real wait again, not a catch-up frame
  EXPECT_GE(w.draw.ElapsedMs() - t, 16);
}

TEST(Pacing, ALagOfAFewFramesIsCaughtUpWithoutWaiting) {
  MainWorld w;
  w.draw.WaitFrame();
  w.platform.clock->Sleep(100);  // six frames behind: below MaxLag, kept
  // The wait before left Lag at -1, and 100 ms add six frames, which gives 5.
  EXPECT_EQ(w.draw.Lag(), 5);
  const int64_t t = w.draw.ElapsedMs();
  w.draw.WaitFrame();
  EXPECT_LE(w.draw.ElapsedMs() - t, 1);
  EXPECT_EQ(w.draw.Lag(), 4);  // one frame of the backlog used up
}

TEST(Pacing, LagRoundsHalvesToEven) {
  MainWorld w;
  w.draw.SetFrameRate(10);  // 100 ms frames
  w.draw.ResetTiming();
  struct Step {
    uint32_t sleep;
    int lag;
  };
  // No WaitFrame runs between the steps, so the sleeps add up to 50, 150, 250, 350 and 399 ms
  // since the reset. In frames that is 0.5, 1.5, 2.5, 3.5 and 3.99; rounding halves up would give
  // 1 and 3 for the first and third.
  for (Step s : {Step{50, 0}, Step{100, 2}, Step{100, 2}, Step{100, 4}, Step{49, 4}}) {
    w.platform.clock->Sleep(s.sleep);
    EXPECT_EQ(w.draw.Lag(), s.lag) << w.draw.ElapsedMs();
  }
}

TEST(Pacing, PropertiesIgnoreBadValues) {
  MainWorld w;
  w.draw.SetFrameRate(0);
  EXPECT_EQ(w.draw.FrameRate(), 60);
  w.draw.SetMaxLag(1);
  EXPECT_EQ(w.draw.MaxLag(), 1);
  w.draw.SetMaxLag(-5);
  EXPECT_EQ(w.draw.MaxLag(), 1);
}

TEST(Pacing, ScreenModesGiveTheBoardsPlace) {
  MainWorld w;
  using R = platform::OutputRect;
  EXPECT_EQ(w.draw.DestRect(), (R{0, 0, 640, 480}));  // window, zoomed
  w.draw.SetScreenZoom(false);
  EXPECT_EQ(w.draw.DestRect(), (R{0, 0, 320, 240}));
  w.draw.SetScreenMode(TScreenMode::FullScreen);  // low resolution
  EXPECT_EQ(w.draw.DestRect(), (R{0, 0, 320, 240}));
  w.draw.SetScreenZoom(true);  // F5 in low resolution changes nothing visible
  EXPECT_EQ(w.draw.DestRect(), (R{0, 0, 320, 240}));
  w.draw.SetLowResolution(false);
  EXPECT_EQ(w.draw.DestRect(), (R{0, 0, 640, 480}));
  w.draw.SetScreenZoom(false);
  // OutputRect holds edges, not a size: the 320x240 board centred in 640x480 starts at (160, 120)
  // and ends at (480, 360).
  EXPECT_EQ(w.draw.DestRect(), (R{160, 120, 480, 360}));
}

std::vector<platform::ScriptedEvent> KeyAt(uint64_t frame, int key, bool alt = false) {
  return {{frame, platform::Event{platform::EventType::KeyDown, key, alt}},
          {frame + 1, platform::Event{platform::EventType::KeyUp, key, alt}}};
}

TEST(Pacing, FunctionKeysToggleModesAndF12Resets) {
  namespace vk = platform::vk;
  struct Case {
    int key;
    bool alt;
    TScreenMode mode;
    bool zoom;
  };
  // F4 and Alt+Enter go to full screen, F5 drops the zoom, and F4 with Alt held must leave both as
  // MainWorld set them.
  for (Case c : {Case{vk::kF4, false, TScreenMode::FullScreen, true}, Case{vk::kEnter, true, TScreenMode::FullScreen, true},
                 Case{vk::kF4, true, TScreenMode::Window, true}, Case{vk::kF5, false, TScreenMode::Window, false}}) {
    MainWorld w(KeyAt(1, c.key, c.alt));
    w.draw.OnMain = [&] {
      w.platform.events->BeginFrame(1);
      w.draw.WaitFrame();
      w.draw.Terminate();
    };
    EXPECT_EQ(w.draw.Run("T"), 0);
    EXPECT_EQ(w.draw.ScreenMode(), c.mode) << c.key;
    EXPECT_EQ(w.draw.ScreenZoom(), c.zoom) << c.key;
  }
  MainWorld w(KeyAt(1, vk::kF12));
  int mains = 0;
  w.draw.OnMain = [&] {
    // The first pass has to be unwound by F12, which makes Run call OnMain again, the second by
    // the termination. If WaitFrame returns normally in either, the failure below is recorded.
    if (++mains == 2) w.draw.Terminate();
    w.platform.events->BeginFrame(1);
    w.draw.WaitFrame();
    ADD_FAILURE() << "F12 did not unwind the frame handler";
  };
  EXPECT_EQ(w.draw.Run("T"), 0);
  EXPECT_EQ(mains, 2);
}

TEST(Pacing, AnErrorIsReportedAndEndsTheRunWithExitCode1) {
  MainWorld w;
  // Starts in full screen so that the last check shows Run going back to the window after an
  // error.
  w.draw.SetScreenMode(TScreenMode::FullScreen);
  w.draw.OnMain = [] { throw Error("broken"); };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(w.draw.Run("Game"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Game: broken\n");
  EXPECT_EQ(w.draw.ScreenMode(), TScreenMode::Window);
}

// Events that report the window inactive, then active again after `waits` waits.
class FocusEvents : public platform::Events {
public:
  FocusEvents(platform::Clock& clock, int waits) : clock_(clock), waits_(waits) {}
  bool Poll(platform::Event& e) override {
    // state_ goes from 0 (loss not reported yet) over 1 (inactive) to 2 (active again). Each
    // change hands out one event, and the count kept by Wait brings the second.
    if (state_ == 0) {
      state_ = 1;
      e = {platform::EventType::FocusLost, 0};
      return true;
    }
    if (state_ == 1 && waited_ >= waits_) {
      state_ = 2;
      e = {platform::EventType::FocusGained, 0};
      return true;
    }
    return false;
  }
  void Wait(uint32_t ms) override {
    ++waited_;
    clock_.Sleep(ms);
  }
  bool IsKeyDown(int) override { return false; }
  int waited_ = 0;

private:
  platform::Clock& clock_;
  int waits_;
  int state_ = 0;
};

TEST(Pacing, AnInactiveWindowStandsStillAndThenStartsANewSchedule) {
  auto p = platform::CreateHeadlessPlatform({});
  FocusEvents events(*p.clock, 50);
  TNimbraDraw draw(*p.clock, *p.display, events);
  draw.SetFrameRate(60);
  draw.SetMaxLag(20);
  draw.Initialize();
  int frames = 0;
  draw.OnFrameEnd = [&] { ++frames; };
  // One call covers the whole pause and comes back only after the focus has returned.
  draw.WaitFrame();
  EXPECT_TRUE(draw.Active());
  EXPECT_GE(events.waited_, 50);
  EXPECT_GE(draw.ElapsedMs(), 5000);  // 50 waits of 100 ms
  // On the old schedule the 5000 ms would show as a lag of about 300 frames.
  EXPECT_EQ(draw.Lag(), -1);
  EXPECT_EQ(frames, 2);  // the frame that found the window inactive, then the first one after
}

}  // namespace
}  // namespace qav
