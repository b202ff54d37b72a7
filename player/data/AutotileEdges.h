// Autotile edges of lower-layer tiles: chip indexes, the edge mask each of the 47 edge
// variants stands for, and the variant that a completed mask selects.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace qav {

// Edge mask bits: a set bit means that neighbour is of another kind (north = smaller y).
inline constexpr uint8_t kEdgeNorthWest = 1 << 0, kEdgeNorthEast = 1 << 1, kEdgeSouthEast = 1 << 2,
                         kEdgeSouthWest = 1 << 3, kEdgeWest = 1 << 4, kEdgeNorth = 1 << 5, kEdgeEast = 1 << 6,
                         kEdgeSouth = 1 << 7;

// The blend partner of chips 0..17 as the chipset graphic computes it from its picture
// (chips 0..5 have 0, a terrain without one -1); any other chip has none.
using TBlendPartners = std::array<int16_t, 18>;
// Partners when no chipset picture is known: 0 for water and animated chips, -1 for terrains.
TBlendPartners NoBlendPartners();

// The chip index of a lower tile ID; -1 for a negative value (a cell outside the map).
constexpr int32_t ChipOfTile(int32_t tile) {
  if (tile < 0) return -1;
  if (tile < 3000) return tile / 1000;
  if (tile < 4000) return 3 + (tile - 3000) / 50;
  if (tile < 5000) return 6 + (tile - 4000) / 50;
  return tile - 4982;
}

// The first tile ID of a chip (edge variant 0, no deep corners).
constexpr int32_t FirstTileOfChip(int32_t chip) {
  if (chip < 3) return 1000 * chip;
  if (chip < 6) return 3000 + 50 * (chip - 3);
  if (chip < 18) return 4000 + 50 * (chip - 6);
  return chip + 4982;
}

// The mask edge variant v (0..49) stands for; 0 for variants 47..49 and outside.
uint8_t VariantMask(int32_t variant);
// Sets a corner bit wherever one of its two sides is set.
constexpr uint8_t CompleteEdgeMask(uint8_t m) {
  if (m & (kEdgeWest | kEdgeNorth)) m |= kEdgeNorthWest;
  if (m & (kEdgeNorth | kEdgeEast)) m |= kEdgeNorthEast;
  if (m & (kEdgeEast | kEdgeSouth)) m |= kEdgeSouthEast;
  if (m & (kEdgeSouth | kEdgeWest)) m |= kEdgeSouthWest;
  return m;
}
namespace detail {
// The variant of every mask (after completion); built from the variant table.
extern const std::array<int8_t, 256> kMaskVariants;
}  // namespace detail

// The edge variant (0..46) whose mask equals the completed mask.
inline int32_t MaskVariant(uint8_t mask) { return detail::kMaskVariants[mask]; }

}  // namespace qav
