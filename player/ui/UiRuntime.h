// The process-wide text and window services: the glyph source, the skin holder, the
// environment every window reads, and the one message window with its line pool.
#pragma once
#include <memory>

#include "platform/Glyphs.h"
#include "player/ui/GR_System.h"
#include "player/ui/GameWindows.h"
#include "player/ui/MessagePool.h"
#include "player/ui/MessageWindow.h"

namespace qav {

class TLcfgSystem;
class TMultiInput;
class TLcfgPartyInfo;
class TLcfgPlayer;

struct TUiRuntime {
  TLcfgSystem* System = nullptr;
  std::unique_ptr<platform::GlyphSource> Glyphs;
  std::unique_ptr<TLcfSystemGraphic> Graphic;
  TWindowEnvironment Windows;
  // The dialogue window of the whole game and the queue of lines the program itself
  // produces. The scene that shows messages updates and paints the window; the
  // interpreters fill it. Its PartyScreenY hook is left to the map world's owner.
  std::unique_ptr<TLcfMessageWindow> Message;
  TLcfMessagePool Pool;
};

// Null members until StartUi.
TUiRuntime& Ui();

// Program start: keeps the glyph source that the program opened for the game's code
// page (opening it can fail, so it happens before the form exists).
void PrepareUi(std::unique_ptr<platform::GlyphSource> glyphs);
// Form start, before the system state first loads its skin: creates the skin holder,
// lets the system state's skin reloads reach it, and fills the windows' environment
// (input, message-transparent option, cursor sound), and creates the message window
// over the system state, the party and the actors (which must outlive it). Needs
// PrepareUi first.
void StartUi(TLcfgSystem& system, const TMultiInput& input, const TLcfgPartyInfo& party, const TLcfgPlayer& actors);
// Form end: disconnects from the system state and frees everything.
void StopUi();
// A game reset: the message window is discarded and the pool emptied.
void ResetMessages();

}  // namespace qav
