// Record tables of map events, their pages and conditions; command list storage.
#include "player/data/LD_Event.h"

#include <algorithm>

namespace qav {

void TLcfBaseEventPageItem::Clear() {
  // One line of code 0 (four zero bytes stored).
  commandSize = 4;
  commands.lines.assign(1, TLcfEventScriptLine{});
}

int32_t TLcfBaseEventPageItem::StoredSize(const TLcfBaseEventPageItem& page) {
  return static_cast<int32_t>(EncodeEventScript(page.commands).size());
}

std::vector<uint8_t> TLcfBaseEventPageItem::StoredCommands(const TLcfBaseEventPageItem& page) {
  return EncodeEventScript(page.commands);
}

void TLcfBaseEventPageItem::LoadCommands(TLcfBaseEventPageItem& page, std::span<const uint8_t> block) {
  // The size field names the list's bytes; never more than the block holds.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(page.commandSize, 0)), block.size());
  DecodeEventScript(block.first(n), page.commands);
}

const TFieldTable& TLcfEventCondition::Fields() {
  using C = TLcfEventCondition;
  static const TFieldTable table{TFieldRows{{
      BytesField<&C::flags>(1, "flags", 0),
      IntField<&C::switchA>(2, "switchA", 1),
      IntField<&C::switchB>(3, "switchB", 1),
      IntField<&C::variableId>(4, "variableId", 1),
      IntField<&C::variableValue>(5, "variableValue", 0),
      IntField<&C::itemId>(6, "itemId", 1),
      IntField<&C::actorId>(7, "actorId", 0),
      IntField<&C::timer1>(8, "timer1", 0),
      IntField<&C::timer2>(9, "timer2", 0),
      IntField<&C::compare>(10, "compare", 1),
  }}};
  return table;
}

void TLcfEventCondition::Clear() {
  TTableRecord::Clear();
  actorId = 1;
}

const TFieldTable& TLcfEventPageItem::Fields() {
  using P = TLcfEventPageItem;
  static const TFieldTable table{TFieldRows{{
      ItemField<&P::condition>(2, "condition"),
      StrField<&P::charsetName>(21, "charsetName", kOmitEmpty),
      IntField<&P::charsetIndex>(22, "charsetIndex", 0),
      BytesField<&P::direction>(23, "direction", 2),
      IntField<&P::pattern>(24, "pattern", 1),
      BytesField<&P::transparent>(25, "transparent", 0),
      BytesField<&P::moveType>(31, "moveType", 0),
      IntField<&P::moveFrequency>(32, "moveFrequency", 3),
      BytesField<&P::trigger>(33, "trigger", 0),
      BytesField<&P::layer>(34, "layer", 0),
      BytesField<&P::forbidOverlap>(35, "forbidOverlap", 0),
      BytesField<&P::animationType>(36, "animationType", 0),
      IntField<&P::moveSpeed>(37, "moveSpeed", 3),
      ItemField<&P::moveRoute>(41, "moveRoute"),
      ConvertField<&P::commandSize, &P::StoredSize>(51, "commandSize", 0),
      ConvertField<&P::LoadCommands, &P::StoredCommands>(52, "commands", kWriteEmpty).With(TFieldHint::EventScript),
  }}};
  return table;
}

const TFieldTable& TLcfEventItem::Fields() {
  using E = TLcfEventItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&E::name>(1, "name", kOmitEmpty),
      IntField<&E::x>(2, "x", 0),
      IntField<&E::y>(3, "y", 0),
      CatalogField<&E::pages>(5, "pages"),
  }}};
  return table;
}

void TLcfEventItem::Clear() {
  // The table's fields by hand, so that a lone page 1 (the usual state before a
  // load) is cleared in place instead of freed and made again.
  name.clear();
  x = y = 0;
  if (pages.Count() == 1 && pages.ItemAt(0)->ID == 1)
    pages.ItemAt(0)->Clear();
  else
    pages.Resize(1);
}

}  // namespace qav
