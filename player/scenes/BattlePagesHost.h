// TLcfBattleScene::TPagesHost: the battle's part of the interpreters' host while a battle
// runs: the rules, the end of the battle, the backdrop, animations and the last command.
#pragma once
#include <string>

#include "player/battle/BattleContext.h"
#include "player/battle/BattleRules.h"
#include "player/events/ScripterHost.h"
#include "player/party/LGD_Unit.h"
#include "player/scenes/LS_Battle.h"
#include "player/state/SaveData.h"

namespace qav {

// Hands what event commands ask of a running battle on to the scene, which it holds by reference
// and must not outlive. Animation requests turn a numeric target into one of the scene's target
// kinds, and the last command is read back from fields the scene keeps. A new backdrop goes into
// the game state's start fields first, and then the scene is told to load it.
class TLcfBattleScene::TPagesHost : public TBattleHost {
public:
  explicit TPagesHost(TLcfBattleScene& scene) : scene_(scene) {}
  TBattleRules* Rules() override { return scene_.rules_.get(); }
  void EndBattle(int result) override { scene_.EndBattle(result); }
  void ChangeBackdrop(const std::string& name) override {
    TBattleStart& start = GameState().battleStart;
    // LoadBackdrop takes no argument, so the name and the cleared terrain have to be stored before
    // the call.
    start.backdrop = name;
    start.terrainId = 0;
    scene_.LoadBackdrop();
  }
  void StartPartyAnimation(int32_t animation, int32_t target) override {
    // -2 is tested first because it is negative too: -1 reaches the whole party, 2 the member at
    // index 2.
    if (target == -2)
      scene_.PlayAnimation(animation, kOnScreen, 0, false, false);
    else if (target < 0)
      scene_.PlayAnimation(animation, kTargetParty, 0, false, false);
    else
      scene_.PlayAnimation(animation, kTargetAlly, target, false, false);
  }
  void StartTroopAnimation(int32_t animation, int32_t target) override {
    if (target == -2)
      scene_.PlayAnimation(animation, kOnScreen, 0, false, true);
    else if (target < 0)
      scene_.PlayAnimation(animation, kTargetTroop, 0, false, true);
    else
      scene_.PlayAnimation(animation, kTargetEnemy, target, false, true);
  }
  TEnteredCommand LastEnteredCommand() override {
    return {scene_.lastActorId_, scene_.lastTargetKind_, scene_.lastTargetIndex_};
  }
  void DisableEvents() override { scene_.eventsEnabled = false; }

private:
  TLcfBattleScene& scene_;
};

}  // namespace qav
