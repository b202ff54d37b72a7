// TLcfScene: the base of the nine scenes, with fades, flashes and screen transitions.
#include "player/engine/LS_Base.h"

#include <algorithm>

#include "player/input/MultiInput.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/engine/Transitions.h"

namespace qav {

namespace {

// Changes what the player sees step by step, giving each step one frame slot of the display. Fades
// and flashes vary only the screen board's Brightness and redraw through DrawFrame, while the
// other transitions work from two snapshots, OldImage and NewImage. Under lag the presenting is
// skipped but WaitFrame still runs, so an effect keeps its number of frames. The fades, the flash
// and the show and erase calls end by flushing the input.
TNimbraDraw& Display() {
  TNimbraDraw* d = Runtime().Draw;
  if (!d) Fail("LS_Base", "no display");
  return *d;
}

// With the default MaxLag of 4 a lag of 0 or 1 still draws. A MaxLag of 1 halves to 0, and then
// only a negative lag, ahead of the deadline, does.
bool MayPresent(TNimbraDraw& d) { return d.Lag() < d.MaxLag() / 2; }

}  // namespace

TLcfScene::TLcfScene() = default;

void TLcfScene::Reset() {
  OldImage.ClearBoard();
  NewImage.ClearBoard();
}

// The transition boards take memory only once the scene first shows or erases itself with
// a transition: most of the nine scenes never do, and zeroing 18 boards cost a fifth of the
// start-up. A fresh board is black, as a reset one is.
void TLcfScene::PrepareTransitionBoards() {
  if (OldImage.Width() == 0) OldImage.SetSize(320, 240);
  if (NewImage.Width() == 0) NewImage.SetSize(320, 240);
}

void TLcfScene::FlushInput() {
  if (Runtime().Input) Runtime().Input->Flush();
}

void TLcfScene::DrawFrame() {
  TNimbraDraw& d = Display();
  if (MayPresent(d)) {
    Draw();
    d.Present();
  }
  d.WaitFrame();
}

void TLcfScene::FadeIn(double step) {
  TNimbraDraw& d = Display();
  // The running value stays fractional because the board gets whole numbers: a step of 2.5 from 0
  // gives 2, 5, 7. The step must be positive or the loop does not end.
  double a = d.Board.Brightness;
  while (d.Board.Brightness < 100) {
    a += step;
    d.Board.Brightness = std::min(static_cast<int>(a), 100);
    DrawFrame();
  }
  // DrawFrame may have skipped the last step under lag, so the final brightness is presented here
  // unconditionally.
  Draw();
  d.Present();
  FlushInput();
}

void TLcfScene::FadeOut(double step) {
  TNimbraDraw& d = Display();
  double a = d.Board.Brightness;
  while (d.Board.Brightness > 0) {
    // From 100 with a step of 3, the 33rd frame shows 1 and the 34th would give -2, which is held
    // at 0.
    a -= step;
    d.Board.Brightness = std::max(static_cast<int>(a), 0);
    DrawFrame();
  }
  Draw();
  d.Present();
  FlushInput();
}

void TLcfScene::FlashScreen() {
  TNimbraDraw& d = Display();
  for (int twice = 0; twice < 2; ++twice)
    for (int k = 0; k <= 9; ++k) {
      d.Board.Brightness = 200 - 10 * k;
      DrawFrame();
    }
  d.Board.Brightness = 100;
  Draw();
  d.Present();
  FlushInput();
}

void TLcfScene::ShowWithTransition(int type) {
  TNimbraDraw& d = Display();
  TNimbraBoard& screen = d.Board;
  PrepareTransitionBoards();
  // Type 0 leaves the brightness alone, since Transition reads it to choose between a fade-in and
  // a cross-fade.
  if (type != 0) screen.Brightness = 100;
  OldImage.CopyBoard(0, 0, screen, screen.BoundsRect());
  Draw();
  NewImage.CopyBoard(0, 0, screen, screen.BoundsRect());
  // Draw has just overwritten the screen with the new picture; the old one goes back so the
  // transition starts from it.
  screen.CopyBoard(0, 0, OldImage, OldImage.BoundsRect());
  Transition(true, type);
  FlushInput();
}

void TLcfScene::EraseWithTransition(int type) {
  TNimbraDraw& d = Display();
  TNimbraBoard& screen = d.Board;
  PrepareTransitionBoards();
  Draw();
  OldImage.CopyBoard(0, 0, screen, screen.BoundsRect());
  NewImage.ClearBoard();
  Transition(false, type);
  // At 0, a following ShowWithTransition(0) takes the fade-in branch; other types set 100 again
  // themselves.
  screen.Brightness = 0;
  Draw();
  FlushInput();
}

void TLcfScene::Transition(bool show, int type) {
  TNimbraDraw& d = Display();
  TNimbraBoard& screen = d.Board;
  PrepareTransitionBoards();
  if (type == 0) {
    if (!show) {
      FadeOut(3);
    } else if (screen.Brightness < 100) {
      FadeIn(3);
    } else {
      for (int i = 0; i < kTransitionSteps; ++i) {
        if (MayPresent(d)) {
          CrossFadeStep(screen, OldImage, NewImage, i);
          d.Present();
        }
        d.WaitFrame();
      }
    }
    return;
  }
  if (type == kTransitionInstant) {
    screen.CopyBoard(0, 0, NewImage, NewImage.BoundsRect());
    d.Present();
    return;
  }
  TTransitionPictures pictures{screen, OldImage, NewImage, show, type, 160, 120, TransitionBlockOrder(type)};
  const TLcfgSystem* system = Runtime().SceneState;
  TLcfScene* field = Runtime().Scenes[static_cast<int>(TSceneIndex::Field)];
  if (system && field && system->SceneIndex == static_cast<int>(TSceneIndex::Field)) {
    auto [fx, fy] = field->TransitionFocus();
    pictures.focusX = fx;
    pictures.focusY = fy;
  }
  for (int i = 0; i < kTransitionSteps; ++i) {
    const bool present = MayPresent(d);
    // Incremental types are painted even on frames that are not presented, because later steps
    // build on earlier ones. Types 9 to 18 are painted only when shown.
    if (IsIncrementalTransition(type) || (present && type >= 9 && type <= 18)) PaintTransitionStep(pictures, i);
    if (present) d.Present();
    d.WaitFrame();
  }
}

}  // namespace qav
