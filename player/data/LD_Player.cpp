// Record tables of the actors and of the learning lists.
#include "player/data/LD_Player.h"

namespace qav {

// Describes actors and their level-and-skill learning entries as tables of numbered fields with
// defaults. An actor is reset through the base clear and then gets its parameter curves from a
// separate helper. The remaining methods read an equipment slot with a bounds check and trim the
// two rank lists, using the rank that lookups give for IDs they do not cover.
const TFieldTable& TLcfLearningItem::Fields() {
  static const TFieldTable table{TFieldRows{{
      IntField<&TLcfLearningItem::level>(1, "level", 1),
      IntField<&TLcfLearningItem::skillId>(2, "skillId", 1),
  }}};
  return table;
}

const TFieldTable& TLcfPlayerItem::Fields() {
  using T = TLcfPlayerItem;
  // The hints mark byte rows that hold wider numbers: 16-bit words for curves and
  // initialEquipment, 32-bit integers for battleCommands. A signed 32-bit slot whose four bytes
  // are all 0xFF reads as -1.
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::title>(2, "title", kOmitEmpty),
      StrField<&T::charsetName>(3, "charsetName", kOmitEmpty),
      IntField<&T::charsetIndex>(4, "charsetIndex", 0),
      BoolField<&T::charsetTransparent>(5, "charsetTransparent", false),
      IntField<&T::initialLevel>(7, "initialLevel", 1),
      IntField<&T::finalLevel>(8, "finalLevel", 99),
      BoolField<&T::criticalHits>(9, "criticalHits", true),
      IntField<&T::criticalChance>(10, "criticalChance", 30),
      StrField<&T::faceName>(15, "faceName", kOmitEmpty),
      IntField<&T::faceIndex>(16, "faceIndex", 0),
      BoolField<&T::twoWeapons>(21, "twoWeapons", false),
      BoolField<&T::lockEquipment>(22, "lockEquipment", false),
      BoolField<&T::autoBattle>(23, "autoBattle", false),
      BoolField<&T::mightyGuard>(24, "mightyGuard", false),
      BytesField<&T::curves>(31, "curves").With(TFieldHint::Words16),
      IntField<&T::expBasis>(41, "expBasis", 300),
      IntField<&T::expExtra>(42, "expExtra", 300),
      IntField<&T::expCorrection>(43, "expCorrection", 0),
      BytesField<&T::initialEquipment>(51, "initialEquipment").With(TFieldHint::Words16),
      IntField<&T::unarmedAnimation>(56, "unarmedAnimation", 1),
      IntField<&T::classId>(57, "classId", 0),
      IntField<&T::unknown58>(58, "unknown58", 0),
      IntField<&T::battleX>(59, "battleX", 220),
      IntField<&T::battleY>(60, "battleY", 120),
      IntField<&T::battlerAnimation>(62, "battlerAnimation", 1),
      CatalogField<&T::learning>(63, "learning"),
      IntField<&T::unknown64>(64, "unknown64", 0),
      BoolField<&T::unknown66>(66, "unknown66", false),
      StrField<&T::unknown67>(67, "unknown67", kOmitEmpty),
      IntField<&T::stateRankCount>(71, "stateRankCount", 0),
      BlobField<&T::stateRanks>(72, "stateRanks"),
      IntField<&T::attributeRankCount>(73, "attributeRankCount", 0),
      BlobField<&T::attributeRanks>(74, "attributeRanks"),
      BytesField<&T::battleCommands>(80, "battleCommands", 0xFF).With(TFieldHint::Ints32),
  }}};
  return table;
}

void TLcfPlayerItem::Clear() {
  TTableRecord::Clear();
  // The curves also have a row in the table, so this must follow the base clear or its values
  // could be overwritten.
  ClearCurves(curves);
}

int TLcfPlayerItem::InitialEquipment(int slot) const {
  // The range is tested before the cast to size_t, so slots -1 and 5 both give 0 without touching
  // the array, and slot 4 is the last one read.
  return slot >= 0 && slot < 5 ? initialEquipment[static_cast<size_t>(slot)] : 0;
}

void TLcfPlayerItem::ShortenLists(int32_t stateCount, int32_t attributeCount) {
  // Both lists use rank 2, unlike enemies, whose state ranks use 1. A trailing 2 can go because
  // StateRank and AttributeRank answer 2 past the end; a trailing 1 or 3 carries information.
  ShortenIdList(stateRanks, stateRankCount, kRankC, stateCount);
  ShortenIdList(attributeRanks, attributeRankCount, kRankC, attributeCount);
}

}  // namespace qav
