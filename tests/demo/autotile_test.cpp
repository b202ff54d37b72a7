// The demo builder joins autotile edges exactly as the edge masks of the map format describe them.
#include <gtest/gtest.h>

#include "demo/game/Autotile.h"

namespace qav::demo {
namespace {

// Edge mask of each variant: bit 0 NW, 1 NE, 2 SE, 3 SW, 4 W, 5 N, 6 E, 7 S (set: that neighbour differs).
int VariantMask(int v) {
  static const int kMasks[47] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
                                 25,  27,  29,  31,  35,  39,  43,  47,  70,  78,  71,  79,  140, 141, 142, 143,
                                 95,  175, 59,  63,  103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255};
  return kMasks[v];
}

TEST(AutotileTest, EveryNeighbourhoodGetsTheVariantOfItsCompletedEdgeMask) {
  for (bool water : {false, true}) {
    for (int mask = 0; mask < 256; ++mask) {
      auto same = [mask](int bit) { return (mask & (1 << bit)) == 0; };
      Neighbours n{same(5), same(7), same(4), same(6), same(0), same(1), same(3), same(2)};
      int completed = mask;
      if (mask & (1 << 4 | 1 << 5)) completed |= 1 << 0;
      if (mask & (1 << 5 | 1 << 6)) completed |= 1 << 1;
      if (mask & (1 << 6 | 1 << 7)) completed |= 1 << 2;
      if (mask & (1 << 7 | 1 << 4)) completed |= 1 << 3;
      int v = AutotileVariant(water, n);
      ASSERT_LT(v, 47) << "mask " << mask;
      EXPECT_EQ(VariantMask(v), completed) << (water ? "water" : "terrain") << " mask " << mask;
    }
  }
}

}  // namespace
}  // namespace qav::demo
