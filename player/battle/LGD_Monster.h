// The enemies of the current battle: one enemy (parameters from its database record, its
// choice of action, fades and placement values) and the troop that holds them.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/Catalog.h"
#include "player/data/LD_Monster.h"
#include "player/party/LGD_Unit.h"

namespace qav {

class TLcfgPartyInfo;
class TLcfgSystem;
class TBattleContext;
class TLcfgMonster;

inline constexpr int32_t kHitBlinkFrames = 20, kVanishFrames = 36, kBurstFrames = 20;

class TLcfgMonsterItem : public TLcfgUnitItem {
public:
  explicit TLcfgMonsterItem(int32_t id) : TLcfgUnitItem(id) { Clear(); }
  void Clear() override;

  // ---- battler slots ----
  std::string GetName() const override { return Record().name; }
  int MaxHp() const override { return Record().maxHP; }
  int MaxSp() const override { return Record().maxSP; }
  int BaseAttack() const override { return Record().attack; }
  int BaseDefense() const override { return Record().defense; }
  int BaseSpirit() const override { return Record().spirit; }
  int BaseAgility() const override { return Record().agility; }
  int HandAgility() const override { return Agility(); }
  int AttributeRank(int attribute) const override { return Record().AttributeRank(attribute); }
  int StateRank(int state) const override { return Record().StateRank(state); }
  double CriticalChance() const override;
  int HitRate() const override { return Record().missOften ? 70 : 90; }
  bool SameKind(const TLcfgUnitItem& other) const override {
    return dynamic_cast<const TLcfgMonsterItem*>(&other) != nullptr;
  }
  bool IsActor() const override { return false; }
  bool IsEnemy() const override { return true; }
  void ChooseAutoAction() override;

  // The database record of the current kind.
  const TLcfMonsterItem& Record() const;
  // Clear, then become enemy `id` with full HP and SP.
  void SetKind(int32_t id);
  // Become enemy `id`, keeping the wounds: HP no higher, SP at least the new maximum.
  void Transform(int32_t id);
  // HP and SP in percent of their maximum; 0 with a maximum of 0.
  int HpPercent() const;
  int SpPercent() const;
  // Index in the troop (0-based).
  int Index() const { return ID - 1; }
  // Alive, or still fading out or bursting.
  bool IsShown() const { return IsAlive() || vanish > 0 || burst > 0; }
  // Drawing order: lower first; a bursting enemy is drawn over everything.
  int DrawKey() const { return currentY + pictureHeight / 2 + (burst > 0 ? 1000 : 0); }
  // Opacity 0..255 of the picture this frame (fades, the record's transparency).
  int Opacity() const;
  // Scale of the picture (grows to twice the size while bursting).
  double Scale() const { return burst > 0 ? (kBurstFrames - burst) / double{kBurstFrames} + 1 : 1.0; }
  // Vertical offset of a floating enemy.
  int FloatOffset() const;
  // Hidden this frame by the hit blink.
  bool BlinkedOut() const { return hitBlink % 10 > 4; }
  // One frame: flash and shake, the fade counters, the popup and the motion.
  void Update();

  int32_t kind = 0;
  std::string pictureFile;  // folder Monster; the scene loads it with `pictureHue`
  int32_t pictureHue = 0;
  int32_t pictureWidth = 0, pictureHeight = 0;
  int32_t hitBlink = 0;
  int32_t vanish = 0;
  int32_t burst = 0;

private:
  friend class TLcfgMonster;
  TLcfgMonster* troop_ = nullptr;
  void LoadPicture();
  bool ConditionHolds(const TLcfMonsterActItem& act) const;
  int RandomLivingMember() const;
  void FillAction(const TLcfMonsterActItem& act);
};

// How a battle begins, as far as the troop's setup needs it.
struct TTroopSetup {
  int32_t troopId = 0;
  int32_t condition = 0;  // 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer
  int32_t formation = 0;
  int32_t terrainId = 0;
  bool firstStrike = false;
};

class TLcfgMonster : public TCatalogOf<TLcfgMonsterItem> {
public:
  TLcfgMonster(TLcfgPartyInfo& party, TLcfgSystem& system, TBattleContext& context)
      : TCatalogOf(kEnemyNotFound), party_(party), system_(system), context_(context) {}

  // Rebuilds the troop; returns the condition after the layout's corrections.
  int SetUpTroop(const TTroopSetup& setup);
  // Facing of every present enemy after the party has been placed.
  void RecomputeFacing(int condition);
  // Sum of agility over all slots div the slot count; 0 without slots.
  int AverageAgility() const;
  int AliveCount() const;
  void ResetTurnCounts();
  // The per-enemy part of the troop's frame update.
  void UpdateTroop();

  int32_t troopId = 0;

  TLcfgPartyInfo& Party() const { return party_; }
  TLcfgSystem& System() const { return system_; }
  TBattleContext& Context() const { return context_; }

private:
  friend class TLcfgMonsterItem;
  TLcfgPartyInfo& party_;
  TLcfgSystem& system_;
  TBattleContext& context_;
};

}  // namespace qav
