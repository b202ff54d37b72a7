// The frame loop: reset, then update the current scene every frame and draw it unless lagging.
#pragma once
#include <functional>

namespace qav {

struct TFrameLoopHooks {
  std::function<void()> resetGame;   // runs first, every time the loop starts
  std::function<void()> passBegins;  // before every pass (the harness counts from the first)
  std::function<void()> closeForm;   // the loop ended (the end of a battle test)
};

// Runs the frame loop over Runtime()'s display, input, scenes and scene state until
// a battle test leaves the battle scene; otherwise until a reset or the end of the
// application unwinds it.
void RunFrameLoop(const TFrameLoopHooks& hooks);

}  // namespace qav
