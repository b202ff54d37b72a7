// The game-over scene.
#include "player/scenes/LS_GameOver.h"

#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/core/Assets.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"

namespace qav {

// Shows the game-over picture until Decision or Cancel is pressed, then asks for a reset. The
// first Update loads the picture and fades in; entered_ keeps that to once per visit, and Reset
// drops both the flag and the pixels so that a later visit loads again.
void TLcfGameOverScene::Reset() {
  TLcfScene::Reset();
  entered_ = false;
  picture_.FreePixels();
}

void TLcfGameOverScene::Update() {
  TRuntimeData& rt = Runtime();
  if (!entered_) {
    picture_.SetSize(320, 240);
    // With no picture found the sheet is cleared instead, and the scene still waits for a key.
    if (auto path = FindAssetToLoad(DataBase().system.gameOverPicture, "GameOver", kImageExtensions))
      picture_.LoadFromFile(*path, true);
    else
      picture_.ClearSheet();
    entered_ = true;
    FadeIn(1);
  }
  if (rt.Input->IsPressed(TInputButton::Decision) || rt.Input->IsPressed(TInputButton::Cancel)) {
    FadeOut(1);
    Reset();
    rt.Draw->RequestReset();
  }
}

void TLcfGameOverScene::Draw() {
  if (!entered_) return;
  TNimbraBoard& board = Runtime().Draw->Board;
  board.ClearBoard();
  board.Draw(0, 0, picture_, picture_.BoundsRect());
}

}  // namespace qav
