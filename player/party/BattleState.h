// The battle as the party and the battlers see it: the running battle's state and the
// start fields of the next battle.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "player/party/PartyLink.h"

namespace qav {

class TLcfgUnitItem;
class TLcfgPlayerItem;
class TLcfgPartyInfo;
class TLcfgPlayer;


// The battle's state as the battlers see it. The battle scene installs its own while
// it runs; the default answers "not in battle" (unless the scene index says battle),
// a normal condition and no enemies.
class TBattleState {
public:
  virtual ~TBattleState() = default;
  // A battle is running.
  virtual bool InBattle() const;
  // 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer.
  virtual int Condition() const { return 0; }
  // The troop's slots, alive or not; nil for an index outside them.
  virtual int EnemyCount() const { return 0; }
  virtual TLcfgUnitItem* Enemy(int /*index*/) const { return nullptr; }
  // The equipment slot (0 or 1) of the hand an actor attacks with now.
  virtual int AttackingHand(const TLcfgPlayerItem& /*actor*/) const { return 0; }
};

// The installed battle state, or the default one.
TBattleState& BattleState();
// Installs `state` (nil restores the default). The caller keeps it alive while installed.
void SetBattleState(TBattleState* state);

// The start fields of the next battle: whoever starts one (a random encounter, the
// battle command, a battle test) fills them, then the field scene hands over to the
// battle scene, which reads them.
struct TBattleStart {
  int32_t troopId = 0;
  std::string backdrop;  // folder Backdrop
  int32_t terrainId = 0;  // 0: none
  int32_t formation = 0;
  int32_t condition = 0;  // 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer
  bool escapeAllowed = true;
  bool defeatContinues = false;  // a defeat does not lead to game over
  bool eventBattle = false;      // started by an event command
  bool firstStrike = false;
  bool screenWasHidden = false;  // the field's erase transition had nothing to show
  // Receives the result code when the battle ends; empty when nobody waits for it.
  // The one who fills it checks that its receiver is still alive when called.
  std::function<void(int result)> outcome;
};


}  // namespace qav
