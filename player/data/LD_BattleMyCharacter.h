// Battler animation sets (section 32) with their poses and weapon pictures, and the
// battler data that skills and items carry per actor.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr const char* kBattlerAnimationNotFound = "指定的戰鬥動畫為無效。";
inline constexpr const char* kPoseNotFound = "指定的battle my char. 為無效。";
inline constexpr const char* kWeaponPictureNotFound = "指定的CBAWeapon為無效。";
inline constexpr const char* kBattlerDataNotFound = "指定的CBAData為無效。";

// How the actor with this entry's ID is shown using a skill or attacking with an item.
class TLcfCBADataItem : public TTableRecord<TLcfCBADataItem, TCatalogItem> {
public:
  explicit TLcfCBADataItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  int32_t unknown2 = 0;
  int32_t weaponDisplay = 0;    // 0 weapon picture beside the figure, 1 battle animation instead
  int32_t weaponPicture = 0;    // entry of the set's weapon list (negative: none)
  int32_t movement = 0;         // 0 none, 1 step, 2 jump, 3 move to the target
  int32_t afterimage = 0;
  int32_t extraStrikes = 0;
  bool ranged = false;
  int32_t projectilePicture = 0;
  int32_t projectileSpeed = 0;  // 0, 1 or 2
  int32_t battleAnimation = 1;
  int32_t pose = 3;
};

class TLcfCBAData : public TCatalogOf<TLcfCBADataItem> {
public:
  TLcfCBAData() : TCatalogOf(kBattlerDataNotFound) {}
};

// The entry of a weapon's or skill's battler data for the actor with `actorId`; null when
// the list holds no such entry.
const TLcfCBADataItem* ActorBattlerData(const TLcfCBAData& data, int actorId);

// One pose: a strip of three 48 x 48 frames, or a battle animation.
class TLcfBattleMyCharacterItem : public TTableRecord<TLcfBattleMyCharacterItem, TCatalogItem> {
public:
  explicit TLcfBattleMyCharacterItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  std::string name;
  std::string fileName;     // folder BattleCharSet
  int32_t stripIndex = 0;   // strip at y = index x 48
  int32_t kind = 0;         // 0 picture frames, 1 a battle animation
  int32_t battleAnimation = 1;
};

class TLcfBattleMyCharacter : public TCatalogOf<TLcfBattleMyCharacterItem> {
public:
  TLcfBattleMyCharacter() : TCatalogOf(kPoseNotFound) {}
};

// One weapon picture: a strip of 64 x 64 frames.
class TLcfCBAWeaponItem : public TTableRecord<TLcfCBAWeaponItem, TCatalogItem> {
public:
  explicit TLcfCBAWeaponItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  std::string name;
  std::string fileName;     // folder BattleWeapon
  int32_t stripIndex = 0;   // strip at y = index x 64
};

class TLcfCBAWeapon : public TCatalogOf<TLcfCBAWeaponItem> {
public:
  TLcfCBAWeapon() : TCatalogOf(kWeaponPictureNotFound) {}
};

inline constexpr int kPoseCount = 32;
inline constexpr int kWeaponPictureCount = 32;

// One battler animation set.
class TLcfAnimation2Item : public TTableRecord<TLcfAnimation2Item, TCatalogItem> {
public:
  explicit TLcfAnimation2Item(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // 32 poses (the first twelve named) and 32 weapon pictures.
  void Clear() override;

  std::string name;
  int32_t speed = 20;  // frames per pose step
  TLcfBattleMyCharacter poses;
  TLcfCBAWeapon weapons;
};

class TLcfAnimation2 : public TCatalogOf<TLcfAnimation2Item> {
public:
  TLcfAnimation2() : TCatalogOf(kBattlerAnimationNotFound) {}
};

}  // namespace qav
