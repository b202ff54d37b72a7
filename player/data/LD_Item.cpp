// Record table of the items.
#include "player/data/LD_Item.h"

namespace qav {

// Maps the chunk codes of an item to its members, and adds the few operations that the table alone
// does not cover. Several lists are stored as a count chunk followed by a data chunk, such as 72
// and 73 for classes, and the methods below hand both members to the shared ID list helpers. Clear
// restores the defaults and leaves battlerData with a single entry.
const TFieldTable& TLcfItemItem::Fields() {
  using T = TLcfItemItem;
  // An integer equal to its default is not written, so the default is part of the format: uses of
  // 1 leaves no chunk, while 0 is stored. For unknown69 the default is -1, which keeps a 0
  // distinct from an absent chunk.
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      StrField<&T::description>(2, "description", kOmitEmpty),
      BytesField<&T::type>(3, "type"),
      IntField<&T::price>(5, "price", 0),
      IntField<&T::uses>(6, "uses", 1),
      IntField<&T::attack>(11, "attack", 0),
      IntField<&T::defense>(12, "defense", 0),
      IntField<&T::spirit>(13, "spirit", 0),
      IntField<&T::agility>(14, "agility", 0),
      BytesField<&T::twoHanded>(15, "twoHanded"),
      IntField<&T::spConsumed>(16, "spConsumed", 0),
      IntField<&T::hitRate>(17, "hitRate", 90),
      IntField<&T::criticalBonus>(18, "criticalBonus", 0),
      IntField<&T::battleAnimation>(20, "battleAnimation", 1),
      BoolField<&T::attackFirst>(21, "attackFirst", false),
      BoolField<&T::attackTwice>(22, "attackTwice", false),
      BoolField<&T::attackAll>(23, "attackAll", false),
      BoolField<&T::ignoreEvasion>(24, "ignoreEvasion", false),
      BoolField<&T::preventCritical>(25, "preventCritical", false),
      BoolField<&T::raiseEvasion>(26, "raiseEvasion", false),
      BoolField<&T::halfSPCost>(27, "halfSPCost", false),
      BoolField<&T::noTerrainDamage>(28, "noTerrainDamage", false),
      BoolField<&T::cursed>(29, "cursed", false),
      BytesField<&T::medicineScope>(31, "medicineScope"),
      IntField<&T::hpPercent>(32, "hpPercent", 0),
      IntField<&T::hpPoints>(33, "hpPoints", 0),
      IntField<&T::spPercent>(34, "spPercent", 0),
      IntField<&T::spPoints>(35, "spPoints", 0),
      BoolField<&T::fieldOnly>(37, "fieldOnly", false),
      BoolField<&T::knockedOutOnly>(38, "knockedOutOnly", false),
      IntField<&T::maxHPGain>(41, "maxHPGain", 0),
      IntField<&T::maxSPGain>(42, "maxSPGain", 0),
      IntField<&T::attackGain>(43, "attackGain", 0),
      IntField<&T::defenseGain>(44, "defenseGain", 0),
      IntField<&T::spiritGain>(45, "spiritGain", 0),
      IntField<&T::agilityGain>(46, "agilityGain", 0),
      BytesField<&T::useSkillMessage>(51, "useSkillMessage"),
      IntField<&T::skillId>(53, "skillId", 1),
      IntField<&T::switchId>(55, "switchId", 1),
      BoolField<&T::usableOnField>(57, "usableOnField", true),
      BoolField<&T::usableInBattle>(58, "usableInBattle", false),
      IntField<&T::actorUsableCount>(61, "actorUsableCount", 0),
      BlobField<&T::actorUsable>(62, "actorUsable"),
      IntField<&T::stateCount>(63, "stateCount", 0),
      BlobField<&T::states>(64, "states"),
      IntField<&T::attributeCount>(65, "attributeCount", 0),
      BlobField<&T::attributes>(66, "attributes"),
      IntField<&T::stateChance>(67, "stateChance", 0),
      IntField<&T::stateEffect>(68, "stateEffect", 0),
      IntField<&T::unknown69>(69, "unknown69", -1),
      CatalogField<&T::battlerData>(70, "battlerData"),
      BoolField<&T::usableAsSkill>(71, "usableAsSkill", false),
      IntField<&T::classUsableCount>(72, "classUsableCount", 0),
      BlobField<&T::classUsable>(73, "classUsable"),
      IntField<&T::projectilePath>(75, "projectilePath", 0),
      IntField<&T::projectileTarget>(76, "projectileTarget", 0),
  }}};
  return table;
}

void TLcfItemItem::Clear() {
  TTableRecord::Clear();
  // Runs after the base Clear, so the one entry is there whatever the table's own clearing does to
  // the catalog.
  battlerData.Resize(1);
}

int TLcfItemItem::UsableByClass(int32_t classId) const {
  // Negative IDs count as usable. INT32_MAX is caught here too, because classId + 1 below would
  // overflow a signed integer.
  if (classId < 0 || classId == INT32_MAX) return 1;
  // The list is looked up one place further than the class ID: class 0 uses entry 1 and class 3
  // uses entry 4.
  return IdListEntry(classUsable, classUsableCount, classId + 1, 1);
}

// Applies the database's state and attribute totals to the two matching lists; actorUsable and
// classUsable are not touched.
void TLcfItemItem::ShortenLists(int32_t stateTotal, int32_t attributeTotal) {
  ShortenIdList(states, stateCount, 0, stateTotal);
  ShortenIdList(attributes, attributeCount, 0, attributeTotal);
}

}  // namespace qav
