// Display interface: screen modes, presenting the 320x240 5-6-5 screen board, message boxes.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qav::platform {

enum class ScreenMode { Window, FullScreen };

// A rectangle of the output, in output pixels (right and bottom exclusive).
struct OutputRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend constexpr bool operator==(const OutputRect&, const OutputRect&) = default;
};

inline constexpr int kBoardWidth = 320;
inline constexpr int kBoardHeight = 240;

// The core decides the geometry (output size, where the board goes); the back end
// only realises it.
class Display {
public:
  virtual ~Display() = default;

  // Window: a window whose drawing area is width x height, centred on the desktop; the
  // user may resize it, and the output then scales as in full screen.
  // Full screen: the whole desktop, showing an output of width x height scaled to fit
  // (letterboxed, nearest-pixel; see SetWholeMultiples). False when the mode cannot be had; the previous
  // mode then stays.
  virtual bool SetMode(ScreenMode mode, int width, int height) = 0;

  // Fills the output black and shows `pixels` (kBoardWidth x kBoardHeight, rows
  // packed, 5-6-5) scaled with nearest-pixel sampling into `dest`. `pixels` is only
  // read during the call.
  virtual void Present(std::span<const uint16_t> pixels, OutputRect dest) = 0;

  // The game's code page (950 Big5, 932, 936, 949, 1252). Texts below that are not
  // valid UTF-8 are taken to be in this code page and converted for showing; valid
  // UTF-8 (the program's own messages, ASCII) is shown as it is.
  virtual void SetCodePage(int codePage) { (void)codePage; }

  // How the output fills a window or screen larger (or smaller) than it: by whole
  // multiples when they fit (on, the default), else by the largest size of the same
  // aspect. Takes effect with the next Present.
  virtual void SetWholeMultiples(bool on) { (void)on; }

  // Window caption.
  virtual void SetTitle(const std::string& text) = 0;

  // A modal message box with an OK button. `error` adds the error icon.
  // The headless back end writes "title: text" to standard error instead (bytes as given).
  virtual void ShowMessage(const std::string& title, const std::string& text, bool error) = 0;
};

}  // namespace qav::platform
