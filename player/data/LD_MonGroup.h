// Troops of the database (section 15): members, terrains where they are met and battle event pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"
#include "player/data/LD_Event.h"

namespace qav {

inline constexpr const char* kTroopNotFound = "指定的敵方群體為無效。";

// One member of a troop.
class TLcfMonGroupMonsterItem : public TTableRecord<TLcfMonGroupMonsterItem, TCatalogItem> {
public:
  explicit TLcfMonGroupMonsterItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  int32_t enemyId = 1;
  int32_t x = 0;
  int32_t y = 0;
  bool hidden = false;
};

// Members: a lookup by list index (ItemAt) gives nothing when missing.
class TLcfMonGroupMonster : public TCatalogOf<TLcfMonGroupMonsterItem> {};

// Condition bits of a battle event page's flag word.
inline constexpr uint16_t kTriggerSwitchA = 1 << 0;
inline constexpr uint16_t kTriggerSwitchB = 1 << 1;
inline constexpr uint16_t kTriggerVariable = 1 << 2;
inline constexpr uint16_t kTriggerPartyTurn = 1 << 3;
inline constexpr uint16_t kTriggerExhaustion = 1 << 4;
inline constexpr uint16_t kTriggerEnemyHP = 1 << 5;
inline constexpr uint16_t kTriggerActorHP = 1 << 6;
inline constexpr uint16_t kTriggerEnemyTurn = 1 << 7;
inline constexpr uint16_t kTriggerActorTurn = 1 << 8;
inline constexpr uint16_t kTriggerCommand = 1 << 9;

// The conditions of a battle event page: each set flag adds one.
class TLcfBattleEventTrigger : public TTableRecord<TLcfBattleEventTrigger> {
public:
  TLcfBattleEventTrigger() { Clear(); }
  static const TFieldTable& Fields();

  // A page with no flag set never starts, whatever its other fields.
  bool CanStart() const { return flags != 0; }
  bool Has(uint16_t bit) const { return (flags & bit) != 0; }

  uint16_t flags = 0;  // Bytes size 2, little-endian
  int32_t switchA = 1;
  int32_t switchB = 1;
  int32_t variableId = 1;
  int32_t variableValue = 0;
  int32_t turnEvery = 0;
  int32_t turnFrom = 0;
  int32_t exhaustionLow = 0;
  int32_t exhaustionHigh = 100;
  int32_t enemyIndex = 0;
  int32_t enemyHPLow = 0;
  int32_t enemyHPHigh = 100;
  int32_t actorId = 1;
  int32_t actorHPLow = 0;
  int32_t actorHPHigh = 100;
  int32_t enemyTurnIndex = 0;
  int32_t enemyTurnEvery = 0;
  int32_t enemyTurnFrom = 0;
  int32_t actorTurnId = 1;
  int32_t actorTurnEvery = 0;
  int32_t actorTurnFrom = 0;
  int32_t commandActorId = 1;
  int32_t commandId = 1;
};

// One battle event page: its trigger and its command list.
class TLcfBattleEventPageItem : public TTableRecord<TLcfBattleEventPageItem, TLcfBaseEventPageItem> {
public:
  explicit TLcfBattleEventPageItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  TLcfBattleEventTrigger trigger;
};

// Pages: a lookup by ID (Find) gives nothing when missing.
class TLcfBattleEventPage : public TCatalogOf<TLcfBattleEventPageItem> {};

class TLcfMonGroupItem : public TTableRecord<TLcfMonGroupItem, TCatalogItem> {
public:
  explicit TLcfMonGroupItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // No members, exactly one cleared page with ID 1.
  void Clear() override;

  // Whether the troop can be met on this terrain; 1 beyond the list.
  bool MetOnTerrain(int32_t terrainId) const { return IdListEntry(terrains, terrainCount, terrainId, 1) != 0; }

  std::string name;
  TLcfMonGroupMonster members;
  int32_t autoAlign = 0;
  int32_t terrainCount = 0;
  std::vector<uint8_t> terrains;
  bool randomAppearance = false;
  TLcfBattleEventPage pages;
};

class TLcfMonGroup : public TCatalogOf<TLcfMonGroupItem> {
public:
  TLcfMonGroup() : TCatalogOf(kTroopNotFound) {}
};

}  // namespace qav
