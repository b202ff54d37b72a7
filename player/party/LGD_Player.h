// Actors at run time: names and graphics, growth on experience curves, skills,
// equipment with its two-handed and cursed rules, class change, battle commands,
// the automatic action choice and the per-step state effects; and their catalog.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"
#include "player/data/LD_Item.h"
#include "player/data/LD_Player.h"
#include "player/party/LGD_Unit.h"

namespace qav {

class TLcfJobItem;
class TLcfgPartyInfo;

inline constexpr int32_t kMaxExperience = 9999999;
inline constexpr int kMaxLevel = 99;
inline constexpr int kEquipmentSlots = 5;
// The one-byte name or title that stands for the database's text.
inline constexpr const char* kDatabaseText = "\x01";

class TLcfgPlayerItem : public TTableRecord<TLcfgPlayerItem, TLcfgUnitItem> {
public:
  explicit TLcfgPlayerItem(int32_t id) : TTableRecord(id) { Clear(); }
  // The party whose inventory the actor equips from and whose members it counts; not
  // owned, set by the actor list that made it. Null: no party.
  TLcfgPartyInfo* party = nullptr;
  static const TFieldTable& Fields();

  // New game: the database's initial level, skills and equipment.
  void Clear() override;
  // Reads the chunk list, then bounds and repairs the lists it held.
  void LoadFromStream(TReadStream& s) override;

  // ---- battler slots ----
  std::string GetName() const override;
  int MaxHp() const override;
  int MaxSp() const override;
  int BaseAttack() const override;
  int BaseDefense() const override;
  int BaseSpirit() const override;
  int BaseAgility() const override;
  int HandAgility() const override;
  int AttributeRank(int attribute) const override;
  int StateRank(int state) const override;
  bool WeaponHasAttribute(int attribute) const override;
  int WeaponStateChance(int state) const override;
  int ArmorStateGuard(int state) const override;
  double CriticalChance() const override;
  int HitRate() const override;
  bool MightyGuard() const override { return mightyGuard; }
  bool FirstStrike() const override;
  bool DoubleAttack() const override;
  bool AttackAll() const override;
  bool IgnoreEvasion() const override;
  bool PreventCritical() const override;
  bool RaiseEvasion() const override;
  bool HalfSpCost() const override;
  bool NoTerrainDamage() const override;
  int AttackSpCost() const override;
  bool SameKind(const TLcfgUnitItem& other) const override;
  bool IsActor() const override { return true; }
  bool IsEnemy() const override { return false; }
  bool CanUseItem(int item) const override;
  void ChooseAutoAction() override;

  // ---- database record and class ----
  const TLcfPlayerItem& DbActor() const;
  // The class record when the class field is above 0; nil otherwise.
  const TLcfJobItem* CurrentClass() const;
  int Curve(int curve, int level) const;

  // ---- names and graphics ----
  void SetName(const std::string& text);
  std::string GetTitle() const;
  void SetTitle(const std::string& text);
  std::string MapGraphic() const;
  int MapGraphicIndex() const;
  int MapGraphicTranslucency() const;
  void SetMapGraphic(const std::string& name, int index, bool translucent);
  std::string FaceGraphic() const;
  int FaceIndex() const;
  void SetFace(const std::string& name, int index);
  int BattleGraphic() const;
  void SetBattleGraphic(int id) { battleGraphic = id; }

  // ---- growth ----
  int ExpForLevel(int level) const;
  int MaxLevel() const;
  int ExpForNextLevel() const { return ExpForLevel(level + 1); }
  void GainExp(int amount, bool show);
  void LoseExp(int amount);
  void RaiseLevel(int steps, bool show);
  void LowerLevel(int steps);
  void ChangeBonus(int parameter, int amount);
  int ParameterSum() const { return Attack() + Defense() + Spirit() + Agility(); }
  void CutHpSp();

  // ---- skills ----
  bool KnowsSkill(int id) const;
  void LearnSkill(int id);
  void ForgetSkill(int id);
  int SkillAt(int index) const;
  int SkillCount() const { return static_cast<int>(skills.size()); }

  // ---- equipment ----
  int Equipment(int slot) const { return slot >= 0 && slot < kEquipmentSlots ? equipment[slot] : 0; }
  bool CanEquip(int slot, int item) const;
  void Equip(int slot, int item);
  void Unequip(int slot) { Equip(slot, 0); }
  void SetEquipmentRaw(int slot, int item);
  bool IsEquipped(int item) const;
  int EquippableCount(int slot) const;
  int EquippableAt(int slot, int n) const;
  // The item of an equipment slot, nil when empty or missing.
  const TLcfItemItem* EquippedItem(int slot) const;
  // The weapon in the attacking hand (slot 0 outside battle), nil when none.
  const TLcfItemItem* AttackingWeapon() const;
  // One-hand values of a weapon hit.
  int HandAttack() const;
  int HandPhysicalDamage(const TLcfgUnitItem& target) const;
  bool HandWeaponHasAttribute(int attribute) const;
  int HandStateChance(int state) const;

  // ---- class change ----
  void ChangeClass(int newClass, bool levelToOne, bool show, int parametersMode, int skillsMode);

  // ---- battle commands and items ----
  int Command(int index) const;
  void ChangeCommand(int id, bool add);
  void BuildBattleItems();
  int BattleItemCount() const { return static_cast<int>(battleItems.size()); }
  int BattleItemAt(int index) const;
  int BattleItemAmount(int index) const;

  // ---- map ----
  void StepEffects();

  // ---- fields (saved ones in the table) ----
  std::string name;
  std::string title;
  std::string mapGraphic;
  int32_t mapGraphicIndex = 0;
  int32_t mapGraphicTranslucency = 0;
  std::string faceGraphic;
  int32_t faceIndex = 0;
  int32_t level = 1;
  int32_t experience = 0;
  int32_t bonusMaxHp = 0, bonusMaxSp = 0, bonusAttack = 0, bonusDefense = 0, bonusSpirit = 0, bonusAgility = 0;
  std::vector<int32_t> skills;  // ascending, no duplicates
  std::array<uint16_t, kEquipmentSlots> equipment{};
  bool twoWeapons = false;
  bool lockEquipment = false;
  bool autoBattle = false;
  bool mightyGuard = false;
  int32_t battleGraphic = 0;
  bool commandsChanged = false;
  TBattleCommandSlots battleCommands{};
  struct TBattleItem {
    int32_t item;
    int32_t count;
  };
  std::vector<TBattleItem> battleItems;  // not saved
  // The battle command entered for the current action (-1: chosen automatically), and the
  // command an event designated with the number of times its hits repeat (not saved).
  int32_t chosenCommand = 0;
  int32_t designatedCommand = 0;
  int32_t repeatCount = 1;

  // The skill and state list lengths as the file gave them: they bound what is read
  // of the lists (stored as 16-bit words).
  int32_t fileSkillCount = 0;
  int32_t fileStateCount = 0;

  // A battle begins: the states that the armour of slots 1 to 4 adds, and the pose they give.
  void AddArmourStates();

protected:
  bool StateKeptByEquipment(int state) const override;
  void RecomputePose() override;
  void ReaddEquipmentStates() override;

private:
  void LearnForLevels(int oldLevel, int newLevel, bool show);
  void AddEquipmentStates(const TLcfItemItem& item);
  void EquipSlot(int slot, int item, bool checkCurse);
  double SkillScore(const TLcfSkillItem& s, const TLcfgUnitItem& target, int firstLivingEnemy) const;
  double AttackScore(int enemyIndex, int firstLivingEnemy) const;
  int PartyIndex() const;

  bool classChanging_ = false;
};

// The level-up line: name, level term, level and message, in the game's code page.
std::string LevelUpText(const std::string& actorName, int level, int codePage);

class TLcfgPlayer : public TCatalogOf<TLcfgPlayerItem> {
public:
  TLcfgPlayer() : TCatalogOf(kActorNotFound) {}
  // New actors work with this party (not owned; set by the owner of both).
  void SetParty(TLcfgPartyInfo* party) { party_ = party; }
  std::unique_ptr<TCatalogItem> NewItem(int32_t id) const override;
  TLcfgPlayerItem& ActorAt(size_t index) const { return ByIndex(index); }
  TLcfgPlayerItem& Actor(int32_t id) const { return ById(id); }
  // New game: an actor, cleared, for every actor of the database.
  void ResetAll();
  // Loads the catalog, then makes sure every actor of the database has an item.
  void LoadFromStream(TReadStream& s) override;

private:
  TLcfgPartyInfo* party_ = nullptr;
};

}  // namespace qav
