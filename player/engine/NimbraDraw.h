// TNimbraDraw: the display component: screen board, frame pacing, screen modes, keys, errors.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "player/graphics/NimbraBoard.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Errors.h"
#include "platform/Events.h"
#include "platform/MovieDecoder.h"

namespace qav {

// Restarts the game (F12, game over): unwinds the frame loop, which starts again.
class ENimbraDrawReset : public std::exception {
public:
  const char* what() const noexcept override { return "reset"; }
};

// The application is terminating: unwinds everything silently.
class ENimbraDrawAbort : public std::exception {
public:
  const char* what() const noexcept override { return "abort"; }
};

// A movie file the movie service cannot play: "Movie Error\n(<why>)".
class EMovieError : public Error {
public:
  explicit EMovieError(const std::string& why) : Error(Message(why)), why_(why) {}
  // The reason alone, as the movie service gave it.
  const std::string& Why() const { return why_; }

private:
  std::string why_;
  static std::string Message(const std::string& why) {
    std::string text = "Movie Error\n(";
    text += why;
    text += ")";
    return text;
  }
};

using TScreenMode = platform::ScreenMode;

class TNimbraDraw {
public:
  TNimbraDraw(platform::Clock& clock, platform::Display& display, platform::Events& events);

  // Published properties.
  int FrameRate() const { return frameRate_; }
  void SetFrameRate(int rate);  // <= 0 is ignored
  double FrameInterval() const { return frameInterval_; }
  int MaxLag() const { return maxLag_; }
  void SetMaxLag(int lag);  // below 2 stores 1
  TScreenMode ScreenMode() const { return screenMode_; }
  void SetScreenMode(TScreenMode mode);
  bool ScreenZoom() const { return screenZoom_; }
  void SetScreenZoom(bool zoom);
  bool LowResolution() const { return lowResolution_; }
  void SetLowResolution(bool low);
  // Whole-multiple scaling of the output in a larger window or screen (see
  // platform::Display::SetWholeMultiples); on by default.
  bool WholeMultiples() const { return wholeMultiples_; }
  void SetWholeMultiples(bool on);
  bool UseMovie = true;
  // The movie service: makes one decoder per movie. Null: there is none, and PlayMovie
  // does nothing.
  std::function<std::unique_ptr<platform::MovieDecoder>()> MakeMovie;

  // The frame handler, called at every idle moment of Run.
  std::function<void()> OnMain;
  std::function<void()> OnModeChange;
  // Called after the user changed full screen, zoom or scaling with a key (F4 or
  // Alt+Enter, F5, F7), so the choice can be remembered.
  std::function<void()> OnUserSettingsChange;
  // Called when the user presses the screenshot key (F6).
  std::function<void()> OnScreenshotKey;
  // Every event from the platform goes here first (the input object listens).
  std::function<void(const platform::Event&)> OnEvent;
  // The close query: asked when the user closes the window; false keeps it open.
  std::function<bool()> OnCloseQuery;
  // Called after each frame slot has passed in WaitFrame (the headless harness counts
  // frames with it).
  std::function<void()> OnFrameEnd;
  // Called with the screen board each time it is presented.
  std::function<void(const TNimbraBoard&)> OnPresent;

  TNimbraBoard Board{platform::kBoardWidth, platform::kBoardHeight};
  platform::OutputRect DestRect() const { return destRect_; }
  bool Running() const { return running_; }
  bool Active() const { return active_; }
  bool Terminated() const { return terminated_; }
  // A movie is showing, in MovieRect (board coordinates; empty otherwise).
  bool Playing() const { return playing_; }
  TRect MovieRect() const { return movieRect_; }

  // Connects to the display and enters the chosen screen mode.
  void Initialize();
  int64_t ElapsedMs();
  int Lag();
  void WaitFrame();
  void ResetTiming();
  // Shows Board; while a movie plays, the screen with its picture instead.
  void Present();
  // Handles all pending events; raises ENimbraDrawAbort when the application is terminating.
  void PumpMessages();
  // Whether a key (a virtual-key number of platform/Events.h) is held now: the test-play
  // keys F9 and F10 are read this way, outside the logical buttons.
  bool IsKeyDown(int virtualKey) { return events_.IsKeyDown(virtualKey); }
  [[noreturn]] void RequestReset();
  void ToggleScreenMode();
  // Plays a movie file over the screen, scaled into the rectangle (left, top, width,
  // height) of the board (a width or height below 1: the movie's own size), and returns
  // when its pictures and sound have ended. The game stands still meanwhile: the movie
  // advances 1/60 s per frame slot of WaitFrame, which keeps handling the keys (F4, F5,
  // F12) and the frame's end (a headless run counts, records and shoots these frames).
  // Nothing without UseMovie or a movie service. A file the service cannot open raises
  // EMovieError; the screen shows the board again after the movie in every case.
  void PlayMovie(const std::string& path, int left, int top, int width, int height);

  // Asks the application to end; the next PumpMessages raises ENimbraDrawAbort.
  void Terminate() { terminated_ = true; }
  // Runs the idle handler until the application terminates: OnMain then WaitFrame,
  // again and again; a reset starts the next round. Any other error goes to the error
  // hook. Returns the exit code: 0, or 1 after an error was reported.
  int Run(const std::string& applicationTitle);
  // The error hook: leaves full screen, shows the message with the title, terminates.
  void ReportError(const std::string& applicationTitle, const std::string& message);
  // An error the game goes on after (a save that could not be written): the message box
  // with the title Run was given, from the window mode when full screen; then the game
  // carries on without counting the time the box was open. Logged like an error.
  void ShowNotice(const std::string& message);

private:
  void ApplyScreenMode();
  void HandleKey(const platform::Event& e);
  double FrameDeadline() const { return static_cast<double>(secondStart_) + frameInSecond_ * frameInterval_; }

  platform::Clock& clock_;
  platform::Display& display_;
  platform::Events& events_;
  int frameRate_ = 20;
  double frameInterval_ = 50.0;
  int maxLag_ = 4;
  TScreenMode screenMode_ = TScreenMode::FullScreen;
  bool screenZoom_ = false;
  bool lowResolution_ = true;
  bool wholeMultiples_ = true;
  uint64_t origin_ = 0;
  int64_t secondStart_ = 0;
  int frameInSecond_ = 0;
  platform::OutputRect destRect_{};
  bool initialized_ = false;
  bool running_ = false;
  bool active_ = true;
  bool terminated_ = false;
  bool playing_ = false;
  TRect movieRect_{};
  // While a movie plays: the screen with its picture, which Present shows instead of Board
  // (after a screen mode change, a window exposure).
  const TNimbraBoard* movieScreen_ = nullptr;
  std::string title_;
};

}  // namespace qav
