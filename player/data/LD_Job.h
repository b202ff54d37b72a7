// Classes of the database (section 30): growth, flags, ranks, learning lists and commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/IdLists.h"
#include "player/data/LD_Player.h"

namespace qav {

// Describes one class and the catalog that holds the classes. Callers read growth, ranks and
// commands through accessors that pass the raw curves, counted byte lists and slot array to shared
// lookup helpers. This message goes to the catalog's base, for an ID that is not in the list.
inline constexpr const char* kClassNotFound = "指定的職業為無效。";

class TLcfJobLearning : public TCatalogOf<TLcfLearningItem> {};

class TLcfJobItem : public TTableRecord<TLcfJobItem, TCatalogItem> {
public:
  // The member initialisers leave the curves and commands at zero, so Clear must run in the
  // constructor body to give a new record its real starting values.
  explicit TLcfJobItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // Curves as an actor's; commands -1 in slots 0..5 and 0 in slot 6.
  void Clear() override;

  int Curve(int curve, int level) const { return CurveValue(curves, curve, level); }
  // A state beyond the list ranks as kRankC, the same value ShortenLists passes, so the two must
  // stay equal.
  int StateRank(int32_t stateId) const { return IdListEntry(stateRanks, stateRankCount, stateId, kRankC); }
  int AttributeRank(int32_t attributeId) const {
    return IdListEntry(attributeRanks, attributeRankCount, attributeId, kRankC);
  }
  int32_t BattleCommand(int slot) const { return BattleCommandSlot(battleCommands, slot); }
  void ShortenLists(int32_t stateCount, int32_t attributeCount);

  std::string name;
  std::string unknown2;
  bool twoWeapons = false;
  bool lockEquipment = false;
  bool autoBattle = false;
  bool mightyGuard = false;
  TParamCurves curves{};
  int32_t expBasis = 300;
  int32_t expExtra = 300;
  int32_t expCorrection = 0;
  int32_t battlerAnimation = 1;
  TLcfJobLearning learning;
  int32_t stateRankCount = 0;
  std::vector<uint8_t> stateRanks;
  int32_t attributeRankCount = 0;
  std::vector<uint8_t> attributeRanks;
  TBattleCommandSlots battleCommands{};
};

class TLcfJob : public TCatalogOf<TLcfJobItem> {
public:
  TLcfJob() : TCatalogOf(kClassNotFound) {}
};

}  // namespace qav
