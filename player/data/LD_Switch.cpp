// Record tables of switch and variable names.
#include "player/data/LD_Switch.h"

namespace qav {

const TFieldTable& TLcfSwitchItem::Fields() {
  static const TFieldTable table{TFieldRows{{StrField<&TLcfSwitchItem::name>(1, "name", kOmitEmpty)}}};
  return table;
}

const TFieldTable& TLcfVariableItem::Fields() {
  static const TFieldTable table{TFieldRows{{StrField<&TLcfVariableItem::name>(1, "name", kOmitEmpty)}}};
  return table;
}

}  // namespace qav
