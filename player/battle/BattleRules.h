// The rules of the active-time battle: the action list, the gauges, carrying out one
// battler's action (hits, damage, healing, states, skills, items, escape, self-destruct,
// transformation), the ending checks and the victory's rewards. It owns no picture: the
// scene (or a test) drives it and answers through the battle context.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "player/battle/BattleContext.h"
#include "player/battle/LGD_Monster.h"
#include "player/party/BattleState.h"

namespace qav {

class TLcfgPartyInfo;
class TLcfgPlayerItem;
class TLcfgSystem;
class TLcfSkillItem;
class TLcfItemItem;

// Basic action values (action kind 0).
inline constexpr uint8_t kBasicAttack = 0, kBasicDoubleAttack = 1, kBasicDefend = 2, kBasicObserve = 3,
                         kBasicCharge = 4, kBasicSelfDestruct = 5, kBasicEscape = 6, kBasicStay = 7,
                         kBasicChangeRow = 8;
// Actor poses set by the actions.
inline constexpr uint8_t kPoseItem = 6, kPoseHurt = 8, kPoseDefend = 10, kPoseRow = 11, kPoseEscapeFailed = 15,
                         kPoseEscape = 16, kPoseStay = 17;
// Page triggers checked around actions.
inline constexpr int kTriggerBeforeAction = 1, kTriggerAfterAction = 2, kTriggerBattleStart = 3;
// Battle results.
inline constexpr int kResultVictory = 0, kResultEscape = 1, kResultDefeat = 2, kResultAbort = 3;
inline constexpr int kEndingCountdown = 60;

// The texts an enemy shows for its basic actions (none for attack, stay and change row).
const char* BasicActionText(int basic);

// How many times the actor's entered command repeats: the repeat count an event gave,
// when the actor chose the command the event designated and that command attacks or uses
// skills; otherwise 1.
int RepeatCount(const TLcfgPlayerItem& actor);
// The battle animation of an actor's strike with `hand`: the weapon in slot 0 (with two
// weapons and slot 0 empty, the one in slot 1); the second hand of two filled hands uses
// slot 1's; the actor's unarmed animation without a weapon.
int ActorAttackAnimation(const TLcfgPlayerItem& actor, int hand);
// A point of a projectile's flight at motion step `step` of `flight` from (x0, y0) to
// (x1, y1): along the straight line, or out past the target above the line and back below
// it to the start.
void ProjectilePoint(int x0, int y0, int x1, int y1, int step, int flight, bool returning, int& x, int& y);

// What a victory brings.
struct TVictoryRewards {
  int64_t experience = 0;
  int64_t gold = 0;
  std::vector<int32_t> items;  // one entry per dropped item
};

class TBattleRules : public TBattleState {
public:
  TBattleRules(TLcfgPartyInfo& party, TLcfgMonster& troop, TLcfgSystem& system, TBattleContext& context);

  // ---- TBattleState ----
  bool InBattle() const override { return running_; }
  int Condition() const override { return condition; }
  int EnemyCount() const override { return static_cast<int>(troop_.Count()); }
  TLcfgUnitItem* Enemy(int index) const override;
  int AttackingHand(const TLcfgPlayerItem&) const override { return attackingHand; }

  // ---- setup ----
  // Sets up the troop and the party's gauges, turn counters and the escape chance.
  void Start(const TTroopSetup& setup, bool escapeAllowed);
  // Every actor's battle state is reset; the rules stop answering "in battle".
  void Finish();
  // clamp(150 - round(troop agility / party agility x 100), 0, 100).
  int StartEscapeChance() const;

  // ---- gauges and turns ----
  // One frame of the gauges; `commandsOpen` is false while the party command waits.
  void RunGauges(bool commandsOpen = true);
  // The ready queue: party indexes whose gauge is full, in the order they filled.
  std::deque<int> ready;
  // The actor has entered its command (its action record holds it).
  void QueueActorTurn(TLcfgPlayerItem& actor);
  void QueueEnemyTurn(TLcfgMonsterItem& enemy);
  // Serves the head of the action list (page checks, the action, removal, ending check).
  void ServeActionList();
  std::deque<TLcfgUnitItem*> actionList;

  // ---- endings ----
  // Looks for an ending; sets the pending flags and their countdown.
  void CheckEnding();
  bool EndingPending() const { return victoryPending || defeatPending || result >= 0; }
  bool victoryPending = false, defeatPending = false;
  int countdown = 0;
  int result = -1;  // set when the battle is over (kResult...)
  // Counts a pending ending down and carries it out at 0 (victory: GrantVictory; defeat:
  // the defeat message, result 2). True while an ending is pending or the battle is over.
  bool EndingFrame();
  TVictoryRewards Rewards() const;
  // The victory: the rewards with their messages, then given to the party.
  TVictoryRewards GrantVictory();

  // ---- one action ----
  // Carries out the action of the list's first battler; false: try again next frame.
  bool CarryOutFirst();
  bool CarryOut(TLcfgUnitItem& battler);
  void TickStates(TLcfgUnitItem& battler);
  // One hit of a plain attack (general variant for enemies, actor variant for actors).
  void ResolveHit(TLcfgUnitItem& attacker, TLcfgUnitItem& target);
  // An actor's attack motion reached a hit: SP cost, then the hit on the target(s).
  void ActorAttackHit(TLcfgPlayerItem& actor);
  // An actor's whole attack: every strike of the first hand, then of the second when it
  // follows; each strike goes through the scene's motion, then its hit lands.
  void ActorAttack(TLcfgPlayerItem& actor);
  // The attacking hand becomes `hand`; what its weapon does. A weapon that attacks all
  // turns an aim at the troop into the whole troop, and one that does not into one enemy.
  TStrike SelectHand(TLcfgPlayerItem& actor, int hand);
  // After the first hand, the second strikes too: the actor wields two weapons, slot 0 is
  // filled and slot 1 holds an item with a battle animation.
  static bool SecondHandFollows(const TLcfgPlayerItem& actor);
  // The action aimed at one side (one of its members or all) has nobody alive left there.
  bool ActionOver(const TLcfgUnitItem& battler) const;
  bool ApplyDamage(TLcfgUnitItem& target, int64_t damage, int popup, int release, int success);
  bool HealHp(TLcfgUnitItem& target, int64_t amount, int success);
  bool LowerParameter(TLcfgUnitItem& target, int parameter, int success, int64_t amount);
  bool RaiseParameter(TLcfgUnitItem& target, int parameter, int success, int64_t amount);
  bool AbsorbHp(TLcfgUnitItem& user, TLcfgUnitItem& target, int success, int64_t amount);
  bool AbsorbSp(TLcfgUnitItem& user, TLcfgUnitItem& target, int success, int64_t amount);
  bool InflictState(TLcfgUnitItem& target, int state, int64_t chance);
  bool CureState(TLcfgUnitItem& target, int state, int chance);
  bool ApplySkill(TLcfgUnitItem& user, const TLcfSkillItem& skill, TLcfgUnitItem& target);
  void ApplyMedicine(TLcfgUnitItem& user, const TLcfItemItem& item, TLcfgUnitItem& target);
  // The party's escape by an actor's command.
  void TryPartyEscape(TLcfgUnitItem& actor);

  // ---- battlers ----
  TLcfgPartyInfo& Party() const { return party_; }
  TLcfgMonster& Troop() const { return troop_; }
  TBattleContext& Context() const { return context_; }
  TLcfgUnitItem* Member(int index) const;
  // The battler of one side by target kind (1 party, 3 troop) and index; nil when none.
  TLcfgUnitItem* SideMember(int targetKind, int index) const;
  int SideCount(int targetKind) const;
  // With a dead one-member target, the living member of that side with the lowest index.
  void Retarget(TLcfgUnitItem& battler) const;
  bool InParty(const TLcfgUnitItem& battler) const;

  // ---- battle fields ----
  int condition = 0;
  int formation = 0;
  int terrainId = 0;
  bool firstStrike = false;
  bool escapeAllowed = true;
  int escapeChance = 0;
  bool enemiesMayAct = true;
  int attackingHand = 0;

private:
  TLcfgPartyInfo& party_;
  TLcfgMonster& troop_;
  TLcfgSystem& system_;
  TBattleContext& context_;
  bool running_ = false;
  bool actorMotion_ = false;  // the acting actor's battle motion calls the hits

  TBattleRandom& Rng() const { return context_.Rng(); }
  void Die(TLcfgUnitItem& target);
  bool Defending(const TLcfgUnitItem& b) const { return b.action.kind == kActBasic && b.action.basic == kBasicDefend; }
  int64_t Guarded(const TLcfgUnitItem& target, int64_t amount) const;
  void BasicAction(TLcfgUnitItem& battler);
  void EnemyAttack(TLcfgMonsterItem& enemy);
  void SelfDestruct(TLcfgMonsterItem& enemy);
  void Escape(TLcfgUnitItem& battler);
  // The strikes of one hand; false when the action ended before they were done.
  bool StrikeHand(TLcfgPlayerItem& actor, TStrike strike, int repeat);
  // A skill used `repeat` times in a row, its name shown once.
  void RepeatedSkill(TLcfgUnitItem& battler, int repeat);
  void SkillAction(TLcfgUnitItem& battler, bool showName, bool paySp);
  void ItemAction(TLcfgUnitItem& battler);
  void PlayActionAnimation(TLcfgUnitItem& user, int animation, int targetKind, int targetIndex);
  bool Reflects(const TLcfgUnitItem& user, const TLcfSkillItem& skill, int targetKind, int targetIndex) const;
  void SwitchActivated(int switchId);
  bool AllIncapacitated() const;
  void AdvanceGauge(TLcfgUnitItem& b, int64_t total, int64_t cap);
  void CountPartyTurn();
};

}  // namespace qav
