// Record table of common events.
#include "player/data/LD_CmnEvent.h"

namespace qav {

// Ties each stored chunk code of a common event to its member. Code 21 must be read before 22,
// because LoadCommands cuts the command block to the commandSize already read.
const TFieldTable& TLcfCommonEventItem::Fields() {
  using C = TLcfCommonEventItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&C::name>(1, "name", kOmitEmpty),
      BytesField<&C::trigger>(11, "trigger", kCommonCalled),
      BoolField<&C::switchCondition>(12, "switchCondition", false),
      IntField<&C::switchId>(13, "switchId", 1),
      ConvertField<&C::commandSize, &C::StoredSize>(21, "commandSize", 0),
      ConvertField<&C::LoadCommands, &C::StoredCommands>(22, "commands", kWriteEmpty).With(TFieldHint::EventScript),
  }}};
  return table;
}

}  // namespace qav
