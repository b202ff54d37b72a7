// The message part of the interpreters' host over the game's message window and line pool.
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_Scripter.h"
#include "player/ui/MessageWindow.h"
#include "player/ui/UiRuntime.h"

namespace qav {

TLcfMessageWindow* TMessageHost::Window() { return Ui().Message.get(); }
TLcfMessagePool* TMessageHost::Pool() { return &Ui().Pool; }

bool TMessageHost::Showing() {
  const TLcfMessageWindow* w = Window();
  return w && w->IsOpen();
}

bool TMessageHost::MayReopen() {
  const TLcfMessageWindow* w = Window();
  return w && w->IsOpen() && w->ClosePhase > 0 && w->ShownBefore;
}

bool TMessageHost::Blocking() {
  const TLcfMessageWindow* w = Window();
  return w && w->IsOpen() && w->ClosePhase == 0;
}

bool TMessageHost::RunPool(TLcfgBaseScripter& scripter) {
  TLcfMessagePool* pool = Pool();
  TLcfMessageWindow* w = Window();
  if (!pool || !w || pool->Empty()) return false;
  // The window takes pooled lines when it is closed or has just begun to close.
  if (w->IsOpen() && w->ClosePhase != 1) return true;
  const TLcfgSystem* system = world_ ? &world_->system : nullptr;
  const bool battle = system && system->SceneIndex == static_cast<int>(TSceneIndex::Battle);
  MovePooledLines(*pool, *w, battle);
  if (w->LineCount() > 0) scripter.messageWait = true;
  return true;
}

void TMessageHost::Close() {
  if (TLcfMessageWindow* w = Window()) w->Close();
}

void TMessageHost::ClearFace() {
  if (!world_) return;
  world_->system.faceName.clear();
  world_->system.LoadFace();
}

}  // namespace qav
