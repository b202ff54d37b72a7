// The map tree file and map unit files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "tests/data/Fixtures.h"
#include "tests/data/TempFolder.h"

namespace qav {
namespace {

using test::Bytes;
using test::Cat;

// Sets only the parent and the type. The other settings keep their defaults, which decide nothing,
// so a test names just the ones it wants a node to decide. A second call with the same ID changes
// the existing node.
TLcfMapTreeItem& Node(TLcfMapTree& t, int32_t id, int32_t parent, uint8_t type) {
  auto& n = t.GetOrCreate(id);
  n.parentId = parent;
  n.nodeType = type;
  return n;
}

// The chain is 4, 3, 2, 1. Node 4 decides nothing itself, so music comes from node 2 and teleport
// from node 3.
TEST(MapTree, SettingsAreHandedDownFromTheNearestDecidingAncestor) {
  TLcfMapTree t;
  Node(t, 1, 0, kNodeRoot);
  auto& grand = Node(t, 2, 1, kNodeMap);
  grand.musicMode = 2;
  grand.music.fileName = "Field";
  Node(t, 3, 2, kNodeMap).teleport = 2;
  Node(t, 4, 3, kNodeMap);
  EXPECT_EQ(t.DecidingNode(4, &TLcfMapTreeItem::musicMode)->music.fileName, "Field");
  // A setting of 2 forbids and 1 allows, as the escape check below shows.
  EXPECT_EQ(t.Permission(4, &TLcfMapTreeItem::teleport), std::optional<bool>(false));
  EXPECT_EQ(t.Permission(4, &TLcfMapTreeItem::save), std::nullopt) << "nothing decides: the setting stays";
  t.GetOrCreate(2).escape = 1;
  EXPECT_EQ(t.Permission(4, &TLcfMapTreeItem::escape), std::optional<bool>(true));
  // A parent loop ends the walk instead of hanging it.
  Node(t, 6, 7, kNodeMap);
  Node(t, 7, 6, kNodeMap);
  EXPECT_EQ(t.DecidingNode(6, &TLcfMapTreeItem::musicMode), nullptr);
  // An ID that is not in the tree gives null as well, so callers must test the result before using
  // it.
  EXPECT_EQ(t.DecidingNode(99, &TLcfMapTreeItem::musicMode), nullptr);
}

TEST(MapTree, AreasAddTheirEncountersInsideTheirRectangle) {
  TLcfMapTree t;
  Node(t, 4, 0, kNodeMap).encounters.GetOrCreate(1).troopId = 3;
  auto& area = Node(t, 5, 4, kNodeArea);
  // Left and top are inside, right and bottom are not: the area covers x 2 to 4 and y 3 to 5. So
  // {4, 5} meets troop 9, while {5, 3} and {2, 6} do not.
  area.area = {2, 3, 5, 6};
  area.encounters.GetOrCreate(1).troopId = 9;
  struct Case {
    int32_t x, y;
    std::vector<int32_t> troops;
  };
  const Case cases[] = {{2, 3, {3, 9}}, {4, 5, {3, 9}}, {5, 3, {3}}, {2, 6, {3}}, {1, 4, {3}}};
  for (const auto& c : cases) EXPECT_EQ(t.EncounterCandidates(4, c.x, c.y), c.troops) << c.x << "," << c.y;
  // An area is no map of its own, so it leads to its parent map 4; a map leads to itself.
  EXPECT_EQ(t.TeleportMap(5), 4);
  EXPECT_EQ(t.TeleportMap(4), 4);
}

TEST(MapTree, FileRoundTripsAndChecksItsTreeOrder) {
  TLcfMapTree t;
  Node(t, 1, 0, kNodeRoot).name = "Root";
  // Creates two encounters without setting a troop, which the default check after loading needs.
  Node(t, 2, 1, kNodeMap).encounters.Resize(2);
  t.treeOrder = {1, 2};
  t.selectedMap = 2;
  t.startPositions.positions[TLcfMapStartPosition::kParty] = {2, 5, 6};
  Bytes file = t.SaveToBytes();
  TLcfMapTree back;
  back.LoadFromBytes(file);
  EXPECT_EQ(back.Count(), 2u);
  EXPECT_EQ(back.ById(2).encounters.ItemAt(1)->troopId, 1) << "an encounter without code 1 is troop 1";
  EXPECT_EQ(back.startPositions.MapId(0), 2);
  EXPECT_EQ(back.startPositions.Y(0), 6);
  EXPECT_EQ(back.startPositions.X(4), 0);
  EXPECT_EQ(back.SaveToBytes(), file);

  // No node 3 exists. Saving does not check the order, so the error has to come from the load.
  t.treeOrder = {1, 3};
  try {
    back.LoadFromBytes(t.SaveToBytes());
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "指定的地圖為無效。");
  }
  Bytes bad = file;
  // Changes a byte of the signature at the start of the file, so the load must fail before it gets
  // to any node.
  bad[1] = 'X';
  EXPECT_THROW(back.LoadFromBytes(bad), EReadError);
}

// Adds only the signature; the caller's chunks must include the closing 0x00.
Bytes MapFile(const Bytes& chunks) { return Cat({test::Text("LcfMapUnit"), chunks}); }

TEST(Map, SignatureOnlyIsTheDefaultMap) {
  TLcfMap m;
  m.LoadFromBytes(MapFile({0x00}));
  EXPECT_EQ(m.chipsetId, 1);
  EXPECT_EQ(m.lower.Width(), 20);
  EXPECT_EQ(m.upper.Height(), 15);
  EXPECT_EQ(m.lower.Tiles(), std::vector<uint16_t>(300, 0));
  EXPECT_EQ(m.upper.Tiles(), std::vector<uint16_t>(300, 10000));
  EXPECT_EQ(m.roomHeight, 2);
  EXPECT_TRUE(m.tallWalls);
}

TEST(Map, LayersFollowTheFinalSizeWhateverTheChunks) {
  struct Case {
    const char* what;
    Bytes chunks;
    int32_t w, h;
    uint16_t firstLower;
  };
  // Width 30 and height 20 need 600 words, or 1200 bytes. The length 0x89 0x2F is 9 * 128 + 47 =
  // 1199, one byte short, so the layer is dropped whole and its 0x05 bytes never show.
  Bytes wrongLength = {2, 0x01, 30, 3, 0x01, 20, 71, 0x89, 0x2F};  // 1199 bytes follow
  wrongLength.resize(wrongLength.size() + 1199, 0x05);
  wrongLength.push_back(0x00);
  // A layer counts only if its length fits the size known when it is read. Eight bytes would fit
  // the final 2 x 2, but they come before the size and are dropped.
  const Case cases[] = {
      {"layer of 1199 bytes for 30 x 20", wrongLength, 30, 20, 0},
      {"layer chunk before the size", {71, 0x08, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0x01, 2, 3, 0x01, 2, 0x00}, 2, 2, 0},
      {"layer chunk after the size", {2, 0x01, 2, 3, 0x01, 1, 71, 0x04, 7, 0, 8, 0, 0x00}, 2, 1, 7},
      {"no layer chunks", {2, 0x01, 30, 0x00}, 30, 15, 0},
  };
  for (const auto& c : cases) {
    TLcfMap m;
    m.LoadFromBytes(MapFile(c.chunks));
    EXPECT_EQ(m.lower.Width(), c.w) << c.what;
    EXPECT_EQ(m.upper.Height(), c.h) << c.what;
    EXPECT_EQ(m.lower.Tiles().size(), static_cast<size_t>(c.w * c.h)) << c.what;
    EXPECT_EQ(m.lower.Tile(0, 0), c.firstLower) << c.what;
    EXPECT_EQ(m.upper.Tile(c.w - 1, c.h - 1), 10000) << c.what;
  }
}

TEST(Map, ImpossibleSizesAreRefused) {
  // Sizes are stored seven bits to a byte, so 0x81 0x80 0x00 is 16384. Each side is positive
  // there, but together they would make 268435456 cells.
  const Bytes cases[] = {
      {2, 0x01, 0x00, 0x00},                          // width 0
      {3, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00},  // height -1
      {2, 0x03, 0x81, 0x80, 0x00, 3, 0x03, 0x81, 0x80, 0x00, 0x00},  // 16384 x 16384
  };
  for (const auto& b : cases) {
    TLcfMap m;
    try {
      m.LoadFromBytes(MapFile(b));
      // Records the failure and goes on, so the remaining cases still run.
      ADD_FAILURE();
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), kInvalidMapSize);
    }
  }
}

TEST(Map, GeneratorTilesDoNotCarryOverToTheNextMap) {
  TLcfMap m;
  Bytes tiles62 = {62, 36};
  tiles62.resize(2 + 36, 0);
  // Low byte first: 0x13B9 is 5049. The chunk's 36 bytes hold 18 such words.
  tiles62[2] = 0xB9, tiles62[3] = 0x13;  // entry 0 = 5049
  m.LoadFromBytes(MapFile(Cat({tiles62, {0x00}})));
  EXPECT_EQ(m.GeneratorTile(0), 5049);
  // Valid entries are 0 to 17; an index past them reads as 0.
  EXPECT_EQ(m.GeneratorTile(18), 0);
  m.LoadFromBytes(MapFile({0x00}));
  EXPECT_EQ(m.GeneratorTile(0), 0);
}

TEST(Map, SavedMapLoadsBackToTheSameBytes) {
  TLcfMap m;
  m.Resize(3, 2);
  m.lower.SetTile(2, 1, 5001);
  m.lower.SetTile(3, 1, 5002);  // outside: nothing
  m.roomHeight = 2;
  m.generatorTiles[17] = 10001;
  auto& ev = m.events.GetOrCreate(4);
  // A new event already holds page 1, while page 2 has to be created. Its empty charset name must
  // be left out of the list below.
  ev.pages.ById(1).charsetName = "Hero";
  ev.pages.GetOrCreate(2).charsetName = "";
  Bytes file = m.SaveToBytes();
  TLcfMap back;
  back.LoadFromBytes(file);
  EXPECT_EQ(back.lower.Tile(2, 1), 5001);
  EXPECT_EQ(back.CharsetNames(), std::vector<std::string>{"Hero"});
  EXPECT_EQ(back.SaveToBytes(), file);
}

TEST(Map, LoadMapFindsTheFileAppliesLoopingAndChecksTheChipset) {
  EXPECT_EQ(MapFileName(7), "Map0007.lmu");
  EXPECT_EQ(MapFileName(10000), "Map10000.lmu");
  test::TempFolder dir;
  TLcfMap src;
  src.Resize(4, 3);
  src.looping = kLoopHorizontal;
  src.lower.SetTile(3, 0, 5100);
  dir.Write("Map0007.lmu", src.SaveToBytes());

  TLcfDataBase db;
  TLcfMap m;
  // The map keeps a pointer to the database's chipsets, so the database is declared first and
  // outlives the map.
  m.chipsets = &db.chipsets;
  int prepared = 0;
  m.prepare = [&](TLcfMap&) { ++prepared; };
  m.LoadMap(dir.Path(), 7);
  EXPECT_EQ(m.ID, 7);
  EXPECT_EQ(prepared, 1);
  // Column -1 wraps to column 3, where 5100 was set. Looping is horizontal only, so row -1 is
  // still outside and reads -1.
  EXPECT_EQ(m.lower.Tile(-1, 0), 5100);
  EXPECT_EQ(m.lower.Tile(0, -1), -1);
  EXPECT_EQ(m.upper.Tile(4, 0), 10000);

  src.looping = 0;
  // The database has no chipset 5, so this load must be refused.
  src.chipsetId = 5;
  dir.Write("Map0007.lmu", src.SaveToBytes());
  try {
    m.LoadMap(dir.Path(), 7);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "指定的地圖元件為無效。");
  }
  // The looping of the refused file has already taken effect: the chipset is checked after the map
  // is read, so a failed load does not bring the previous map back.
  EXPECT_EQ(m.lower.Tile(-1, 0), -1);
  EXPECT_THROW(m.LoadMap(dir.Path(), 8), Error);

  // Back to a chipset that exists, since the refused load left 5 in the map.
  m.chipsetId = 1;
  m.SaveToFile(dir.File("Map0009.lmu"));
  TLcfMap saved;
  saved.LoadFromFile(dir.File("Map0009.lmu"));
  // The count was still 0 after the SaveToBytes calls above, so it is SaveToFile that raises it.
  EXPECT_EQ(saved.saveCount, 1) << "saving raises the save count";
}

TEST(Map, DiscardingATemporaryMapDeletesItsFileAndTakesTheId) {
  // Must be the same folder that DiscardTemporaryMap looks in, or the file would stay.
  auto folder = std::filesystem::temp_directory_path() / "QAV_TEMP";
  std::filesystem::create_directories(folder);
  auto file = folder / "Map9876.lmu";
  // The unnamed stream closes at the end of this statement, so the file is not held open when it
  // is deleted.
  std::ofstream(file) << "x";
  TLcfMap m;
  m.DiscardTemporaryMap(9876);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(m.ID, 9876);
  m.DiscardTemporaryMap(9877);  // no file: nothing to delete
  EXPECT_EQ(m.ID, 9877);
}

}  // namespace
}  // namespace qav
