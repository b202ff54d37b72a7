// Tile numbers of the package's chipsets, shared by the chipset painter and the demo game's maps.
#pragma once

namespace qav::demo {

// Lower-layer tile ids are 5000 + n, upper-layer ids 10000 + n; autotiles by kind.
inline constexpr int kLower = 5000;
inline constexpr int kUpper = 10000;
inline constexpr int TerrainId(int kind, int variant = 0) { return 4000 + kind * 50 + variant; }
inline constexpr int WaterId(int kind, int variant = 0) { return kind * 1000 + variant; }
inline constexpr int AnimatedId(int kind) { return 3000 + kind * 50; }

// "Town" chipset (villages, fields and house interiors).
namespace town {
// Terrain autotile kinds.
enum TerrainKind { kGrass, kPath, kSand, kMeadow, kCobble, kWoodFloor, kCarpet, kFarm, kRock, kStoneFloor, kForest, kBrick };
// Water kinds: sea with sandy shore, pond with grassy bank, deep sea.
enum WaterKind { kSea, kPond, kDeep };
// Animated tiles.
enum AnimatedKind { kWaterfall, kFlowerBed, kFountain };
// Plain lower tiles (add kLower).
enum Lower {
  kGrassTile, kFlowers, kDirt, kCobbleTile, kFloorWood, kFloorStone,
  kWall, kWallWindow, kWallDoor, kLogWall, kLogWindow, kStoneWall,
  kRoofRedTL, kRoofRedT, kRoofRedTR, kRoofRedBL, kRoofRedB, kRoofRedBR,
  kRoofBlueTL, kRoofBlueT, kRoofBlueTR, kRoofBlueBL, kRoofBlueB, kRoofBlueBR,
  kInnerWallTop, kInnerWall, kInnerWallWindow, kVoid, kStairsUp, kStairsDown,
  kCounter, kCounterTop, kBridgeH, kBridgeV, kCliff, kCliffTop,
  kStoneWindow, kWallShopSign, kWallInnSign, kDoorway, kWell, kCrops,
  kLowerCount
};
// Upper tiles (add kUpper); 0 is the empty tile.
enum Upper {
  kNone, kTreeTop, kTreeTrunk, kBush, kBoulder, kFenceH, kFenceV, kFencePost,
  kSign, kBarrel, kCrate, kPot, kBedTop, kBedBottom, kTable, kChair,
  kShelfTop, kShelfBottom, kLampTop, kLampPost, kStump, kFlowerPot, kHay, kGrave,
  kPineTop, kPineTrunk, kPlant, kRug, kFireplace, kClock, kStool, kBanner,
  kUpperCount
};
}  // namespace town

// "Dungeon" chipset (caves and ruins).
namespace dungeon {
enum TerrainKind { kCaveFloor, kDarkFloor, kRubble, kMoss, kBrickFloor, kDirtFloor, kCarpet, kSandFloor, kRockWall, kTiles, kPit, kGrass };
enum WaterKind { kLava, kLavaCrust, kAbyss };
enum AnimatedKind { kTorchWall, kCrystal, kLavaFall };
enum Lower {
  kFloor, kFloorCracked, kWallFace, kWallFaceLow, kWallTop, kVoid, kStairsUp, kStairsDown,
  kBrickWall, kBrickWallBars, kDoorway, kBridgeH, kBridgeV, kPillarBase, kAltar, kSwitchFloor,
  kLowerCount
};
enum Upper {
  kNone, kStalagmite, kRocks, kBones, kPillarTop, kPillarMid, kTorch, kCrateD, kUrn, kStatueTop, kStatueBottom,
  kWeb, kSkull, kChains, kMushrooms, kCrystalBig,
  kUpperCount
};
}  // namespace dungeon

}  // namespace qav::demo
