// The test harness: scripted input, frame counting, screenshots and a frame limit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "player/graphics/NimbraBoard.h"
#include "platform/Events.h"

namespace qav {

class TNimbraDraw;

// One event of an input script, due when frame `frame` begins.
struct TScriptedInput {
  uint64_t frame = 0;
  platform::Event event;
};

// Lines "FRAME BUTTON down|up|tap" ('#' starts a comment, blank lines are skipped).
// BUTTON is a logical button name, pressed through its first default key that
// presses no other button (a mouse
// button for MouseLeft and MouseRight), or a key: F1..F12, Alt. "tap" is down at FRAME
// and up at FRAME + 1. Throws qav::Error naming the line of a malformed entry.
std::vector<TScriptedInput> ParseInputScript(std::string_view text);

// Writes a 5-6-5 board as a 24-bit PNG file (atomically). Throws qav::Error on failure.
void WriteBoardPng(const TNimbraBoard& board, const std::string& path);

// Counts frames from the first pass of the frame loop: frame 1 begins there and every
// WaitFrame ends one frame (a fade or transition therefore counts its frames too). At
// the end of frame N it writes the screenshots asked for N (the picture last
// presented), ends the run after the frame limit, ticks the audio device, and makes
// the input script's events of the next frame pending.
class TFrameHarness {
public:
  TFrameHarness(TNimbraDraw& draw, platform::Events& events, std::optional<uint64_t> frameLimit,
                std::vector<std::pair<uint64_t, std::string>> screenshots);
  // The first pass of the frame loop begins (later calls do nothing).
  void Start();
  uint64_t Frame() const { return frame_; }
  // The picture last presented (what the screen shows).
  const TNimbraBoard& LastPresented() const { return lastPresented_; }

private:
  void FrameEnded();

  TNimbraDraw& draw_;
  platform::Events& events_;
  std::optional<uint64_t> frameLimit_;
  std::vector<std::pair<uint64_t, std::string>> screenshots_;
  TNimbraBoard lastPresented_{320, 240};
  uint64_t frame_ = 0;
};

}  // namespace qav
