// States of the database (section 18); state 1 is the knock-out state with its own defaults.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr const char* kStateNotFound = "指定的狀態為無效。";
inline constexpr int32_t kKnockOutState = 1;

class TLcfStatusItem : public TTableRecord<TLcfStatusItem, TCatalogItem> {
public:
  explicit TLcfStatusItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  // State 1 clears to persistence 1, colour 5, priority 100, restriction 1.
  void Clear() override;
  // State 1's writer leaves out exactly those values (its Bytes codes 2 and 5 included).
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  // State 1 keeps no "already held" and "each turn" messages.
  void LoadFromStream(TReadStream& s) override;

  // Success rate in percent against rank 0..4 (A..E); 0 outside.
  int SuccessRate(int rank) const;

  std::string name;
  uint8_t persistence = 0;   // 0 ends with the battle, 1 stays
  int32_t color = 6;
  int32_t priority = 50;
  uint8_t restriction = 0;   // 0 none, 1 cannot act, 2 attacks enemies, 3 attacks allies
  int32_t rateA = 100;
  int32_t rateB = 80;
  int32_t rateC = 60;
  int32_t rateD = 30;
  int32_t rateE = 0;
  int32_t holdTurns = 0;
  int32_t autoRecovery = 0;
  int32_t hitRecovery = 0;
  int32_t paramEffect = 0;   // 0 halves, 1 doubles, 2 nothing
  bool affectAttack = false;
  bool affectDefense = false;
  bool affectSpirit = false;
  bool affectAgility = false;
  int32_t hitRatio = 100;
  bool evadePhysical = false;
  bool reflectMagic = false;
  bool cursed = false;
  int32_t pose = 6;
  bool sealPhysical = false;
  int32_t sealPhysicalLevel = 0;
  bool sealMagic = false;
  int32_t sealMagicLevel = 0;
  int32_t hpChange = 0;  // 0 damage, 1 recovery, other values none
  int32_t spChange = 0;
  std::string messageAlly;
  std::string messageEnemy;
  std::string messageAlready;
  std::string messageTurn;
  std::string messageRecovered;
  int32_t hpTurnPercent = 0;
  int32_t hpTurnPoints = 0;
  int32_t hpMapSteps = 0;
  int32_t hpMapPoints = 0;
  int32_t spTurnPercent = 0;
  int32_t spTurnPoints = 0;
  int32_t spMapSteps = 0;
  int32_t spMapPoints = 0;
};

class TLcfStatus : public TCatalogOf<TLcfStatusItem> {
public:
  TLcfStatus() : TCatalogOf(kStateNotFound) {}
};

}  // namespace qav
