// The battle layout (section 29, one record) and its battle command table.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr const char* kBattleCommandNotFound = "指定的戰鬥指令為無效。";

// Battle command types (code 2 of a command); 6 and above are special commands.
enum class TBattleCommandType : int32_t {
  Attack = 0, Skill = 1, SkillSubset = 2, Defend = 3, Item = 4, Escape = 5, Special = 6,
};

class TLcfBattleCMDItem : public TTableRecord<TLcfBattleCMDItem, TCatalogItem> {
public:
  explicit TLcfBattleCMDItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();

  std::string name;
  int32_t type = 0;
};

class TLcfBattleCMD : public TCatalogOf<TLcfBattleCMDItem> {
public:
  TLcfBattleCMD() : TCatalogOf(kBattleCommandNotFound) {}
};

class TLcfBattle : public TTableRecord<TLcfBattle> {
public:
  TLcfBattle() { Clear(); }
  static const TFieldTable& Fields();
  // One cleared battle command with ID 1.
  void Clear() override;

  // The skill type that a skill-subset command (type 2) lists: 4 + the number of type-2
  // commands before it in the table; -1 for a command of another type or a missing one.
  int32_t SubsetSkillType(int32_t commandId) const;

  int32_t autoPlacement = 0;
  // Codes 4 and 15 both hold this setting: either sets it and the writer writes both.
  int32_t defeatContinues = 0;
  int32_t unknown6 = 0;
  int32_t layout = 0;  // 0 traditional, 1 alternative, 2 gauge
  bool unknown9 = true;
  TLcfBattleCMD commands;
  int32_t defeatCommonEvent = 1;
  int32_t windowSize = 0;  // 0 large, 1 small
  bool transparentWindows = false;
  bool defeatMove = false;
  int32_t defeatMapId = 1;
  int32_t defeatX = 0;
  int32_t defeatY = 0;
  int32_t defeatDirection = 0;
};

}  // namespace qav
