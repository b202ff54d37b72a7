// The battler base shared by actors and enemies: HP and SP, states, parameter changes,
// attribute shifts, the active-time gauge, the chosen action and the damage arithmetic.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/Catalog.h"

namespace qav {

class TLcfSkillItem;

inline constexpr int32_t kGaugeMax = 300000;

// Action kinds of TLcfgUnitActItem::kind.
inline constexpr uint8_t kActBasic = 0, kActSkill = 1, kActTransform = 2, kActItem = 3, kActNothing = 4,
                         kActAuto = 5;
// Target kinds.
inline constexpr uint8_t kTargetNone = 0, kTargetAlly = 1, kTargetParty = 2, kTargetEnemy = 3,
                         kTargetTroop = 4;
// Battle poses set by the base.
inline constexpr uint8_t kPoseDown = 7, kPoseBadState = 9;
// Popup timers: a number shown after a frame, at once, or text after 24 frames.
inline constexpr int32_t kPopupDelayed = 131, kPopupAtOnce = 127, kPopupText = 223;

// The action a battler has chosen for its next turn.
struct TLcfgUnitActItem {
  uint8_t kind = kActNothing;
  uint8_t basic = 0;
  int32_t skill = 0;
  int32_t newKind = 0;
  int32_t item = 0;
  int32_t skillWindowRow = 0;
  int32_t switchOn = 0;
  int32_t switchOff = 0;
  uint8_t targetKind = kTargetNone;
  int32_t targetIndex = 0;

  void Reset() { *this = TLcfgUnitActItem{}; }
};

class TLcfgUnitItem : public TCatalogItem {
public:
  explicit TLcfgUnitItem(int32_t id) : TCatalogItem(id) {}

  // The base saves nothing of its own; actors save its fields in their chunk list.
  void DescribeField(int32_t, TCatalogVarData&, bool) override {}
  void Clear() override;

  // ---- what each kind of battler gives ----
  virtual std::string GetName() const = 0;
  virtual int MaxHp() const = 0;
  virtual int MaxSp() const = 0;
  virtual int BaseAttack() const = 0;
  virtual int BaseDefense() const = 0;
  virtual int BaseSpirit() const = 0;
  virtual int BaseAgility() const = 0;
  virtual int HandAgility() const = 0;
  virtual int AttributeRank(int attribute) const = 0;
  virtual int StateRank(int state) const = 0;
  virtual bool WeaponHasAttribute(int /*attribute*/) const { return false; }
  virtual int WeaponStateChance(int /*state*/) const { return 0; }
  virtual int ArmorStateGuard(int /*state*/) const { return 0; }
  virtual double CriticalChance() const = 0;
  virtual int HitRate() const = 0;
  virtual bool MightyGuard() const { return false; }
  virtual bool FirstStrike() const { return false; }
  virtual bool DoubleAttack() const { return false; }
  virtual bool AttackAll() const { return false; }
  virtual bool IgnoreEvasion() const { return false; }
  virtual bool PreventCritical() const { return false; }
  virtual bool RaiseEvasion() const { return false; }
  virtual bool HalfSpCost() const { return false; }
  virtual bool NoTerrainDamage() const { return false; }
  virtual int AttackSpCost() const { return 0; }
  virtual bool SameKind(const TLcfgUnitItem& other) const = 0;
  virtual bool IsActor() const = 0;
  virtual bool IsEnemy() const = 0;
  virtual bool CanUseItem(int /*item*/) const { return false; }
  virtual bool CanUseSkill(int skill) const;
  virtual void ChooseAutoAction() = 0;

  // ---- effective parameters and conditions ----
  int Attack() const;
  int Defense() const;
  int Spirit() const;
  int Agility() const;
  bool IsAlive() const { return present && hp > 0; }
  bool CanAct() const;
  bool AttacksEnemiesAtRandom() const { return HasRestriction(2); }
  bool AttacksAlliesAtRandom() const { return HasRestriction(3); }
  bool IsControllable() const { return CanAct() && !AttacksEnemiesAtRandom() && !AttacksAlliesAtRandom(); }
  bool IsIncapacitated() const;

  // ---- states ----
  int StateTurns(int state) const;
  void SetStateTurns(int state, int turns);
  bool HasState(int state) const { return StateTurns(state) > 0; }
  void AddState(int state);
  void RemoveState(int state);
  int TopState() const;
  std::string TopStateName() const;
  int TopStateColor() const;
  void SortDisplayStates();
  int HitRatio() const;
  bool Evades() const;
  bool ReflectsMagic() const;
  bool IsCursed() const;

  // ---- HP, SP, changes, shifts ----
  int GainHp(int amount);
  int LoseHp(int amount, bool mayKill);
  void LoseHpShown(int amount, bool mayKill);
  int LoseHpNotFatal(int amount);
  int GainSp(int amount);
  int LoseSp(int amount);
  int ChangeBuff(int parameter, int amount);
  int AttributeShift(int attribute) const;
  bool LowerResistance(int attribute);
  bool RaiseResistance(int attribute);
  void FullRecovery();
  void ResetBattleState();
  int ClassOrDefault() const;

  // ---- damage helpers ----
  int PhysicalDamage(const TLcfgUnitItem& target) const;
  int SkillAmount(int skill, const TLcfgUnitItem& target) const;
  bool SkillHasEffect(int skill) const;
  // SP cost of a skill for this battler, with or without the half-cost equipment.
  int SkillCost(const TLcfSkillItem& skill, bool halved) const;
  // The attribute rate of `attributes` (IDs) against `target` applied to `value`.
  static int64_t ApplyAttributeRate(int64_t value, const std::vector<int>& attributes, const TLcfgUnitItem& target);

  // ---- presentation ----
  int HpColor() const;
  int SpColor() const;
  void ShowNumber(int value, int colour);
  void ShowText(const std::string& text);
  // The popup is drawn while 0 < timer < 128, raised by PopupRise() pixels.
  bool PopupVisible() const { return popupTimer > 0 && popupTimer < 128; }
  int PopupRise() const;
  void UpdatePopup() { if (popupTimer > 0) popupTimer = std::max(0, popupTimer - 4); }
  void Flash(int red, int green, int blue, double strength, int frames);
  void Shake(int power, int speed, int frames);
  void UpdateFlashAndShake();
  bool TurnMatches(int every, int first) const;
  void SetGauge(int64_t value);

  // ---- fields ----
  bool present = true;
  TLcfgUnitActItem action;
  int32_t hp = 0;
  int32_t sp = 0;
  int32_t attackChange = 0, defenseChange = 0, spiritChange = 0, agilityChange = 0;
  std::vector<uint16_t> attributeShifts;  // shift + 1 per attribute
  std::vector<uint16_t> stateTurns;       // 0 not held, else turns held
  bool charged = false;
  int32_t gauge = 0;
  int32_t facing = 0;
  int32_t motionCounter = 0;
  uint8_t pose = 0;
  int32_t currentX = 0, currentY = 0, homeX = 0, homeY = 0, targetX = 0, targetY = 0;
  int32_t requestedRow = 0, row = 0;
  int32_t popupTimer = 0;
  int32_t popupValue = 0;   // the number shown (when popupIsText is clear)
  int32_t popupColour = 0;
  bool popupIsText = false;
  std::string popupText;
  int32_t flashRed = 0, flashGreen = 0, flashBlue = 0;
  double flashStrength = 0;
  int32_t flashFrames = 0;
  int32_t shakePower = 0, shakeSpeed = 0, shakeOffset = 0, shakeFrames = 0;
  int32_t turnCount = 0;
  uint8_t actionPhase = 0;
  int32_t busy = 0;
  int32_t classId = -1;
  uint8_t returnPose = 0;
  std::array<int32_t, 5> displayStates{};

protected:
  // Actors: equipment that adds the state keeps it from being removed.
  virtual bool StateKeptByEquipment(int /*state*/) const { return false; }
  // Actors: the battle pose follows the states (battle only).
  virtual void RecomputePose() {}
  // Actors: the states their equipment adds come back after a full recovery.
  virtual void ReaddEquipmentStates() {}

  bool HasRestriction(int restriction) const;
  // Effective value of a parameter (2 attack .. 5 agility) from its base and change.
  int Effective(int parameter, int64_t base) const;
  // The held states' halving or doubling of a parameter (2 attack .. 5 agility).
  int64_t StateEffect(int parameter, int64_t value) const;
  int64_t SkillAmountFor(const TLcfSkillItem& s, int64_t attack, int64_t spirit, const TLcfgUnitItem& target) const;
  static bool RowReduces(const TLcfgUnitItem& target, int condition);
  int64_t RowBonus(int64_t damage, int condition) const;
};

// clamp that never inverts: a maximum below the minimum gives the minimum.
inline int64_t ClampRange(int64_t v, int64_t lo, int64_t hi) {
  if (hi < lo) hi = lo;
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace qav
