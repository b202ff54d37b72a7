// The edge variant table of autotiles and its reverse.
#include "player/data/AutotileEdges.h"

namespace qav {

namespace {

constexpr std::array<uint8_t, 50> kVariantMasks = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  25,
    27,  29,  31,  35,  39,  43,  47,  70,  78,  71,  79,  140, 141, 142, 143, 95,  175,
    59,  63,  103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255, 0,   0,   0};

constexpr std::array<int8_t, 256> BuildMaskVariants() {
  std::array<int8_t, 256> table{};
  for (int v = 46; v >= 0; --v) table[kVariantMasks[static_cast<size_t>(v)]] = static_cast<int8_t>(v);
  // Every mask is completed before the lookup, so the other 209 entries are never read;
  // they hold the variant of their completed mask all the same.
  for (int m = 0; m < 256; ++m) table[static_cast<size_t>(m)] = table[CompleteEdgeMask(static_cast<uint8_t>(m))];
  return table;
}

}  // namespace

const std::array<int8_t, 256> detail::kMaskVariants = BuildMaskVariants();

TBlendPartners NoBlendPartners() {
  TBlendPartners partners{};
  for (size_t chip = 6; chip < partners.size(); ++chip) partners[chip] = -1;
  return partners;
}

uint8_t VariantMask(int32_t variant) {
  return variant >= 0 && variant < 50 ? kVariantMasks[static_cast<size_t>(variant)] : 0;
}

}  // namespace qav
