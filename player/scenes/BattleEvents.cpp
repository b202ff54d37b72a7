// The battle's event pages in the scene: the battle part of the interpreters' host, the
// page checks at the battle's moments and one step of the running page each frame.
#include "player/battle/BattleRules.h"
#include "player/battle/LGD_Monster.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/events/LGD_BattleScripter.h"
#include "player/scenes/BattlePagesHost.h"
#include "player/scenes/LS_Battle.h"
#include "player/state/SaveData.h"
#include "player/ui/MessageWindow.h"
#include "player/ui/UiRuntime.h"

namespace qav {

void TLcfBattleScene::InstallPagesHost(bool on) {
  if (!GameStateInstalled()) return;
  TScripterHost& host = GameState().Host();
  if (on) {
    if (!pagesHost_) pagesHost_ = std::make_unique<TPagesHost>(*this);
    host.SetBattle(pagesHost_.get());
  } else if (pagesHost_ && &host.Battle() == pagesHost_.get()) {
    host.SetBattle(nullptr);
  }
}

void TLcfBattleScene::RunPageStep() {
  if (eventsEnabled && !AnimationRunning()) GameState().battleScripter.RunBattle();
}

void TLcfBattleScene::ClearPageFlags() { GameState().battleScripter.ClearPageFlags(); }

// A check after an action waits while a message shows or a page runs. Otherwise the pages
// run one after another: while one runs, frames pass; then the battle ends if the game is
// over, an ending is looked for, and the pages are checked again until none starts. A page
// whose command waits with the events disabled is left to go on when the battle enables
// them again, so the check never waits for what cannot come.
void TLcfBattleScene::CheckPages(int trigger, TLcfgUnitItem* battler) {
  TLcfgBattleScripter& pages = GameState().battleScripter;
  const bool messageOpen = Ui().Message && Ui().Message->IsOpen();
  if (trigger == kTriggerAfterAction && (messageWindow_.IsOpen() || pages.IsRunning() || messageOpen)) return;
  rules_->CheckEnding();
  for (;;) {
    while (pages.IsRunning() && eventsEnabled) RunFrame();
    if (pages.IsRunning()) return;
    if (GameState().system.SceneIndex == static_cast<int>(TSceneIndex::GameOver)) EndBattle(kResultDefeat);
    rules_->CheckEnding();
    if (!pages.CheckPages(rules_->Troop().troopId, trigger, battler)) return;
  }
}

}  // namespace qav
