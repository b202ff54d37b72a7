// TLcfScene: the base of the nine scenes, with fades, flashes and screen transitions.
#pragma once
#include <utility>

#include "player/graphics/NimbraBoard.h"

namespace qav {

// Every scene draws into the display's screen board (Runtime().Draw->Board).
class TLcfScene {
public:
  TLcfScene();
  virtual ~TLcfScene() = default;
  TLcfScene(const TLcfScene&) = delete;
  TLcfScene& operator=(const TLcfScene&) = delete;

  // Drops the scene's state; overrides call this base version (it clears both boards).
  virtual void Reset();
  // One frame of logic. A scene leaves by writing another scene index into the system state.
  virtual void Update() = 0;
  // Draws the scene's picture into the screen board without presenting it.
  virtual void Draw() = 0;
  // The zoom transition's focus point while this scene is current (the field: the party).
  virtual std::pair<int, int> TransitionFocus() const { return {160, 120}; }

  // Draw and Present unless the game lags (Lag >= MaxLag div 2), then WaitFrame.
  void DrawFrame();
  // Brightness ramps by `step` per frame.
  void FadeIn(double step);
  void FadeOut(double step);
  // Two white flashes.
  void FlashScreen();
  void ShowWithTransition(int type);
  void EraseWithTransition(int type);
  void Transition(bool show, int type);

  // The field scene sets it on the frame its message window's closing animation needs
  // drawing even under lag, and clears it when drawing; the frame loop then draws anyway.
  bool ForceDraw = false;

  TNimbraBoard OldImage;  // the screen before a transition
  TNimbraBoard NewImage;  // the picture a transition reveals (black when erasing)

private:
  void FlushInput();
  void PrepareTransitionBoards();
};

}  // namespace qav
