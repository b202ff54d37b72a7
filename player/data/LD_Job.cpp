// Record table of the classes.
#include "player/data/LD_Job.h"

namespace qav {

// Ties the stored codes of a class record to its members and defaults, and keeps the two pieces of
// upkeep the table cannot express. Clear lets the table reset the fields and then sets the curves
// and the last command slot by hand, while ShortenLists trims both rank lists.
const TFieldTable& TLcfJobItem::Fields() {
  using T = TLcfJobItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::unknown2>(2, "unknown2", kOmitEmpty),
      BoolField<&T::twoWeapons>(21, "twoWeapons", false),
      BoolField<&T::lockEquipment>(22, "lockEquipment", false),
      BoolField<&T::autoBattle>(23, "autoBattle", false),
      BoolField<&T::mightyGuard>(24, "mightyGuard", false),
      BytesField<&T::curves>(31, "curves").With(TFieldHint::Words16),
      IntField<&T::expBasis>(41, "expBasis", 300),
      IntField<&T::expExtra>(42, "expExtra", 300),
      IntField<&T::expCorrection>(43, "expCorrection", 0),
      IntField<&T::battlerAnimation>(62, "battlerAnimation", 1),
      CatalogField<&T::learning>(63, "learning"),
      IntField<&T::stateRankCount>(71, "stateRankCount", 0),
      BlobField<&T::stateRanks>(72, "stateRanks"),
      IntField<&T::attributeRankCount>(73, "attributeRankCount", 0),
      BlobField<&T::attributeRanks>(74, "attributeRanks"),
      BytesField<&T::battleCommands>(80, "battleCommands", 0xFF).With(TFieldHint::Ints32),
  }}};
  return table;
}

void TLcfJobItem::Clear() {
  // The table's reset fills battleCommands with 0xFF bytes, which read as -1 in every 32-bit slot,
  // so slot 6 can only get its 0 afterwards.
  TTableRecord::Clear();
  ClearCurves(curves);
  battleCommands[6] = 0;
}

void TLcfJobItem::ShortenLists(int32_t stateCount, int32_t attributeCount) {
  ShortenIdList(stateRanks, stateRankCount, kRankC, stateCount);
  ShortenIdList(attributeRanks, attributeRankCount, kRankC, attributeCount);
}

}  // namespace qav
