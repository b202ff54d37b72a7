// What the party and the battlers ask of the running game: the battle's state, the
// scene, travel permissions, messages, faces and screen effects, through narrow hooks.
#pragma once
#include <functional>
#include <string>

namespace qav {

class TLcfgUnitItem;
class TLcfgPlayerItem;
class TLcfgPartyInfo;
class TLcfgPlayer;

// Scene numbers the party's rules look at.
inline constexpr int kSceneField = 0, kSceneMenu = 1, kSceneBattle = 2;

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

// Hooks into the subsystems above the party. Every hook may be empty: an empty
// query answers the value given in its comment, an empty notification does nothing.
struct TPartyHooks {
  std::function<int()> sceneIndex;           // the current scene; 0 (field)
  std::function<bool()> teleportAllowed;     // true
  std::function<bool()> escapeAllowed;       // true
  std::function<int()> teleportTargetCount;  // 0
  std::function<bool()> escapePointSet;      // false
  std::function<bool()> aboardVehicle;       // false
  int codePage = 950;                        // of the game's texts

  std::function<void()> recheckPages;                      // a timer's second passed
  std::function<void(const std::string&)> queueMessage;    // one line; "" ends the message
  std::function<void(int red, int green, int blue, int strength, int frames)> screenFlash;
  std::function<void(int position, const std::string& file, int index)> loadFace;
  std::function<void(int position, int x, int y)> drawFace;
  std::function<void()> partyChanged;                      // refresh the party's map character
  std::function<void(TLcfgUnitItem&)> popupChanged;        // the popup number or text changed
  std::function<void(TLcfgPlayerItem&)> recomputePose;     // an actor's battle pose (battle only)
};

TPartyHooks& PartyHooks();

// The hooks' queries with their defaults.
int CurrentScene();
bool TeleportAllowed();
bool EscapeAllowed();
int TeleportTargetCount();
bool EscapePointSet();
bool AboardVehicle();

// The process-wide party and actors (owned by the program's form; nil until bound).
struct TPartyObjects {
  TLcfgPartyInfo* party = nullptr;
  TLcfgPlayer* actors = nullptr;
};
TPartyObjects& PartyObjects();

}  // namespace qav
