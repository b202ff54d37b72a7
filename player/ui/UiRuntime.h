// The process-wide text and window services: the glyph source, the skin holder and
// the environment every window reads.
#pragma once
#include <memory>

#include "platform/Glyphs.h"
#include "player/ui/GR_System.h"
#include "player/ui/GameWindows.h"

namespace qav {

class TLcfgSystem;
class TMultiInput;

struct TUiRuntime {
  TLcfgSystem* System = nullptr;
  std::unique_ptr<platform::GlyphSource> Glyphs;
  std::unique_ptr<TLcfSystemGraphic> Graphic;
  TWindowEnvironment Windows;
};

// Null members until StartUi.
TUiRuntime& Ui();

// Program start: keeps the glyph source that the program opened for the game's code
// page (opening it can fail, so it happens before the form exists).
void PrepareUi(std::unique_ptr<platform::GlyphSource> glyphs);
// Form start, before the system state first loads its skin: creates the skin holder,
// lets the system state's skin reloads reach it, and fills the windows' environment
// (input, message-transparent option, cursor sound). Needs PrepareUi first.
void StartUi(TLcfgSystem& system, const TMultiInput& input);
// Form end: disconnects from the system state and frees everything.
void StopUi();

}  // namespace qav
