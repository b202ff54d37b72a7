// The screen commands: screen transitions, tint, flash, shake, camera, weather, the map
// animation, the system graphic and the transition types.
#include "player/events/ScreenCommands.h"

#include "player/engine/LGD_System.h"
#include "player/events/CommandContext.h"
#include "player/events/CommandWaits.h"
#include "player/events/EventWorld.h"
#include "player/events/ScripterHost.h"
#include "player/ui/MessageWindow.h"
#include "player/world/LGD_Party.h"
#include "player/world/LGD_Screen.h"

namespace qav {

namespace {

// Handlers that turn one event command line into calls on the game's state or on the field part of
// the host. Tint, flash, shake, weather and animations go to the world's screen, camera moves to
// the party, and transition types to the system. Those handlers do nothing without a world, while
// hiding and showing go through the field host and work either way. A handler never blocks: when
// its wait parameter is set it starts the effect, stores a wait in the interpreter and returns.
constexpr int kTransitionCount = 6;
constexpr int kRepeatingShakeFrames = 65535;

void DiscardMessage(TCommandContext& c) {
  if (TLcfMessageWindow* window = c.host.Messages().Window()) window->Discard();
}

// A negative type means the system's teleport transition of that kind.
int TransitionOr(TCommandContext& c, int32_t type, TSystemTransition fallback) {
  // Types of zero and up pass through unchanged. Without a world there is no stored transition to
  // look up, so a negative type reaches the field host as it is.
  if (type >= 0 || !c.world) return type;
  return c.world->system.GetTransition(fallback);
}

}  // namespace

void CmdChangeSystemGraphic(TCommandContext& c) {
  if (c.world) c.world->system.SetSystemGraphic(c.line.text, c.Param(0), c.Param(1));
}

void CmdChangeScreenTransition(TCommandContext& c) {
  const int32_t which = c.Param(0);
  // The range check must come before the cast: only 0 to 5 name a stored transition, and a line
  // with any other number is ignored.
  if (!c.world || which < 0 || which >= kTransitionCount) return;
  c.world->system.SetTransition(static_cast<TSystemTransition>(which), c.Param(1));
}

void CmdHideScreen(TCommandContext& c) {
  DiscardMessage(c);
  TFieldHost& field = c.host.Field();
  // The message is discarded even when the screen is already hidden, but the erase transition runs
  // only on a shown screen, so two hide commands in a row erase once.
  if (field.ScreenShown()) field.EraseScreen(TransitionOr(c, c.Param(0), TSystemTransition::TeleportErase));
}

void CmdShowScreen(TCommandContext& c) {
  DiscardMessage(c);
  c.host.Field().ShowScreen(TransitionOr(c, c.Param(0), TSystemTransition::TeleportShow));
}

void CmdTintScreen(TCommandContext& c) {
  if (!c.world) return;
  // The same frame count drives the tint and the wait, so a waiting interpreter resumes when the
  // tint's time is up.
  const int32_t frames = TenthsToFrames(c.Param(4));
  c.world->screen.SetTint(c.Param(0), c.Param(1), c.Param(2), c.Param(3), frames);
  if (c.Param(5) != 0) WaitFrames(c.scripter, frames);
}

void CmdFlashScreen(TCommandContext& c) {
  if (!c.world) return;
  TLcfgScreen& screen = c.world->screen;
  // The mode is the seventh parameter. Shorter lines lack it and count as mode 0, a single flash.
  const int32_t mode = c.line.ParamCount() >= 7 ? c.Param(6) : 0;
  const int32_t frames = TenthsToFrames(c.Param(4));
  if (mode == 0 || mode == 1) {
    screen.SetFlash(c.Param(0), c.Param(1), c.Param(2), c.Param(3), frames, mode);
    // Only mode 0 honours the wait parameter; mode 1 starts its flash and lets the event run on.
    if (mode == 0 && c.Param(5) != 0) WaitFrames(c.scripter, frames);
  } else if (mode == 2) {
    screen.StopFlash();
  }
}

void CmdShakeScreen(TCommandContext& c) {
  if (!c.world) return;
  TLcfgScreen& screen = c.world->screen;
  const int32_t mode = c.line.ParamCount() >= 5 ? c.Param(4) : 0;
  if (mode == 0) {
    const int32_t frames = TenthsToFrames(c.Param(2));
    screen.SetShake(c.Param(0), c.Param(1), frames, 0);
    if (c.Param(3) != 0) WaitFrames(c.scripter, frames);
  } else if (mode == 1) {
    // A repeating shake ignores the line's duration and wait parameters and gets the fixed long
    // frame count instead; mode 2 stops it.
    screen.SetShake(c.Param(0), c.Param(1), kRepeatingShakeFrames, 1);
  } else if (mode == 2) {
    screen.StopShake();
  }
}

void CmdPanCamera(TCommandContext& c) {
  if (!c.world) return;
  TLcfgParty& party = c.world->party;
  switch (c.Param(0)) {
    // Switching the camera's following returns at once, so the wait parameter counts only for the
    // two moves below.
    case 0: party.cameraFollows = false; return;
    case 1: party.cameraFollows = true; return;
    case 2: party.PanCamera(c.Param(1), c.Param(2), c.Param(3)); break;
    case 3: party.ResetCamera(c.Param(3)); break;
    default: return;
  }
  // Read after the move has been started, because the frames left depend on it.
  if (c.Param(4) != 0) c.scripter.waitCount = party.PanFramesLeft();
}

void CmdWeather(TCommandContext& c) {
  if (c.world) c.world->screen.SetWeather(c.Param(0), c.Param(1));
}

void CmdShowAnimation(TCommandContext& c) {
  if (!c.world) return;
  TLcfgScreen& screen = c.world->screen;
  // 10005 means the event whose frame runs this line; other targets go to the screen unchanged.
  const int32_t target = c.Param(1) == 10005 ? c.frame.eventId : c.Param(1);
  screen.ShowAnimation(c.Param(0), c.Param(3) != 0, target);
  // The length is asked for after ShowAnimation so that it belongs to the animation just started.
  if (c.Param(2) != 0) c.scripter.waitCount = screen.AnimationCounterLength();
}

}  // namespace qav
