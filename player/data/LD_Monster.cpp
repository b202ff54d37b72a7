// Record tables of the enemies and their actions.
#include "player/data/LD_Monster.h"

namespace qav {

// Binds the enemy and action records to numbered field rows, each with a name and, for numbers and
// flags, the value a cleared record has. Both records are cleared by their constructors, and an
// enemy then also gets one action to start with. The rank lists are kept with separate counts, and
// the trimming here relies on the same outside ranks that the header's lookups answer.
const TFieldTable& TLcfMonsterActItem::Fields() {
  using T = TLcfMonsterActItem;
  static const TFieldTable table{TFieldRows{{
      BytesField<&T::kind>(1, "kind"),
      BytesField<&T::basic>(2, "basic"),
      IntField<&T::skillId>(3, "skillId", 1),
      IntField<&T::enemyId>(4, "enemyId", 1),
      BytesField<&T::condition>(5, "condition"),
      IntField<&T::conditionA>(6, "conditionA", 0),
      IntField<&T::conditionB>(7, "conditionB", 0),
      IntField<&T::conditionSwitch>(8, "conditionSwitch", 1),
      BoolField<&T::switchOn>(9, "switchOn", false),
      IntField<&T::switchOnId>(10, "switchOnId", 1),
      BoolField<&T::switchOff>(11, "switchOff", false),
      IntField<&T::switchOffId>(12, "switchOffId", 1),
      IntField<&T::rating>(13, "rating", 50),
  }}};
  return table;
}

const TFieldTable& TLcfMonsterItem::Fields() {
  using T = TLcfMonsterItem;
  // Defaults here repeat the member initialisers in the header, for example 10 for maxHP and 100
  // for dropChance, so change both together.
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::fileName>(2, "fileName", kOmitEmpty),
      IntField<&T::hue>(3, "hue", 0),
      IntField<&T::maxHP>(4, "maxHP", 10),
      IntField<&T::maxSP>(5, "maxSP", 10),
      IntField<&T::attack>(6, "attack", 10),
      IntField<&T::defense>(7, "defense", 10),
      IntField<&T::spirit>(8, "spirit", 10),
      IntField<&T::agility>(9, "agility", 10),
      BoolField<&T::transparent>(10, "transparent", false),
      IntField<&T::exp>(11, "exp", 0),
      IntField<&T::gold>(12, "gold", 0),
      IntField<&T::dropItem>(13, "dropItem", 0),
      IntField<&T::dropChance>(14, "dropChance", 100),
      BoolField<&T::criticalHits>(21, "criticalHits", false),
      IntField<&T::criticalChance>(22, "criticalChance", 30),
      BoolField<&T::missOften>(26, "missOften", false),
      BoolField<&T::floating>(28, "floating", false),
      IntField<&T::stateRankCount>(31, "stateRankCount", 0),
      BlobField<&T::stateRanks>(32, "stateRanks"),
      IntField<&T::attributeRankCount>(33, "attributeRankCount", 0),
      BlobField<&T::attributeRanks>(34, "attributeRanks"),
      CatalogField<&T::actions>(42, "actions"),
  }}};
  return table;
}

void TLcfMonsterItem::Clear() {
  TTableRecord::Clear();
  // Comes after the base clear, so that a reset of the list there cannot undo it.
  actions.Resize(1);
}

void TLcfMonsterItem::ShortenLists(int32_t stateCount, int32_t attributeCount) {
  // The fill rank must be the one StateRank answers beyond the list: with ranks 3, 1, 1, dropping
  // the two trailing 1s still gives 1 for states 2 and 3.
  ShortenIdList(stateRanks, stateRankCount, kEnemyStateRankOutside, stateCount);
  ShortenIdList(attributeRanks, attributeRankCount, kEnemyAttributeRankOutside, attributeCount);
}

}  // namespace qav
