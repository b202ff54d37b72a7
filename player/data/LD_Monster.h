// Enemies of the database (section 14): parameters, rewards, ranks and actions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"

namespace qav {

inline constexpr const char* kEnemyNotFound = "指定的敵方角色為無效。";

// One action an enemy may choose.
class TLcfMonsterActItem : public TTableRecord<TLcfMonsterActItem, TCatalogItem> {
public:
  explicit TLcfMonsterActItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  uint8_t kind = 0;        // 0 basic action, 1 skill, 2 transform
  uint8_t basic = 0;       // 0 attack .. 7 stay
  int32_t skillId = 1;
  int32_t enemyId = 1;     // transform target
  uint8_t condition = 0;   // 0 always .. 7 party's exhaustion
  int32_t conditionA = 0;
  int32_t conditionB = 0;
  int32_t conditionSwitch = 1;
  bool switchOn = false;
  int32_t switchOnId = 1;
  bool switchOff = false;
  int32_t switchOffId = 1;
  int32_t rating = 50;
};

class TLcfMonsterAct : public TCatalogOf<TLcfMonsterActItem> {};

// An enemy's state ranks answer rank 1 (B) beyond the list, its attribute ranks 2 (C).
inline constexpr int kEnemyStateRankOutside = 1;
inline constexpr int kEnemyAttributeRankOutside = 2;

class TLcfMonsterItem : public TTableRecord<TLcfMonsterItem, TCatalogItem> {
public:
  explicit TLcfMonsterItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // Exactly one cleared action with ID 1.
  void Clear() override;

  int StateRank(int32_t stateId) const {
    return IdListEntry(stateRanks, stateRankCount, stateId, kEnemyStateRankOutside);
  }
  int AttributeRank(int32_t attributeId) const {
    return IdListEntry(attributeRanks, attributeRankCount, attributeId, kEnemyAttributeRankOutside);
  }
  // The editor's trimming of the rank lists before the record is written.
  void ShortenLists(int32_t stateCount, int32_t attributeCount);

  std::string name;
  std::string fileName;  // folder Monster
  int32_t hue = 0;
  int32_t maxHP = 10;
  int32_t maxSP = 10;
  int32_t attack = 10;
  int32_t defense = 10;
  int32_t spirit = 10;
  int32_t agility = 10;
  bool transparent = false;
  int32_t exp = 0;
  int32_t gold = 0;
  int32_t dropItem = 0;
  int32_t dropChance = 100;
  bool criticalHits = false;
  int32_t criticalChance = 30;
  bool missOften = false;
  bool floating = false;
  int32_t stateRankCount = 0;
  std::vector<uint8_t> stateRanks;
  int32_t attributeRankCount = 0;
  std::vector<uint8_t> attributeRanks;
  TLcfMonsterAct actions;
};

class TLcfMonster : public TCatalogOf<TLcfMonsterItem> {
public:
  TLcfMonster() : TCatalogOf(kEnemyNotFound) {}
};

}  // namespace qav
