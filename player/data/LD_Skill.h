// Skills of the database (section 12): costs, scope, effects, state and attribute flags.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"
#include "player/data/LD_BattleMyCharacter.h"
#include "player/data/LD_Music.h"

namespace qav {

inline constexpr const char* kSkillNotFound = "指定的特殊技能為無效。";

class TLcfSkillItem : public TTableRecord<TLcfSkillItem, TCatalogItem> {
public:
  explicit TLcfSkillItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // The battler data list holds one cleared entry with ID 1.
  void Clear() override;

  // Flags per state and per attribute; 0 beyond the lists.
  int StateFlag(int32_t stateId) const { return IdListEntry(states, stateCount, stateId, 0); }
  int AttributeFlag(int32_t attributeId) const { return IdListEntry(attributes, attributeCount, attributeId, 0); }
  // Type 0 or 4 and above (a skill of a subset).
  bool IsNormal() const { return type == 0 || type > 3; }
  // The editor's trimming of the flag lists before the record is written.
  void ShortenLists(int32_t stateTotal, int32_t attributeTotal);

  std::string name;
  std::string description;
  std::string message1;
  std::string message2;
  int32_t failureMessage = 0;
  uint8_t type = 0;  // 0 normal, 1 teleport, 2 escape, 3 switch, 4 + k subset k
  int32_t spCostIsPercent = 0;
  int32_t spCostPercent = 0;
  int32_t spCost = 0;
  uint8_t scope = 0;  // 0 one enemy, 1 all enemies, 2 the user, 3 one ally, 4 all allies
  int32_t switchId = 1;
  int32_t battleAnimation = 1;
  TLcfSound sound;
  bool usableOnField = true;
  bool usableInBattle = false;
  int32_t stateEffect = 0;
  int32_t physicalRate = 0;
  int32_t magicalRate = 3;
  int32_t variance = 4;
  int32_t power = 0;
  int32_t hitRate = 100;
  bool affectHP = false;
  bool affectSP = false;
  bool affectAttack = false;
  bool affectDefense = false;
  bool affectSpirit = false;
  bool affectAgility = false;
  bool absorb = false;
  bool ignoreDefense = false;
  bool unknown39 = false;
  int32_t stateCount = 0;
  std::vector<uint8_t> states;
  int32_t attributeCount = 0;
  std::vector<uint8_t> attributes;
  bool changeResistance = false;
  int32_t pose = -1;
  TLcfCBAData battlerData;
};

class TLcfSkill : public TCatalogOf<TLcfSkillItem> {
public:
  TLcfSkill() : TCatalogOf(kSkillNotFound) {}
};

}  // namespace qav
