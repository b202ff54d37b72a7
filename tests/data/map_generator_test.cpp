// Random maps: layouts, anchors that stay reachable, walls, objects and autotile joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/core/PlayLog.h"
#include "player/core/Random.h"
#include "player/data/AutotileEdges.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/MapGenerator.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

// Generator tiles: each role has its own chip, so a cell's chip tells its role.
constexpr uint16_t kSolid = 4400;  // terrain kind 8 (chip 14)
constexpr uint16_t kWall = 5002, kUpperWall = 5003;
constexpr uint16_t kFloor = 4000;  // terrain kind 0 (chip 6)
constexpr uint16_t kDeco1 = 5004;
constexpr uint16_t kDeco2 = 4050;  // terrain kind 1 (chip 7), drawn to blend into the floor

TBlendPartners Partners() {
  TBlendPartners p = NoBlendPartners();
  // The index is the neighbour's chip and the value is the chip that ignores it: a floor cell (6)
  // draws no edge towards chip 7.
  p[7] = 6;
  return p;
}

// Clear puts every setting back first, so tests that reuse one map start each round without old
// events. Anything a test wants different, such as tallWalls or roomWidth, must be set after this
// call.
void SetUpMap(TLcfMap& map, int32_t w, int32_t h, int32_t mode) {
  map.Clear();
  // The start positions in these tests name map 6, so a vehicle with that map number counts as
  // standing on this map.
  map.SetID(6);
  map.Resize(w, h);
  map.generate = true;
  map.generatorMode = mode;
  // Entries 0 to 5 are the lower layer's roles in the order of the constants above. The other
  // twelve are three objects of four upper tiles each, starting at 10001, 10011 and 10021.
  const uint16_t tiles[18] = {kSolid, kWall,  kUpperWall, kFloor, kDeco1, kDeco2, 10001, 10002, 10003,
                              10004,  10011, 10012,      10013,  10014, 10021, 10022, 10023, 10024};
  std::copy(std::begin(tiles), std::end(tiles), map.generatorTiles.begin());
}

void AddEvent(TLcfMap& map, int32_t x, int32_t y) {
  // The next ID is the count plus one, which stays unique as long as events are only added and no
  // other IDs are used.
  auto& e = map.events.GetOrCreate(static_cast<int32_t>(map.events.Count()) + 1);
  e.x = x;
  e.y = y;
}

// Compares chips and not tile IDs, because joining autotiles changes the ID within a chip: floor
// 4000 may end up as 4003 and is still floor.
bool IsFloor(int32_t tile) {
  const int32_t chip = ChipOfTile(tile);
  return chip == ChipOfTile(kFloor) || chip == ChipOfTile(kDeco1) || chip == ChipOfTile(kDeco2);
}

char LowerChar(int32_t tile) {
  switch (ChipOfTile(tile)) {
    // As case labels these must be compile-time constants that differ, so giving two roles the
    // same chip stops the build.
    case ChipOfTile(kSolid): return '#';
    case ChipOfTile(kWall): return '=';
    case ChipOfTile(kUpperWall): return '^';
    case ChipOfTile(kFloor): return '.';
    case ChipOfTile(kDeco1): return ',';
    case ChipOfTile(kDeco2): return ';';
    default: return '?';
  }
}

std::string Picture(const TLcfMap& map) {
  std::string out;
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const int32_t up = map.upper.Tile(x, y);
      // An upper tile hides the lower one unless it is the blank tile 10000. The three objects
      // come out as a-d, k-n and u-x: 10011 is 10 past 10001, so it gives 'k'.
      out += up != 10000 ? static_cast<char>('a' + (up - 10001) % 26) : LowerChar(map.lower.Tile(x, y));
    }
    out += '\n';
  }
  return out;
}

// Cells reachable from `from` over floor, stepping up, down, left and right.
std::vector<bool> Reachable(const TLcfMapLayer& lower, TGeneratorPlace from) {
  const int32_t w = lower.Width(), h = lower.Height();
  std::vector<bool> seen(static_cast<size_t>(w * h), false);
  std::vector<TGeneratorPlace> todo{from};
  // The start is marked without a look at its tile, so it must lie inside the map, and a caller
  // that cares whether it is floor has to check that itself.
  seen[static_cast<size_t>(from.y * w + from.x)] = true;
  while (!todo.empty()) {
    const TGeneratorPlace c = todo.back();
    todo.pop_back();
    const TGeneratorPlace next[4] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
    for (const TGeneratorPlace& n : next) {
      // The bounds are tested first, so the index below stays valid and a path never crosses the
      // map's edge, even on a layer that wraps.
      if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || !IsFloor(lower.Tile(n.x, n.y))) continue;
      if (seen[static_cast<size_t>(n.y * w + n.x)]) continue;
      // Marked when queued and not when taken out, so a cell enters the list at most once and the
      // walk ends.
      seen[static_cast<size_t>(n.y * w + n.x)] = true;
      todo.push_back(n);
    }
  }
  return seen;
}

// --- golden maps ---

struct GoldenCase {
  int32_t mode;
  // Must match Picture character for character: 14 rows of 24 cells, each closed by a line break.
  const char* picture;
};

class GeneratorGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GeneratorGolden, AFixedSeedGivesTheSameMap) {
  TLcfMap map;
  SetUpMap(map, 24, 14, GetParam().mode);
  AddEvent(map, 3, 2);
  AddEvent(map, 20, 10);
  TLcfMapTree tree;
  // Seeded right before generating, so the pictures depend on the number and order of the
  // generator's random draws. An added, dropped or moved draw can change them even when the layout
  // rules stay the same.
  SeedRandom(2024);
  ASSERT_TRUE(GenerateMap(map, tree, TGeneratorPlace{5, 8}, Partners()));
  EXPECT_EQ(Picture(map), GetParam().picture);
}

// '#' solid rock, '=' wall, '^' upper wall, '.' floor, ',' ';' decorations, letters the
// corners of 2 x 2 objects.
INSTANTIATE_TEST_SUITE_P(Layouts, GeneratorGolden, ::testing::Values(
    GoldenCase{0,
    "##===#######^^^#########\n"
    "##.,,#######===#########\n"
    "##...^^#####...#########\n"
    "##...==^^^^^...^^^^^####\n"
    "###....=====...=====####\n"
    "###.....,....,.,,..,####\n"
    "###..,........,.....^###\n"
    "###............,....=^##\n"
    "###..,.......,.,....,=##\n"
    "###;..,######,;.......##\n"
    "###,...^^^^^^.....,.,;##\n"
    "###,...======....,.,..##\n"
    "###.,,...,..;......#####\n"
    "########################\n"},
    GoldenCase{1,
    "#======###=======#######\n"
    "#..,,..^^#.......^######\n"
    "#......==#.......=######\n"
    "#..,....,^.,,..,..######\n"
    "#,..,....=....,...^^^###\n"
    "##,.......,.,....,===###\n"
    "##;..,,;.###..,.....,###\n"
    "##.,;,..####,.,...,,.^^#\n"
    "##..,..;^^^^......,.;==#\n"
    "##....,,====;...;......#\n"
    "##....,..,..,,...,.;...#\n"
    "###,...............,.,.#\n"
    "###...,.,,......,;.,.,.#\n"
    "########################\n"},
    GoldenCase{2,
    "#=================###=##\n"
    "#,....,.,,..,..,..###,##\n"
    "##.....#####...######.##\n"
    "##.,...^^^^^..,^^^^##.##\n"
    "###....=====..,====##.##\n"
    "###,....,;..,,;...,##.##\n"
    "###.........,.,;..,^^.##\n"
    "###.,.,........,..,==.##\n"
    "###..,..;......,.;....##\n"
    "###,,;.#####.#...;....##\n"
    "###....^^^^^.^....,..,##\n"
    "###....=====.=..,,...,##\n"
    "###.;...,.....,.,..#####\n"
    "########################\n"},
    GoldenCase{3,
    "#^===^^^^^^^^^^^^^^^^^^#\n"
    "#=.,.==================#\n"
    "#.,,.........,..,,....;#\n"
    "#...,.,..ab...ab.,...,.#\n"
    "#.,,.,.,.cd,,,cd....,..#\n"
    "#,ab.kl....,.ab...,ab,.#\n"
    "#.cd,mnab..;.cd.,,.cd,.#\n"
    "#...ab.cd..ab.;........#\n"
    "#...cd.....cd,......,..#\n"
    "#.;,uv.,..kl......ab...#\n"
    "#,;;wx,...mn.,....cd...#\n"
    "#..,..........,........#\n"
    "#....;,..,....,..,,....#\n"
    "########################\n"}));

// --- reachability ---

class GeneratorModes : public ::testing::TestWithParam<int32_t> {};

// Runs a thousand seeds per layout over random sizes and settings, then floods from the arrival
// tile and requires each placed anchor to be reached.
TEST_P(GeneratorModes, EveryAnchorEndsOnFloorReachableFromTheArrivalTile) {
  TLcfMapTree tree;
  TLcfMap map;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    SeedRandom(seed);
    // Widths run from 12 to 41 and heights from 10 to 34, drawn from the seeded generator so that
    // a seed number alone reproduces a failing map.
    const int32_t w = 12 + Random(30), h = 10 + Random(25);
    SetUpMap(map, w, h, GetParam());
    map.generatorWide = Random(2);
    map.tallWalls = Random(2) == 1;
    map.clearOuterRing = Random(2) == 1;
    // Room sizes include 0, so the smallest setting is covered too.
    map.roomWidth = Random(7);
    map.roomHeight = Random(5);
    // Events may fall on the map's outermost cells; the generator may move such anchors, so the
    // checks below use the places it returns.
    for (int i = Random(4); i > 0; --i) AddEvent(map, Random(w), Random(h));
    // About half the time the vehicle belongs to map 0 and not to this map 6, so both cases occur.
    tree.startPositions.positions[1] = {Random(2) ? 6 : 0, 1 + Random(w - 2), 1 + Random(h - 2)};
    const TGeneratorPlace party{1 + Random(w - 2), 1 + Random(h - 2)};
    TGeneratorAnchors anchors = GeneratorAnchors(map, tree);
    anchors.party = party;
    // Calls the layer directly and not GenerateMap, because it returns the anchors where they were
    // finally placed.
    const std::vector<TGeneratorPlace> placed = map.lower.GenerateLayer(GeneratorSettings(map, false), anchors, Partners());
    ASSERT_FALSE(placed.empty());
    const std::vector<bool> reach = Reachable(map.lower, party);
    for (const TGeneratorPlace& a : placed) {
      ASSERT_TRUE(IsFloor(map.lower.Tile(a.x, a.y))) << "seed " << seed << " anchor " << a.x << "," << a.y;
      ASSERT_TRUE(reach[static_cast<size_t>(a.y * w + a.x)]) << "seed " << seed << " anchor " << a.x << "," << a.y;
    }
    // The party was drawn at least one cell from every edge, so it must be kept exactly where it
    // was and not shifted.
    ASSERT_NE(std::find(placed.begin(), placed.end(), party), placed.end()) << "the arrival tile is an anchor";
  }
}

// Every autotile cell shows exactly the edges its neighbours call for: a side where the
// neighbour is of another kind, and a corner where the diagonal neighbour or a side
// beside it is. Variant masks as the chipset drawing defines them.
TEST_P(GeneratorModes, AutotileEdgesMatchTheirNeighbours) {
  static constexpr uint8_t kMasks[47] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,
                                         12,  13,  14,  15,  25,  27,  29,  31,  35,  39,  43,  47,
                                         70,  78,  71,  79,  140, 141, 142, 143, 95,  175, 59,  63,
                                         103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255};
  const TBlendPartners partners = Partners();
  // Tells whether a cell of chip p shows an edge towards a neighbour of chip q. A q of -1 never
  // makes an edge. The partner looked up is the neighbour's, so the rule works one way: p = 6
  // beside q = 7 gives none, since 7 has 6 as its partner.
  auto differs = [&](int32_t p, int32_t q) {
    const int32_t partner = q >= 0 && q < 18 ? partners[static_cast<size_t>(q)] : -1;
    return q != -1 && q != p && partner != p && (p >= 6 || q >= 6);
  };
  TLcfMapTree tree;
  TLcfMap map;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    SeedRandom(seed);
    SetUpMap(map, 30, 20, GetParam());
    map.tallWalls = seed % 2 == 0;
    // On every third seed the left and right columns are neighbours, so the reads at x - 1 and x +
    // 1 below wrap round and the joins must match across the seam. Set after SetUpMap, which
    // clears the map.
    map.lower.wrapX = seed % 3 == 0;
    ASSERT_TRUE(GenerateMap(map, tree, TGeneratorPlace{10, 10}, partners));
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 30; ++x) {
        const int32_t tile = map.lower.Tile(x, y);
        const int32_t p = ChipOfTile(tile);
        // Only chips 6 to 17 are checked here; the plain wall and decoration tiles from 5000 up
        // have no edge variants to compare.
        if (p < 6 || p >= 18) continue;
        auto edge = [&](int dx, int dy) { return differs(p, ChipOfTile(map.lower.Tile(x + dx, y + dy))); };
        const bool w = edge(-1, 0), n = edge(0, -1), e = edge(1, 0), s = edge(0, 1);
        const bool nw = w || n || edge(-1, -1), ne = n || e || edge(1, -1);
        const bool se = e || s || edge(1, 1), sw = s || w || edge(-1, 1);
        // Each of these chips starts at a multiple of 50, so the remainder is the variant: 4403 is
        // variant 3 of chip 14.
        const uint8_t mask = kMasks[tile % 50];
        // Corners take the low four bits and sides the high four. A lone edge to the west also
        // sets both western corners, which gives 1 + 8 + 16 = 25.
        const uint8_t want = static_cast<uint8_t>(nw | ne << 1 | se << 2 | sw << 3 | w << 4 | n << 5 | e << 6 | s << 7);
        ASSERT_EQ(mask, want) << "seed " << seed << " cell " << x << "," << y;
      }
  }
}

// Runs both tests of this fixture on each of the four layouts that have a golden picture.
INSTANTIATE_TEST_SUITE_P(Layouts, GeneratorModes, ::testing::Values(0, 1, 2, 3));

// --- layers and settings ---

TEST(MapGenerator, OnlyTheOpenLayoutPutsObjectsOnTheUpperLayer) {
  TLcfMapTree tree;
  TLcfMap map;
  // 5 is outside the four layouts, so an unknown mode must leave the upper layer blank as well.
  for (int32_t mode : {0, 1, 2, 5}) {
    SetUpMap(map, 30, 20, mode);
    SeedRandom(3);
    GenerateMap(map, tree, TGeneratorPlace{4, 4}, Partners());
    EXPECT_TRUE(std::all_of(map.upper.Tiles().begin(), map.upper.Tiles().end(), [](uint16_t t) { return t == 10000; }))
        << "mode " << mode;
  }
}

TEST(MapGenerator, WithoutTheOtherObjectsOnlyTheFirstAppearsAndNeverOnAnEvent) {
  TLcfMapTree tree;
  TLcfMap map;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SetUpMap(map, 30, 20, kLayoutOpen);
    // With these two off, tiles 10011-10014 and 10021-10024 must not appear, which the range check
    // below relies on.
    map.object2 = map.object3 = false;
    // Places events at x = 2, 4, ... 24 and y = 3 to 12, all inside the 30 x 20 map and no two on
    // one cell.
    for (int i = 0; i < 12; ++i) AddEvent(map, 2 + i * 2, 3 + i % 10);
    SeedRandom(seed);
    // No arrival tile is given, so the generator also has to work without a party anchor.
    GenerateMap(map, tree, std::nullopt, Partners());
    int firsts = 0;
    for (uint16_t t : map.upper.Tiles()) {
      EXPECT_TRUE(t == 10000 || (t >= 10001 && t <= 10004)) << t;
      firsts += t == 10001;
    }
    // Without this the test would also pass on a map where no object was placed at all.
    EXPECT_GT(firsts, 0);
    // Only the object's first tile, 10001, is kept off events here; the check says nothing about
    // its other three tiles.
    for (size_t i = 0; i < map.events.Count(); ++i)
      EXPECT_NE(map.upper.Tile(map.events.ItemAt(i)->x, map.events.ItemAt(i)->y), 10001);
  }
}

TEST(MapGenerator, TheOpenLayoutFloorsEverythingBelowTheFirstRowAndWallsItsTop) {
  TLcfMapTree tree;
  TLcfMap map;
  SetUpMap(map, 20, 15, kLayoutOpen);
  // Switched off so that the top wall is a single row and the floor can run up to the right and
  // bottom edges.
  map.clearOuterRing = map.tallWalls = false;
  SeedRandom(5);
  GenerateMap(map, tree, TGeneratorPlace{3, 3}, Partners());
  for (int32_t y = 1; y < 15; ++y)
    for (int32_t x = 1; x < 20; ++x) ASSERT_TRUE(IsFloor(map.lower.Tile(x, y))) << x << "," << y;
  // Compares the exact ID and not the chip, since a plain wall tile is not changed by joining.
  for (int32_t x = 1; x < 20; ++x) EXPECT_EQ(map.lower.Tile(x, 0), kWall) << x;
}

TEST(MapGenerator, AnUnknownLayoutCarvesOnlyTheBlocksAroundTheAnchors) {
  TLcfMapTree tree;
  TLcfMap map;
  SetUpMap(map, 20, 15, 4);
  map.clearOuterRing = false;
  SeedRandom(8);
  TGeneratorAnchors anchors;
  anchors.party = TGeneratorPlace{0, 7};
  // The anchor at x = 0 sits on the edge and may be moved, so the expected blocks are built from
  // the returned places.
  const auto placed = map.lower.GenerateLayer(GeneratorSettings(map, false), anchors, Partners());
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      // True within one cell of an anchor, diagonals included. An anchor at {1, 7} accounts for x
      // 0 to 2 and y 6 to 8. The comparison below works both ways: no floor elsewhere and no gap
      // inside a block.
      const bool near = std::any_of(placed.begin(), placed.end(), [&](const TGeneratorPlace& a) {
        return std::abs(a.x - x) <= 1 && std::abs(a.y - y) <= 1;
      });
      EXPECT_EQ(IsFloor(map.lower.Tile(x, y)), near) << x << "," << y;
    }
}

TEST(MapGenerator, AnchorsOutsideTheMapAreDrawnIntoIt) {
  TLcfMapTree tree;
  // On a 20 x 15 map the inner cells are x 1 to 18 and y 1 to 13, so 400 is pulled back to 18 and
  // -20 up to 1. That is the {18, 1} looked for at the end.
  tree.startPositions.positions[3] = {6, 400, -20};  // the airship, far off this map
  TLcfMap map;
  SetUpMap(map, 20, 15, kLayoutCorridors);
  AddEvent(map, -5, 7);
  AddEvent(map, 30, 30);
  SeedRandom(9);
  TGeneratorAnchors anchors = GeneratorAnchors(map, tree);
  anchors.party = TGeneratorPlace{-1, -1};
  const auto placed = map.lower.GenerateLayer(GeneratorSettings(map, false), anchors, Partners());
  for (const TGeneratorPlace& a : placed) {
    ASSERT_TRUE(a.x >= 1 && a.x <= 18 && a.y >= 1 && a.y <= 13) << a.x << "," << a.y;
    EXPECT_TRUE(IsFloor(map.lower.Tile(a.x, a.y)));
  }
  EXPECT_NE(std::find(placed.begin(), placed.end(), TGeneratorPlace{18, 1}), placed.end()) << "the airship";
}

TEST(MapGenerator, AMapTooSmallForRandomAnchorsStaysAsStoredWithANote) {
  test::TempFolder folder;
  ASSERT_TRUE(OpenPlayLog(folder.File("play.log")));
  TLcfMapTree tree;
  TLcfMap map;
  for (auto [w, h] : {std::pair{2, 10}, std::pair{10, 3}}) {
    SetUpMap(map, w, h, kLayoutRooms);
    // 5077 is none of the generator's tiles, so a single cell written before the refusal would
    // show.
    std::fill(map.lower.Tiles().begin(), map.lower.Tiles().end(), uint16_t{5077});
    EXPECT_FALSE(GenerateMap(map, tree, TGeneratorPlace{1, 1}, Partners()));
    EXPECT_TRUE(std::all_of(map.lower.Tiles().begin(), map.lower.Tiles().end(), [](uint16_t t) { return t == 5077; }));
  }
  // Closed before reading, so that the notes are in the file and it is no longer held open when
  // the folder goes away.
  ClosePlayLog();
  std::ifstream in(folder.File("play.log"));
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("\"event\":\"note\""), std::string::npos) << log;
  // Height 3 belongs to the second size, so this shows that the note carries the size of the map
  // that was refused.
  EXPECT_NE(log.find("\"height\":3"), std::string::npos) << log;
}

// A floor of tile 0 carves nothing, so nothing stops a maze line but the map's edge and
// the bound on its steps: a line scripted to circle for ever ends all the same.
TEST(MapGenerator, MazeLinesEndWhenTheFloorIsTileZero) {
  TLcfMapTree tree;
  TLcfMap map;
  SetUpMap(map, 20, 15, kLayoutMaze);
  map.generatorTiles.fill(0);
  // Right, up, left, down, ...: a square the line walks round and round.
  int turn = 0;
  // Draws out of 8 choose the line's direction and follow the square; every other draw gives 0.
  // The counter is declared before the script because the script refers to it on each draw.
  ScopedRandomScript script([&](int32_t n) { return n == 8 ? std::array{1, 0, 3, 2}[turn++ % 4] : 0; });
  // Reaching this result is the point: without a bound on the steps the call would not return.
  EXPECT_TRUE(GenerateMap(map, tree, TGeneratorPlace{5, 5}, Partners()));
}

// Tile IDs are unsigned 16-bit: one above 32767 is still the floor the decorations are
// scattered over.
TEST(MapGenerator, FloorTilesAboveTheSigned16BitRangeStillGetDecorations) {
  TLcfMapTree tree;
  TLcfMap map;
  SetUpMap(map, 30, 20, kLayoutOpen);
  // Entry 3 is the floor and entry 4 the first decoration. Read as a signed 16-bit number, 40000
  // would be -25536 and no longer match the floor being looked for.
  map.generatorTiles[3] = 40000;
  map.generatorTiles[4] = 40001;
  SeedRandom(4);
  GenerateMap(map, tree, TGeneratorPlace{4, 4}, Partners());
  const auto& t = map.lower.Tiles();
  // The map has 600 cells, so both limits are loose: they ask for plenty of floor and some
  // decoration without fixing the exact scatter.
  EXPECT_GT(std::count(t.begin(), t.end(), 40000), 100);
  EXPECT_GT(std::count(t.begin(), t.end(), 40001), 10);
}

// Room passages are painted with 30000 + their number; the 2768th would be 32767 in 16
// bits, the unpainted mark. Here it is the only passage between two groups of anchors
// (2767 events on one cell, the rest with the party and the vehicles on another), with
// the anchors kept in order and the random one placed at the top left.
TEST(MapGenerator, RoomPassagesStayPaintedWithThousandsOfAnchors) {
  TLcfMapTree tree;
  TLcfMap map;
  SetUpMap(map, 50, 40, kLayoutRooms);
  // Small rooms keep the two groups of anchors apart, so that only the passage can join them.
  map.roomWidth = map.roomHeight = 2;
  map.clearOuterRing = false;
  // 2767 events go to {5, 5} and the remaining 133 to {40, 30}.
  for (int i = 0; i < 2900; ++i) AddEvent(map, i < 2767 ? 5 : 40, i < 2767 ? 5 : 30);
  for (size_t t = 1; t <= 3; ++t) tree.startPositions.positions[t] = {6, 40, 30};
  TGeneratorAnchors anchors = GeneratorAnchors(map, tree);
  anchors.party = TGeneratorPlace{40, 30};
  // The 2900 events plus the party, three vehicles and one random anchor.
  const int32_t n = 2900 + 5;
  // The shuffle swaps each entry with the last: the order stays, the last comes first.
  ScopedRandomScript script([&](int32_t range) { return range == n ? n - 1 : 0; });
  const auto placed = map.lower.GenerateLayer(GeneratorSettings(map, false), anchors, Partners());
  // Must hold before the entries below are read, or the indexes could run past the end.
  ASSERT_EQ(placed.size(), static_cast<size_t>(n));
  // Entry 0 is the random anchor and entries 1 to 2767 are the events at {5, 5}, so the step to
  // entry 2768 is the one that crosses over. Its number is 30000 + 2767 = 32767.
  ASSERT_EQ(placed[2767], (TGeneratorPlace{5, 5}));  // passage 2767 leaves here
  ASSERT_EQ(placed[2768], (TGeneratorPlace{40, 30}));
  const std::vector<bool> reach = Reachable(map.lower, {40, 30});
  // Index 255 is cell {5, 5} on a map 50 wide. It is reached from {40, 30} only if the crossing
  // passage was really carved.
  EXPECT_TRUE(reach[5 * 50 + 5]);
}

}  // namespace
}  // namespace qav
