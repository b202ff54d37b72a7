// What the battle rules ask of the scene that runs them: the random generator, messages,
// waits, sounds, animations, page checks and the end of a battle. Every call has a quiet
// default, so the rules run headless.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/engine/LGD_System.h"

namespace qav {

class TLcfgUnitItem;
class TLcfgPlayerItem;
class TLcfSound;

// The battle's random generator. Next(n) is 0 .. n-1 (0 when n <= 0).
class TBattleRandom {
public:
  virtual ~TBattleRandom() = default;
  virtual int32_t Next(int32_t n) = 0;
  // 0 .. k inclusive (k + 1 values).
  int32_t UpTo(int64_t k);
};

// Forwards to the process-wide generator (seeded by --seed).
class TProcessRandom final : public TBattleRandom {
public:
  int32_t Next(int32_t n) override;
};

// A generator of its own, seeded, that counts its draws (tests and benchmarks).
class TSeededRandom final : public TBattleRandom {
public:
  explicit TSeededRandom(uint64_t seed = 1);
  int32_t Next(int32_t n) override;
  int64_t draws = 0;
  // When set, the range n of every draw is appended to `ranges`.
  bool keepRanges = false;
  std::vector<int32_t> ranges;

private:
  uint64_t state_;
};

// Where an animation plays (the action's target kinds, and the whole screen).
inline constexpr int kOnScreen = 0;

// A projectile's flight before a setting chose one: 40 motion steps.
inline constexpr int kDefaultFlight = 40;

// One strike of an actor's attack: the hand it strikes with and what that hand's weapon
// does (its battler data for the actor and its item record).
struct TStrike {
  int hand = 0;        // 0 first weapon (slot 0, pose 1), 1 second weapon (slot 1, pose 2)
  int strikes = 0;     // extra strikes of the weapon
  bool ranged = false;  // the weapon fires a projectile
  int flight = kDefaultFlight;  // the projectile's travel time in motion steps (40, 80 or 120)
  int path = 0;        // 0 straight, otherwise out and back
  int targetMode = 0;  // 0 the target, 1 the troop's centre, 2 every enemy at once, 3 every enemy in turn
  int number = 0;      // the strike of this hand, from 0
};

class TBattleContext {
public:
  virtual ~TBattleContext() = default;

  // The one generator of the rules; the default forwards to the process-wide one.
  virtual TBattleRandom& Rng() { return processRandom_; }

  // ---- messages ----
  // Line 0 of the battle message window shows `text` for Wait (10, 40), then the window hides.
  // The six basic-action texts come as the program's own (UTF-8) strings.
  virtual void ShowBasicActionName(const std::string& /*text*/) {}
  // Line 0 shows a text of the game (a skill's or item's name, escape failed) for Wait (min, max).
  virtual void ShowLine(const std::string& /*text*/, int /*minFrames*/, int /*maxFrames*/) {}
  // The next line of the battle message window to be written (0..3).
  virtual void SetMessageLine(int /*line*/) {}
  // Empties the lines from the current message line to 3.
  virtual void ClearMessageLines() {}
  virtual void HideMessageWindow() {}
  virtual void Wait(int /*minFrames*/, int /*maxFrames*/) {}
  // The victory's texts: queued into the message pool, then shown.
  virtual void QueueMessage(const std::string& /*text*/) {}
  virtual void ShowMessagePool() {}

  // ---- sounds and screen ----
  virtual void PlaySystemSound(TSystemSound /*which*/) {}
  virtual void PlaySound(const TLcfSound& /*sound*/) {}
  virtual void ScreenFlash(int /*red*/, int /*green*/, int /*blue*/, int /*strength*/, int /*frames*/) {}

  // ---- animations ----
  // Plays a battle animation on a target kind (1..4, kOnScreen) and index; for an enemy's
  // action `onTroopPlayer` says which player shows a screen-wide one.
  virtual void PlayAnimation(int /*animation*/, int /*targetKind*/, int /*targetIndex*/, bool /*mirror*/,
                             bool /*onTroopPlayer*/) {}
  // Runs frames until the running battle animation ends.
  virtual void WaitAnimation() {}
  // Either side's battle animation is running.
  virtual bool AnimationRunning() const { return false; }
  // An actor's action goes through its battle motion (which calls back the hit steps);
  // false: the scene has no motions and the rules resolve the hits at once.
  virtual bool StartActorMotion(TLcfgPlayerItem& /*actor*/) { return false; }
  // One strike of an actor's attack begins: its pose, its attack animation or projectile,
  // and the wait until the hit lands.
  virtual void Strike(TLcfgPlayerItem& /*actor*/, const TStrike& /*strike*/) {}

  // ---- flow ----
  virtual void EnableEvents() {}
  // Checks the troop's pages for a trigger (1 before an action, 2 after one, 3 battle start).
  virtual void CheckPages(int /*trigger*/, TLcfgUnitItem* /*battler*/) {}
  // A battler's turn was queued: every page may run again.
  virtual void ClearPageFlags() {}
  // The party escaped (result 1 follows).
  virtual void PartyEscaped() {}
  // An event changed the party's members during the battle; it had `before` members.
  virtual void MembersChanged(int /*before*/) {}

  // The picture size of an enemy's picture file (folder Monster); 0 x 0 headless.
  virtual void EnemyPictureSize(const std::string& /*file*/, int& width, int& height) { width = height = 0; }

private:
  TProcessRandom processRandom_;
};

}  // namespace qav
