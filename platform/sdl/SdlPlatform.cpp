// SDL back end: window with a streaming 5-6-5 texture, keyboard, mouse, joystick, message boxes.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "platform/common/ScreenFit.h"
#include "platform/sdl/SdlKeys.h"

namespace qav::platform {

namespace {

// Provides the clock, display, events and joystick on top of one shared SDL session, which starts
// before the first service and ends after the last. The display uploads the board's pixels to a
// texture and scales it into the window. Events are drained from SDL's queue and translated one at
// a time, with those of no interest dropped. Joystick events only announce a change; the position
// itself is polled from the device, which is opened on demand.
std::runtime_error NoDisplay(const char* why) {
  std::string text = "no display to open the window on (";
  text += why;
  text += "). Start the player in a desktop session, or give --headless to run it without a window.";
  return std::runtime_error(text);
}

// Keeps SDL initialised while any service lives.
struct SdlSession {
  SdlSession() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) throw NoDisplay(SDL_GetError());
  }
  ~SdlSession() { SDL_Quit(); }
};

class SdlClock final : public Clock {
public:
  explicit SdlClock(std::shared_ptr<SdlSession> s) : session_(std::move(s)) {}
  uint64_t Milliseconds() override { return SDL_GetTicks64(); }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }

private:
  std::shared_ptr<SdlSession> session_;
};

class SdlDisplay final : public Display {
public:
  // The window is made at once (hidden until a mode is set), so a desktop that cannot
  // show one stops the start with a message instead of a game playing unseen.
  explicit SdlDisplay(std::shared_ptr<SdlSession> s) : session_(std::move(s)) {
    // A constructor that throws never reaches its destructor, so the half-made window is released
    // here by hand. The error text is built first, because the release calls could replace SDL's
    // last error.
    if (!Create(kBoardWidth, kBoardHeight)) {
      std::runtime_error error = NoDisplay(SDL_GetError());
      Release();
      throw error;
    }
  }
  ~SdlDisplay() override { Release(); }

  bool SetMode(ScreenMode mode, int width, int height) override {
    if (!window_ && !Create(width, height)) return false;
    // Desktop full screen keeps the screen's own resolution; width and height then only set the
    // output size that Present scales from.
    if (mode == ScreenMode::FullScreen) {
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    } else {
      // Full screen is left before sizing and centring, so that both act on the ordinary window. A
      // refused change returns before the stored output size is touched.
      if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
      SDL_SetWindowSize(window_, width, height);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    outputWidth_ = width;
    outputHeight_ = height;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
  }

  // Draws one whole frame; a span shorter than the board is ignored, since the upload would read
  // past its end.
  void Present(std::span<const uint16_t> pixels, OutputRect dest) override {
    if (!renderer_ || pixels.size() < static_cast<size_t>(kBoardWidth * kBoardHeight)) return;
    // The pitch is in bytes, and a 5-6-5 pixel takes two.
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), kBoardWidth * 2);
    // Black fills whatever the scaled board leaves uncovered.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The output (320 x 240 or 640 x 480) placed in whatever size the window or the
    // screen has now; the board's rectangle moves with it.
    int areaWidth = 0, areaHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &areaWidth, &areaHeight);
    FitRect fit = FitOutput(outputWidth_, outputHeight_, areaWidth, areaHeight, wholeMultiples_);
    FitRect place = MapOutputRect(dest.left, dest.top, dest.right, dest.bottom, outputWidth_, outputHeight_, fit);
    SDL_Rect r{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &r);
    SDL_RenderPresent(renderer_);
  }

  void SetCodePage(int codePage) override { codePage_ = codePage; }

  void SetWholeMultiples(bool on) override { wholeMultiples_ = on; }

  // The converted title is kept as well as shown, because Create names the window from it.
  void SetTitle(const std::string& text) override {
    title_ = ToUtf8(text);
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
  }

  void ShowMessage(const std::string& title, const std::string& text, bool error) override {
    std::string t = ToUtf8(title), m = ToUtf8(text);
    // Written to the error stream before the box, which blocks until it is dismissed, so the text
    // is there even if no box can be shown.
    std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
    Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, t.c_str(), m.c_str(), window_);
  }

private:
  // Checks the lead and continuation bit patterns; n is the number of bytes that must follow the
  // lead. For C3 A9, C3 >> 5 is 6, so n is 1, and A9 >> 6 is 2, so the pair passes. Plain ASCII
  // and the empty string pass too.
  static bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
      auto c = static_cast<unsigned char>(s[i]);
      size_t n = 0;
      if (c < 0x80) n = 0;
      else if ((c >> 5) == 6) n = 1;
      else if ((c >> 4) == 14) n = 2;
      else if ((c >> 3) == 30) n = 3;
      else return false;
      // A sequence cut off by the end of the string is refused before its missing bytes are read.
      if (i + n >= s.size()) return false;
      for (size_t k = 1; k <= n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
      i += n + 1;
    }
    return true;
  }

  // Text that already reads as UTF-8 is passed through; anything else is taken to be in the
  // current code page, CP950 until SetCodePage changes it.
  std::string ToUtf8(const std::string& text) const {
    if (IsUtf8(text)) return text;
    std::string from = codePage_ == 1252 ? "CP1252" : "CP" + std::to_string(codePage_);
    // The extra byte takes the terminating zero through the conversion, so the result can be read
    // as a C string.
    char* converted = SDL_iconv_string("UTF-8", from.c_str(), text.c_str(), text.size() + 1);
    if (!converted) return "?";
    std::string out(converted);
    SDL_free(converted);
    return out;
  }

  // Frees in the reverse order of creation, since the texture belongs to the renderer and the
  // renderer to the window. Clearing the pointers makes a repeated call do nothing.
  void Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  bool Create(int width, int height) {
    // SDL reads this hint when a texture is created, so it has to be set before that. "0" selects
    // nearest-pixel sampling, which keeps scaled pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // With high-DPI allowed, the drawable area can have more pixels than the window's size says,
    // which is why Present asks the renderer for its output size.
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kBoardWidth,
                                 kBoardHeight);
    if (!texture_) return false;
    SDL_ShowCursor(SDL_DISABLE);
    return true;
  }

  std::shared_ptr<SdlSession> session_;
  std::string title_ = " ";
  int codePage_ = 950;
  // The coordinate space of Present's destination rectangle, not the window's real size.
  int outputWidth_ = kBoardWidth;
  int outputHeight_ = kBoardHeight;
  bool wholeMultiples_ = true;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

class SdlEvents final : public Events {
public:
  explicit SdlEvents(std::shared_ptr<SdlSession> s) : session_(std::move(s)) {}

  // Skips events that translate to nothing, so false means that the queue is empty.
  bool Poll(Event& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (Translate(e, out)) return true;
    }
    return false;
  }

  // The null event leaves whatever arrived in the queue for Poll to fetch.
  void Wait(uint32_t timeoutMs) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs)); }

  // Searches all held keys instead of mapping the number back, because several physical keys can
  // share one virtual key, such as both Shift keys. Pumping first brings SDL's key state up to
  // date.
  bool IsKeyDown(int virtualKey) override {
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
      if (!state[sc]) continue;
      auto code = static_cast<SDL_Scancode>(sc);
      if (VirtualKeyFromSdl(code, SDL_GetKeyFromScancode(code)) == virtualKey) return true;
    }
    return false;
  }

private:
  static bool Translate(const SDL_Event& e, Event& out) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so holding a key gives a single KeyDown.
        if (e.key.repeat) return false;
        int code = VirtualKeyFromSdl(e.key.keysym.scancode, e.key.keysym.sym);
        if (code == 0) return false;
        out = Event{e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp, code,
                    (e.key.keysym.mod & KMOD_ALT) != 0};
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Left is 0 and right is 1; other buttons give no event.
        int code = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
        if (code < 0) return false;
        out = Event{e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp, code, false};
        return true;
      }
      case SDL_JOYAXISMOTION:
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        out = Event{EventType::JoystickChanged, 0, false};
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // Restoring counts as gaining focus and minimising as losing it, so one action by the
          // user can deliver the same event twice.
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            out = Event{EventType::FocusGained, 0, false};
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            out = Event{EventType::FocusLost, 0, false};
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out = Event{EventType::Exposed, 0, false};
            return true;
          default:
            return false;
        }
      case SDL_QUIT:
        out = Event{EventType::Quit, 0, false};
        return true;
      default:
        return false;
    }
  }

  std::shared_ptr<SdlSession> session_;
};

// The first joystick. A controller that SDL's game-controller mapping database knows
// (its built-in list, SDL_GAMECONTROLLERCONFIG, SDL_GAMECONTROLLERCONFIG_FILE) is read
// through the mapping, so every known pad gives the same layout: the left stick or the
// pad's cross as the axes, A, B, X, Y, the shoulders, Back and Start as buttons 0..7.
// Any other joystick is read raw: axes 0 and 1 and its buttons in their own order.
class SdlJoystick final : public Joystick {
public:
  explicit SdlJoystick(std::shared_ptr<SdlSession> s) : session_(std::move(s)) {}
  ~SdlJoystick() override { Close(); }

  bool Range(JoystickRange& range) override {
    if (!Open()) return false;
    range = JoystickRange{-32768, 32767, -32768, 32767};
    return true;
  }

  // Returns false, leaving p as it was, when there is no device, it has been unplugged, or a raw
  // one has fewer than two axes. Attachment is tested before reading, so a vanished device is not
  // taken for a centred one.
  bool Read(JoystickPosition& p) override {
    if (!Open()) return false;
    if (controller_) {
      if (!SDL_GameControllerGetAttached(controller_)) return Lost();
      return ReadController(p);
    }
    if (!SDL_JoystickGetAttached(joystick_)) return Lost();
    if (SDL_JoystickNumAxes(joystick_) < 2) return false;
    p.x = SDL_JoystickGetAxis(joystick_, 0);
    p.y = SDL_JoystickGetAxis(joystick_, 1);
    p.buttons = 0;
    int n = SDL_JoystickNumButtons(joystick_);
    // Stops at 32 because the mask has one bit per button and a wider shift of 1u is undefined.
    for (int b = 0; b < n && b < 32; ++b)
      if (SDL_JoystickGetButton(joystick_, b)) p.buttons |= 1u << b;
    return true;
  }

private:
  bool ReadController(JoystickPosition& p) {
    auto held = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller_, b) != 0; };
    p.x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    p.y = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    // The cross overrides the stick with full deflection; of two opposite directions held
    // together, the later test wins, so right beats left and down beats up.
    if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) p.x = -32768;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) p.x = 32767;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) p.y = -32768;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) p.y = 32767;
    // The position in this table is the bit number: A and Start held together give 1 + 128 = 129.
    static constexpr SDL_GameControllerButton kButtons[] = {
        SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,           SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,           SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_START,        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK};
    p.buttons = 0;
    for (size_t b = 0; b < std::size(kButtons); ++b)
      if (held(kButtons[b])) p.buttons |= 1u << b;
    return true;
  }

  // Sets at most one of the two handles, and falls back to the raw joystick when the controller
  // cannot be opened. Failure is not remembered, so a pad plugged in later is found by the next
  // call.
  bool Open() {
    if (joystick_ || controller_) return true;
    if (SDL_NumJoysticks() < 1) return false;
    if (SDL_IsGameController(0)) controller_ = SDL_GameControllerOpen(0);
    if (!controller_) joystick_ = SDL_JoystickOpen(0);
    return joystick_ || controller_;
  }

  // The device went away: closed, so a later one is opened afresh.
  bool Lost() {
    Close();
    return false;
  }

  void Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (joystick_) SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
  }

  std::shared_ptr<SdlSession> session_;
  SDL_Joystick* joystick_ = nullptr;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace

Platform CreateSdlPlatform() {
  // Each service takes a share of the session. If the display throws, the services already made
  // and the session unwind together, which shuts SDL down.
  auto session = std::make_shared<SdlSession>();
  Platform p;
  p.clock = std::make_unique<SdlClock>(session);
  p.display = std::make_unique<SdlDisplay>(session);
  p.events = std::make_unique<SdlEvents>(session);
  p.joystick = std::make_unique<SdlJoystick>(session);
  return p;
}

}  // namespace qav::platform
