// Items of the database (section 13): equipment, medicine, seeds, books, special and switch items.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"
#include "player/data/LD_BattleMyCharacter.h"

namespace qav {

// Item types (code 3).
enum class TItemType : uint8_t {
  Common = 0, Weapon = 1, Shield = 2, Armour = 3, Helmet = 4, Accessory = 5,
  Medicine = 6, Book = 7, Seed = 8, Special = 9, Switch = 10,
};

class TLcfItemItem : public TTableRecord<TLcfItemItem, TCatalogItem> {
public:
  explicit TLcfItemItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // The battler data list holds one cleared entry with ID 1.
  void Clear() override;

  // Usable by the actor with this ID; 1 beyond the list.
  int UsableByActor(int32_t actorId) const { return IdListEntry(actorUsable, actorUsableCount, actorId, 1); }
  // Usable by an actor of this class (0: no class); looked up at class ID + 1, so entry 0
  // serves actors without a class; 1 beyond the list.
  int UsableByClass(int32_t classId) const;
  int StateFlag(int32_t stateId) const { return IdListEntry(states, stateCount, stateId, 0); }
  int AttributeFlag(int32_t attributeId) const { return IdListEntry(attributes, attributeCount, attributeId, 0); }
  // Equipment slot 0..4 of types 1..5; -1 for other types.
  int EquipmentSlot() const { return type >= 1 && type <= 5 ? type - 1 : -1; }
  bool IsWeapon() const { return type == static_cast<uint8_t>(TItemType::Weapon); }
  bool IsArmour() const { return type >= 2 && type <= 5; }
  bool IsTwoHanded() const { return IsWeapon() && twoHanded == 1; }
  // The editor's trimming of the state and attribute lists before the record is written.
  void ShortenLists(int32_t stateTotal, int32_t attributeTotal);

  std::string name;
  std::string description;
  uint8_t type = 0;
  int32_t price = 0;
  int32_t uses = 1;  // 0 unlimited
  int32_t attack = 0;
  int32_t defense = 0;
  int32_t spirit = 0;
  int32_t agility = 0;
  uint8_t twoHanded = 0;
  int32_t spConsumed = 0;
  int32_t hitRate = 90;
  int32_t criticalBonus = 0;
  int32_t battleAnimation = 1;
  bool attackFirst = false;
  bool attackTwice = false;
  bool attackAll = false;
  bool ignoreEvasion = false;
  bool preventCritical = false;
  bool raiseEvasion = false;
  bool halfSPCost = false;
  bool noTerrainDamage = false;
  bool cursed = false;
  uint8_t medicineScope = 0;  // 0 one ally, 1 all allies
  int32_t hpPercent = 0;
  int32_t hpPoints = 0;
  int32_t spPercent = 0;
  int32_t spPoints = 0;
  bool fieldOnly = false;
  bool knockedOutOnly = false;
  int32_t maxHPGain = 0;
  int32_t maxSPGain = 0;
  int32_t attackGain = 0;
  int32_t defenseGain = 0;
  int32_t spiritGain = 0;
  int32_t agilityGain = 0;
  uint8_t useSkillMessage = 0;
  int32_t skillId = 1;
  int32_t switchId = 1;
  bool usableOnField = true;
  bool usableInBattle = false;
  int32_t actorUsableCount = 0;
  std::vector<uint8_t> actorUsable;
  int32_t stateCount = 0;
  std::vector<uint8_t> states;
  int32_t attributeCount = 0;
  std::vector<uint8_t> attributes;
  int32_t stateChance = 0;
  int32_t stateEffect = 0;  // armour: 1 adds its states to the wearer, 0 protects against them
  int32_t unknown69 = -1;
  TLcfCBAData battlerData;
  bool usableAsSkill = false;
  int32_t classUsableCount = 0;
  std::vector<uint8_t> classUsable;
  int32_t projectilePath = 0;
  int32_t projectileTarget = 0;
};

// Items: a missing item gives nothing (Find), never an error; every user checks.
class TLcfItem : public TCatalogOf<TLcfItemItem> {};

}  // namespace qav
