// Record table of chipsets and the tile ID to table index mapping.
#include "player/data/LD_ChipSet.h"

#include <algorithm>

namespace qav {

// Turns tile IDs into indexes of the chipset's terrain and flag tables, and describes and clears
// the record holding them. An ID first goes through LowerTileIndex or UpperTileIndex; the
// accessors then check the index. Lower ID 3120 gives 120 / 50 + 3 = 5, and 5000 gives 18.
int LowerTileIndex(int32_t id) {
  if (id < 0) return -1;
  if (id < 3000) return id / 1000;
  if (id < 4000) return (id - 3000) / 50 + 3;
  if (id < 5000) return (id - 4000) / 50 + 6;
  if (id < 10000) return id - 4982;
  return -1;
}

int UpperTileIndex(int32_t id) {
  if (id < 10000) return -1;
  return std::min(id - 10000, kUpperTileTypes - 1);
}

const TFieldTable& TLcfChipSetItem::Fields() {
  using C = TLcfChipSetItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&C::name>(1, "name", kOmitEmpty),
      StrField<&C::picture>(2, "picture", kOmitEmpty),
      BytesField<&C::terrain>(3, "terrain").With(TFieldHint::Words16),
      BytesField<&C::lowerFlags>(4, "lowerFlags", 15),
      BytesField<&C::upperFlags>(5, "upperFlags", 15),
      IntField<&C::waterAnimation>(11, "waterAnimation", 0),
      IntField<&C::waterSpeed>(12, "waterSpeed", 0),
  }}};
  return table;
}

void TLcfChipSetItem::Clear() {
  TTableRecord::Clear();
  terrain.fill(1);
  // 31 is kPassDirections | kPassAbove (15 + 16); it is set after the base Clear so that the field
  // default of 15 cannot replace it.
  upperFlags[0] = 31;
}

void TLcfChipSetItem::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  if (!reading) {
    auto all = [](const auto& a, size_t from, int v) {
      return std::all_of(a.begin() + from, a.end(), [v](auto e) { return e == v; });
    };
    if (code == 3 && all(terrain, 0, 1)) return;
    if (code == 4 && all(lowerFlags, 0, 15)) return;
    if (code == 5 && all(upperFlags, 1, 15)) return;
  }
  TTableRecord::DescribeField(code, d, reading);
}

// The upper bound matters as well as -1: lower tile 9999 maps to 5017, far past the 162 entries,
// and reads as 0.
int32_t TLcfChipSetItem::Terrain(int index) const {
  return index >= 0 && index < kLowerTileTypes ? terrain[index] : 0;
}

uint8_t TLcfChipSetItem::LowerFlags(int index) const {
  return index >= 0 && index < kLowerTileTypes ? lowerFlags[index] : 0;
}

uint8_t TLcfChipSetItem::UpperFlags(int index) const {
  return index >= 0 && index < kUpperTileTypes ? upperFlags[index] : 0;
}

}  // namespace qav
