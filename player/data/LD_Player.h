// Actors of the database (section 11): names, graphics, growth, equipment, ranks and commands.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"

namespace qav {

inline constexpr const char* kActorNotFound = "指定的主角為無效。";

// One skill learned on reaching a level (actors and classes alike).
class TLcfLearningItem : public TTableRecord<TLcfLearningItem, TCatalogItem> {
public:
  explicit TLcfLearningItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  int32_t level = 1;
  int32_t skillId = 1;
};

class TLcfPlayerLearning : public TCatalogOf<TLcfLearningItem> {};

// Rank lists hold 0..4 for ranks A..E; an ID beyond a list counts as rank 2 (C).
inline constexpr int kRankC = 2;

class TLcfPlayerItem : public TTableRecord<TLcfPlayerItem, TCatalogItem> {
public:
  explicit TLcfPlayerItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  void Clear() override;

  // Curve 0..5 (max HP, max SP, attack, defense, spirit, agility) at level 1..99; 0 outside.
  int Curve(int curve, int level) const { return CurveValue(curves, curve, level); }
  // Initial equipment of slot 0..4 (weapon, shield, armour, helmet, accessory); 0 outside.
  int InitialEquipment(int slot) const;
  int StateRank(int32_t stateId) const { return IdListEntry(stateRanks, stateRankCount, stateId, kRankC); }
  int AttributeRank(int32_t attributeId) const {
    return IdListEntry(attributeRanks, attributeRankCount, attributeId, kRankC);
  }
  int32_t BattleCommand(int slot) const { return BattleCommandSlot(battleCommands, slot); }
  // The editor's trimming of the rank lists before the record is written.
  void ShortenLists(int32_t stateCount, int32_t attributeCount);

  std::string name;
  std::string title;
  std::string charsetName;
  int32_t charsetIndex = 0;
  bool charsetTransparent = false;
  int32_t initialLevel = 1;
  int32_t finalLevel = 99;
  bool criticalHits = true;
  int32_t criticalChance = 30;
  std::string faceName;
  int32_t faceIndex = 0;
  bool twoWeapons = false;
  bool lockEquipment = false;
  bool autoBattle = false;
  bool mightyGuard = false;
  TParamCurves curves{};
  int32_t expBasis = 300;
  int32_t expExtra = 300;
  int32_t expCorrection = 0;
  std::array<uint16_t, 5> initialEquipment{};
  int32_t unarmedAnimation = 1;
  int32_t classId = 0;
  int32_t unknown58 = 0;
  int32_t battleX = 220;
  int32_t battleY = 120;
  int32_t battlerAnimation = 1;
  TLcfPlayerLearning learning;
  int32_t unknown64 = 0;
  bool unknown66 = false;
  std::string unknown67;
  int32_t stateRankCount = 0;
  std::vector<uint8_t> stateRanks;
  int32_t attributeRankCount = 0;
  std::vector<uint8_t> attributeRanks;
  TBattleCommandSlots battleCommands{};
};

class TLcfPlayer : public TCatalogOf<TLcfPlayerItem> {
public:
  TLcfPlayer() : TCatalogOf(kActorNotFound) {}
};

}  // namespace qav
