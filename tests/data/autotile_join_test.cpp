// Joining autotiles to their neighbours: the variant table, FixTile and PlaceTile.
#include <gtest/gtest.h>

#include <set>

#include "player/core/Random.h"
#include "player/data/AutotileEdges.h"
#include "player/data/LD_Map.h"

namespace qav {
namespace {

TEST(AutotileEdges, EveryCompletedMaskNamesOneVariant) {
  std::set<uint8_t> completed;
  for (int m = 0; m < 256; ++m) completed.insert(CompleteEdgeMask(static_cast<uint8_t>(m)));
  EXPECT_EQ(completed.size(), 47u);
  std::set<int32_t> variants;
  for (uint8_t m : completed) {
    const int32_t v = MaskVariant(m);
    EXPECT_EQ(VariantMask(v), m) << "mask " << int(m);
    variants.insert(v);
  }
  EXPECT_EQ(variants.size(), 47u);
  EXPECT_EQ(*variants.rbegin(), 46);
}

TEST(AutotileEdges, MasksCompleteToTheirVariants) {
  EXPECT_EQ(CompleteEdgeMask(kEdgeWest), 25);
  EXPECT_EQ(MaskVariant(kEdgeWest), 16);
  EXPECT_EQ(CompleteEdgeMask(kEdgeNorth | kEdgeEast), 103);
  EXPECT_EQ(MaskVariant(kEdgeNorth | kEdgeEast), 36);
  EXPECT_EQ(MaskVariant(255), 46);
  EXPECT_EQ(VariantMask(49), 0);
}

constexpr uint16_t kGrass = 4000;    // terrain kind 0 (chip 6)
constexpr uint16_t kPlain = 5010;    // a plain tile
constexpr uint16_t kSea = 0;         // water kind 0
constexpr uint16_t kDeep = 2000;     // water kind 2

TLcfMapLayer Filled(int32_t w, int32_t h, uint16_t tile) {
  TLcfMapLayer layer(0);
  layer.Resize(w, h);
  std::fill(layer.Tiles().begin(), layer.Tiles().end(), tile);
  return layer;
}

TEST(AutotileJoin, TerrainAmongItsKindIsVariantZeroAndAmongPlainTilesVariant46) {
  const TBlendPartners none = NoBlendPartners();
  TLcfMapLayer among = Filled(5, 5, kGrass);
  among.FixTile(2, 2, 255, kGrass + 17, none);
  EXPECT_EQ(among.Tile(2, 2), kGrass);
  TLcfMapLayer alone = Filled(5, 5, kPlain);
  alone.FixTile(2, 2, 255, kGrass, none);
  EXPECT_EQ(alone.Tile(2, 2), kGrass + 46);
}

TEST(AutotileJoin, CellsOutsideAMapThatDoesNotLoopShowNoBorder) {
  TLcfMapLayer layer = Filled(4, 4, kGrass);
  layer.FixTile(0, 0, 255, kGrass, NoBlendPartners());
  EXPECT_EQ(layer.Tile(0, 0), kGrass);
  // Looping, the far column is the west neighbour.
  TLcfMapLayer looping = Filled(4, 4, kGrass);
  for (int32_t y = 0; y < 4; ++y) looping.SetTile(3, y, kPlain);
  looping.wrapX = true;
  looping.FixTile(0, 1, 255, kGrass, NoBlendPartners());
  EXPECT_EQ(looping.Tile(0, 1), kGrass + 16) << "west side only";
}

TEST(AutotileJoin, VariantFortyNineIsReadAsVariantZeroOfItsKind) {
  TLcfMapLayer layer = Filled(3, 3, kGrass);
  // Everything kept from the given tile: variant 49 counts as 0, so no edge survives.
  layer.FixTile(1, 1, 0, kGrass + 49, NoBlendPartners());
  EXPECT_EQ(layer.Tile(1, 1), kGrass);
}

TEST(AutotileJoin, DeepWaterInTheTopLeftCornerGetsItsOuterDeepCorner) {
  TLcfMapLayer layer = Filled(4, 4, kDeep);
  layer.FixTile(0, 0, 255, kDeep, NoBlendPartners());
  EXPECT_EQ(layer.Tile(0, 0), kDeep + 50);
}

TEST(AutotileJoin, SeaBesideDeepWaterOnTwoSidesGetsTheCornerBetweenThem) {
  TLcfMapLayer layer = Filled(3, 3, kSea);
  layer.SetTile(1, 0, kDeep);  // north
  layer.SetTile(0, 1, kDeep);  // west
  layer.SetTile(0, 0, kDeep);  // north-west: water, so no edge bit
  layer.FixTile(1, 1, 255, kSea, NoBlendPartners());
  EXPECT_EQ(layer.Tile(1, 1), kSea + 50 * 1);
}

TEST(AutotileJoin, ABlendPartnerShowsNoEdge) {
  TBlendPartners partners = NoBlendPartners();
  partners[7] = 6;  // kind 1 is drawn to blend into kind 0
  TLcfMapLayer layer = Filled(3, 3, kGrass + 50);
  layer.FixTile(1, 1, 255, kGrass, partners);
  EXPECT_EQ(layer.Tile(1, 1), kGrass) << "the neighbours' partner is this kind";
  layer.FixTile(1, 1, 255, kGrass, NoBlendPartners());
  EXPECT_EQ(layer.Tile(1, 1), kGrass + 46);
}

TEST(AutotileJoin, PlaceTileRejoinsTheNeighbours) {
  TLcfMapLayer layer = Filled(3, 3, kGrass);
  layer.PlaceTile(1, 1, kPlain, NoBlendPartners());
  EXPECT_EQ(layer.Tile(1, 1), kPlain);
  EXPECT_EQ(layer.Tile(0, 1), kGrass + MaskVariant(kEdgeEast));
  EXPECT_EQ(layer.Tile(1, 0), kGrass + MaskVariant(kEdgeSouth));
  EXPECT_EQ(layer.Tile(2, 2), kGrass + MaskVariant(kEdgeNorthWest));
}

// Placing tiles one by one ends as writing them all and joining every cell once, the
// shortcut the generator takes: checked on random layers of water, animated, terrain
// and plain tiles, with blend partners and looping.
TEST(AutotileJoin, PlacingOneByOneEqualsJoiningAllAtOnce) {
  const uint16_t palette[] = {0, 1000, 2000, 3000, 3050, 4000, 4050, 4100, 4550, 5000, 5100, 1049, 4049};
  TBlendPartners partners = NoBlendPartners();
  partners[7] = 6;
  partners[8] = 7;
  SeedRandom(11);
  for (int round = 0; round < 60; ++round) {
    const int32_t w = 3 + Random(9), h = 3 + Random(9);
    TLcfMapLayer placed = Filled(w, h, palette[Random(13)]);
    placed.wrapX = round % 3 == 1;
    placed.wrapY = round % 4 == 2;
    TLcfMapLayer written = placed;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) placed.PlaceTile(x, y, placed.Tiles()[static_cast<size_t>(y * w + x)], partners);
    for (int i = 0; i < w * h * 2; ++i) {
      const int32_t x = Random(w), y = Random(h);
      const uint16_t t = palette[Random(13)];
      placed.PlaceTile(x, y, t, partners);
      written.SetTile(x, y, t);
    }
    written.JoinAll(partners);
    ASSERT_EQ(placed.Tiles(), written.Tiles()) << "round " << round;
  }
}

}  // namespace
}  // namespace qav
