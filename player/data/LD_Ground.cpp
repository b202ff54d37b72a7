// Record table of the terrains.
#include "player/data/LD_Ground.h"

namespace qav {

// Maps the stored chunk codes of a terrain to its members, with the value each one takes when its
// chunk is absent. The battle placement code later reads gridTop, gridAngle and gridWidth from the
// loaded record; the defaults 120, 392 and 16000 become a top of 120 pixels, 0.392 radians and a
// width factor of 16.0.
const TFieldTable& TLcfGroundItem::Fields() {
  using T = TLcfGroundItem;
  // Built once, on the first call, and shared by all terrains. The defaults repeat the
  // initializers in the class, so change both together; a new default also alters what stored
  // records without that chunk mean.
  static const TFieldTable table{TFieldRows{{
      StrField<&T::name>(1, "name", kOmitEmpty),
      IntField<&T::damage>(2, "damage", 0),
      IntField<&T::encounterRate>(3, "encounterRate", 100),
      StrField<&T::backdrop>(4, "backdrop", kOmitEmpty),
      BoolField<&T::boatPass>(5, "boatPass", false),
      BoolField<&T::shipPass>(6, "shipPass", false),
      BoolField<&T::airshipPass>(7, "airshipPass", true),
      BoolField<&T::airshipLand>(9, "airshipLand", true),
      BytesField<&T::bushDepth>(11, "bushDepth"),
      ItemField<&T::footstep>(15, "footstep"),
      BoolField<&T::footstepOnDamage>(16, "footstepOnDamage", false),
      IntField<&T::backgroundKind>(17, "backgroundKind", 0),
      StrField<&T::frame1>(21, "frame1", kOmitEmpty),
      BoolField<&T::frame1ScrollH>(22, "frame1ScrollH", false),
      BoolField<&T::frame1ScrollV>(23, "frame1ScrollV", false),
      IntField<&T::frame1SpeedH>(24, "frame1SpeedH", 0),
      IntField<&T::frame1SpeedV>(25, "frame1SpeedV", 0),
      BoolField<&T::frame2Used>(30, "frame2Used", false),
      StrField<&T::frame2>(31, "frame2", kOmitEmpty),
      BoolField<&T::frame2ScrollH>(32, "frame2ScrollH", false),
      BoolField<&T::frame2ScrollV>(33, "frame2ScrollV", false),
      IntField<&T::frame2SpeedH>(34, "frame2SpeedH", 0),
      IntField<&T::frame2SpeedV>(35, "frame2SpeedV", 0),
      IntField<&T::specialBattles>(40, "specialBattles", 0),
      IntField<&T::firstStrikeChance>(41, "firstStrikeChance", 15),
      IntField<&T::backAttackChance>(42, "backAttackChance", 10),
      IntField<&T::surroundChance>(43, "surroundChance", 10),
      IntField<&T::pincerChance>(44, "pincerChance", 5),
      IntField<&T::unknown45>(45, "unknown45", 0),
      IntField<&T::gridTop>(46, "gridTop", 120),
      IntField<&T::gridAngle>(47, "gridAngle", 392),
      IntField<&T::gridWidth>(48, "gridWidth", 16000),
  }}};
  return table;
}

}  // namespace qav
