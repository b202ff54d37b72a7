// Record tables of the battle layout and its battle commands.
#include "player/data/LD_Battle.h"

namespace qav {

// Describes the battle layout with its command table, and derives skill types from the order of
// the commands. The result of that lookup depends on the commands before the one asked for, so
// inserting, removing or retyping a subset command shifts the skill types of later ones.
const TFieldTable& TLcfBattleCMDItem::Fields() {
  static const TFieldTable table{TFieldRows{{
      StrField<&TLcfBattleCMDItem::name>(1, "name", kWriteEmpty),
      IntField<&TLcfBattleCMDItem::type>(2, "type", 0),
  }}};
  return table;
}

const TFieldTable& TLcfBattle::Fields() {
  using T = TLcfBattle;
  static const TFieldTable table{TFieldRows{{
      IntField<&T::autoPlacement>(2, "autoPlacement", 0),
      IntField<&T::defeatContinues>(4, "defeatContinues", 0),
      IntField<&T::unknown6>(6, "unknown6", 0),
      IntField<&T::layout>(7, "layout", 0),
      BoolField<&T::unknown9>(9, "unknown9", true),
      CatalogField<&T::commands>(10, "commands"),
      IntField<&T::defeatContinues>(15, "defeatContinuesCopy", 0),
      IntField<&T::defeatCommonEvent>(16, "defeatCommonEvent", 1),
      IntField<&T::windowSize>(20, "windowSize", 0),
      BoolField<&T::transparentWindows>(24, "transparentWindows", false),
      BoolField<&T::defeatMove>(25, "defeatMove", false),
      IntField<&T::defeatMapId>(26, "defeatMapId", 1),
      IntField<&T::defeatX>(27, "defeatX", 0),
      IntField<&T::defeatY>(28, "defeatY", 0),
      IntField<&T::defeatDirection>(29, "defeatDirection", 0),
  }}};
  return table;
}

void TLcfBattle::Clear() {
  TTableRecord::Clear();
  commands.Resize(1);
}

int32_t TLcfBattle::SubsetSkillType(int32_t commandId) const {
  const auto subset = static_cast<int32_t>(TBattleCommandType::SkillSubset);
  int32_t before = 0;
  for (size_t i = 0; i < commands.Count(); ++i) {
    const auto* cmd = commands.ItemAt(i);
    // The match is tested before counting, so a command never counts itself. With IDs 1 to 4 of
    // types 0, 2, 1, 2, command 2 gives 4, command 4 gives 5 and command 3 gives -1.
    if (cmd->ID == commandId) return cmd->type == subset ? 4 + before : -1;
    if (cmd->type == subset) ++before;
  }
  return -1;
}

}  // namespace qav
