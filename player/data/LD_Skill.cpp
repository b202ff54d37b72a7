// Record table of the skills.
#include "player/data/LD_Skill.h"

namespace qav {

// Lays out a skill record as numbered fields, from its texts and costs to its effect switches and
// flag lists. The sound is a nested record and the battler data a nested catalog, each held in a
// single row. Clearing restores the defaults and leaves one battler entry, while trimming shortens
// the state and attribute flags without changing what their lookups return.
const TFieldTable& TLcfSkillItem::Fields() {
  using T = TLcfSkillItem;
  // Not every default is zero or false: usableOnField starts true, pose at -1, magicalRate at 3
  // and variance at 4. They must stay equal to the header's initialisers.
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::description>(2, "description", kOmitEmpty),
      StrField<&T::message1>(3, "message1", kOmitEmpty),
      StrField<&T::message2>(4, "message2", kOmitEmpty),
      IntField<&T::failureMessage>(7, "failureMessage", 0),
      BytesField<&T::type>(8, "type"),
      IntField<&T::spCostIsPercent>(9, "spCostIsPercent", 0),
      IntField<&T::spCostPercent>(10, "spCostPercent", 0),
      IntField<&T::spCost>(11, "spCost", 0),
      BytesField<&T::scope>(12, "scope"),
      IntField<&T::switchId>(13, "switchId", 1),
      IntField<&T::battleAnimation>(14, "battleAnimation", 1),
      ItemField<&T::sound>(16, "sound"),
      BoolField<&T::usableOnField>(18, "usableOnField", true),
      BoolField<&T::usableInBattle>(19, "usableInBattle", false),
      IntField<&T::stateEffect>(20, "stateEffect", 0),
      IntField<&T::physicalRate>(21, "physicalRate", 0),
      IntField<&T::magicalRate>(22, "magicalRate", 3),
      IntField<&T::variance>(23, "variance", 4),
      IntField<&T::power>(24, "power", 0),
      IntField<&T::hitRate>(25, "hitRate", 100),
      BoolField<&T::affectHP>(31, "affectHP", false),
      BoolField<&T::affectSP>(32, "affectSP", false),
      BoolField<&T::affectAttack>(33, "affectAttack", false),
      BoolField<&T::affectDefense>(34, "affectDefense", false),
      BoolField<&T::affectSpirit>(35, "affectSpirit", false),
      BoolField<&T::affectAgility>(36, "affectAgility", false),
      BoolField<&T::absorb>(37, "absorb", false),
      BoolField<&T::ignoreDefense>(38, "ignoreDefense", false),
      BoolField<&T::unknown39>(39, "unknown39", false),
      IntField<&T::stateCount>(41, "stateCount", 0),
      BlobField<&T::states>(42, "states"),
      IntField<&T::attributeCount>(43, "attributeCount", 0),
      BlobField<&T::attributes>(44, "attributes"),
      BoolField<&T::changeResistance>(45, "changeResistance", false),
      IntField<&T::pose>(49, "pose", -1),
      CatalogField<&T::battlerData>(50, "battlerData"),
  }}};
  return table;
}

void TLcfSkillItem::Clear() {
  TTableRecord::Clear();
  // Done last, since battlerData is itself a row of the table and the base clear may reset it.
  battlerData.Resize(1);
}

void TLcfSkillItem::ShortenLists(int32_t stateTotal, int32_t attributeTotal) {
  // The fill is 0 because StateFlag answers 0 beyond the list: flags 1, 0, 1, 0, 0 can lose the
  // last two and states 4 and 5 still read 0. stateCount is this record's own list length, while
  // stateTotal comes from the caller.
  ShortenIdList(states, stateCount, 0, stateTotal);
  ShortenIdList(attributes, attributeCount, 0, attributeTotal);
}

}  // namespace qav
