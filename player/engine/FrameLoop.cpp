// The frame loop: reset, then update the current scene every frame and draw it unless lagging.
#include "player/engine/FrameLoop.h"

#include "player/input/MultiInput.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/LS_Base.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"

namespace qav {

namespace {

// Drives the game one pass at a time: count the frame, read input, update the scene, draw if there
// is time, then wait. The scene index in the system state selects the scene, and an index outside
// the table yields null, which the loop skips.
TLcfScene* SceneAt(int index) {
  if (index < 0 || index >= kSceneCount) return nullptr;
  return Runtime().Scenes[static_cast<size_t>(index)];
}

}  // namespace

void RunFrameLoop(const TFrameLoopHooks& hooks) {
  if (hooks.resetGame) hooks.resetGame();
  TRuntimeData& rt = Runtime();
  if (!rt.Draw || !rt.SceneState || !rt.Input) Fail("GameMain", "the frame loop runs without its objects");
  TNimbraDraw& draw = *rt.Draw;
  TLcfgSystem& system = *rt.SceneState;
  constexpr int kBattle = static_cast<int>(TSceneIndex::Battle);
  while (!rt.BattleTest || system.SceneIndex == kBattle) {
    if (hooks.passBegins) hooks.passBegins();
    const int remembered = system.SceneIndex;
    ++system.FrameCount;
    rt.Input->Update();
    if (TLcfScene* scene = SceneAt(remembered)) scene->Update();
    // Restarts the pass without drawing or waiting, so FrameCount and input advance again. The
    // loop condition is tested first, which lets a battle test end here.
    if (system.SceneIndex != remembered) continue;  // the new scene's first update runs in this frame
    TLcfScene* scene = SceneAt(system.SceneIndex);
    const bool forced = system.SceneIndex == static_cast<int>(TSceneIndex::Field) && scene && scene->ForceDraw;
    // With MaxLag() at 10, a lag of 4 draws and a lag of 5 skips, unless the field scene forces
    // it. The wait below runs either way.
    if (draw.Lag() < draw.MaxLag() / 2 || forced) {
      if (scene) scene->Draw();
      draw.Present();
    }
    draw.WaitFrame();
  }
  if (hooks.closeForm) hooks.closeForm();
}

}  // namespace qav
