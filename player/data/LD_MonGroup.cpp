// Record tables of the troops, their members and battle event pages.
#include "player/data/LD_MonGroup.h"

namespace qav {

// Gives the stored layout of troops as nested records: a troop holds its members and its battle
// event pages, and each page holds a trigger and a command script. Each table is built once, on
// first use, and pairs a code with a member and its default. Clear adds the one rule the tables do
// not hold, the page a cleared troop starts with.
const TFieldTable& TLcfMonGroupMonsterItem::Fields() {
  using T = TLcfMonGroupMonsterItem;
  static const TFieldTable table{TFieldRows{{
      IntField<&T::enemyId>(1, "enemyId", 1),
      IntField<&T::x>(2, "x", 0),
      IntField<&T::y>(3, "y", 0),
      BoolField<&T::hidden>(4, "hidden", false),
  }}};
  return table;
}

// IDs default to 1 and enemy indexes to 0, while the low and high HP and exhaustion bounds default
// to 0 and 100.
const TFieldTable& TLcfBattleEventTrigger::Fields() {
  using T = TLcfBattleEventTrigger;
  static const TFieldTable table{TFieldRows{{
      BytesField<&T::flags>(1, "flags").With(TFieldHint::Words16),
      IntField<&T::switchA>(2, "switchA", 1),
      IntField<&T::switchB>(3, "switchB", 1),
      IntField<&T::variableId>(4, "variableId", 1),
      IntField<&T::variableValue>(5, "variableValue", 0),
      IntField<&T::turnEvery>(6, "turnEvery", 0),
      IntField<&T::turnFrom>(7, "turnFrom", 0),
      IntField<&T::exhaustionLow>(8, "exhaustionLow", 0),
      IntField<&T::exhaustionHigh>(9, "exhaustionHigh", 100),
      IntField<&T::enemyIndex>(10, "enemyIndex", 0),
      IntField<&T::enemyHPLow>(11, "enemyHPLow", 0),
      IntField<&T::enemyHPHigh>(12, "enemyHPHigh", 100),
      IntField<&T::actorId>(13, "actorId", 1),
      IntField<&T::actorHPLow>(14, "actorHPLow", 0),
      IntField<&T::actorHPHigh>(15, "actorHPHigh", 100),
      IntField<&T::enemyTurnIndex>(16, "enemyTurnIndex", 0),
      IntField<&T::enemyTurnEvery>(17, "enemyTurnEvery", 0),
      IntField<&T::enemyTurnFrom>(18, "enemyTurnFrom", 0),
      IntField<&T::actorTurnId>(19, "actorTurnId", 1),
      IntField<&T::actorTurnEvery>(20, "actorTurnEvery", 0),
      IntField<&T::actorTurnFrom>(21, "actorTurnFrom", 0),
      IntField<&T::commandActorId>(22, "commandActorId", 1),
      IntField<&T::commandId>(23, "commandId", 1),
  }}};
  return table;
}

// Codes 11 and 12 each name one member for reading and another for writing, so the saved size
// comes from StoredSize and not straight from commandSize. The script is marked kWriteEmpty, so
// its chunk is written even without commands.
const TFieldTable& TLcfBattleEventPageItem::Fields() {
  using P = TLcfBattleEventPageItem;
  static const TFieldTable table{TFieldRows{{
      ItemField<&P::trigger>(2, "trigger"),
      ConvertField<&P::commandSize, &P::StoredSize>(11, "commandSize", 0),
      ConvertField<&P::LoadCommands, &P::StoredCommands>(12, "commands", kWriteEmpty).With(TFieldHint::EventScript),
  }}};
  return table;
}

const TFieldTable& TLcfMonGroupItem::Fields() {
  using T = TLcfMonGroupItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      CatalogField<&T::members>(2, "members"),
      IntField<&T::autoAlign>(3, "autoAlign", 0),
      IntField<&T::terrainCount>(4, "terrainCount", 0),
      BlobField<&T::terrains>(5, "terrains"),
      BoolField<&T::randomAppearance>(6, "randomAppearance", false),
      CatalogField<&T::pages>(11, "pages"),
  }}};
  return table;
}

void TLcfMonGroupItem::Clear() {
  TTableRecord::Clear();
  // The base reset empties the page list, so the single page has to be added after it.
  pages.Resize(1);
}

}  // namespace qav
