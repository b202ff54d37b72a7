// Maps 4 to 6: the fields with the boat, the Ember Cave with its guardian, and the Deep Hollow
// that is generated anew each visit.
#include <cmath>

#include "demo/game/Ids.h"
#include "demo/game/Maps.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {
namespace {

// A character grid drawn with shapes, for maps too large to type row by row.
struct Grid {
  std::vector<std::string> rows;
  Grid(int w, int h, char fill) : rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), fill)) {}
  void Put(int x, int y, char c) {
    if (y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[0].size()))
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
  }
  void Rect(int x, int y, int w, int h, char c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Put(i, j, c);
  }
  void Blob(int cx, int cy, int rx, int ry, char c) {
    for (int j = -ry; j <= ry; ++j)
      for (int i = -rx; i <= rx; ++i)
        if (std::pow(i / (rx + 0.5), 2) + std::pow(j / (ry + 0.5), 2) <= 1.0) Put(cx + i, cy + j, c);
  }
  // A two-tile-wide road through the points, moving horizontally first.
  void Road(std::initializer_list<std::pair<int, int>> points, char c) {
    auto it = points.begin();
    auto [x, y] = *it;
    for (++it; it != points.end(); ++it) {
      auto [tx, ty] = *it;
      while (x != tx) Put(x, y, c), Put(x, y + 1, c), x += tx > x ? 1 : -1;
      while (y != ty) Put(x, y, c), Put(x + 1, y, c), y += ty > y ? 1 : -1;
    }
    Put(x, y, c);
  }
};

}  // namespace

void BuildField(TLcfMap& map) {
  using namespace town;
  using namespace ids;
  Grid g(40, 30, '.');
  g.Rect(0, 0, 40, 2, 'F');
  g.Rect(0, 28, 40, 2, 'F');
  g.Rect(38, 0, 2, 30, 'F');
  g.Blob(4, 15, 9, 16, 's');   // the beach
  g.Blob(2, 15, 8, 16, '~');   // the western sea
  g.Blob(0, 15, 4, 16, '%');   // deep water beyond
  g.Blob(4, 24, 2, 1, 's');    // a little island with a chest
  g.Blob(32, 8, 6, 5, 'R');    // the rocky hills around the cave
  g.Rect(31, 8, 3, 2, 'R');
  g.Blob(28, 22, 6, 4, 'F');   // woods (an area with its own encounters)
  g.Blob(14, 22, 4, 3, 'm');   // tall grass
  g.Blob(24, 4, 3, 2, 'm');
  g.Road({{20, 0}, {20, 12}, {32, 12}, {32, 10}}, ':');
  g.Put(33, 9, 'X');           // the cave mouth
  g.Put(32, 9, 'R');
  g.Put(32, 10, ':');
  g.Put(33, 10, ':');          // the step up into the cave mouth
  for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{14, 5}, {16, 8}, {25, 15}, {12, 16}, {22, 18}, {35, 18}, {10, 4}})
    g.Put(x, y - 1, 't'), g.Put(x, y, 'T');
  g.Put(17, 14, 'b'), g.Put(24, 7, 'k'), g.Put(29, 15, 'b'), g.Put(18, 20, 'k'), g.Put(22, 3, 'S');
  const std::map<char, Cell> legend = {
      {'.', Terrain(kGrass)},           {'F', Terrain(kForest)},           {'s', Terrain(kSand)},
      {'~', Water(kSea)},               {'%', Water(kDeep)},               {'R', Terrain(kRock)},
      {'m', Terrain(kMeadow)},          {':', Terrain(kPath)},             {'X', Plain(kStairsDown)},
      {'t', Terrain(kGrass, kTreeTop)}, {'T', Terrain(kGrass, kTreeTrunk)}, {'b', Terrain(kGrass, kBush)},
      {'k', Terrain(kGrass, kBoulder)}, {'S', Terrain(kGrass, kSign)},
  };
  MapBuilder b(map, kTownChips, g.rows, legend);
  b.Join();
  map.panorama = false;
  Exit(b, "To the village", 20, 0, kVillage, 15, 18, 0);  // 1
  Exit(b, "Cave mouth", 33, 9, kCave, 15, 18, 0);         // 2
  Chest(b, 4, 24, kIslandChest, kLuckyCharm, 1, "Lucky Charm", true);  // 3
  {  // 4: the sign at the crossroads
    TLcfEventItem& e = b.Event("Sign", 22, 3);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kOnAction);
    p.layer = 1;
    p.commands = Script().Message("North: Ember Vale. East: Ember Cave.\n北：餘燼谷　東：餘燼洞窟").Build();
  }
  {  // 5: a wandering soldier who warns about the woods
    TLcfEventItem& e = b.Event("Scout", 22, 9);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Soldiers", 0, 2, kUpDown);
    p.commands = Script().Message("Wolves roam the southern woods.\n南邊的森林有狼出沒。").Build();
  }
  {  // 6: escaping the collapse ends the timer
    TLcfEventItem& e = b.Event("Safe", 0, 0);
    TLcfEventPageItem& idle = *e.pages.ItemAt(0);
    Spot(idle, kOnAction);
    TLcfEventPageItem& p = MapBuilder::AddPage(e);
    Spot(p, kAutorun);
    When(p, kCollapse);
    p.commands = Script()
                     .TimerStop()
                     .Switch(kCollapse, false)
                     .Shake(0, 0, 0, false)
                     .Message("You escaped the collapsing cave!\n你逃出了崩塌的洞窟！")
                     .Build();
  }
}

void BuildCave(TLcfMap& map) {
  using namespace dungeon;
  using namespace ids;
  Grid g(30, 20, '#');
  g.Blob(15, 16, 5, 3, '.');   // entrance hall
  g.Rect(14, 17, 3, 3, '.');
  g.Blob(7, 11, 5, 4, '.');    // west chamber
  g.Blob(23, 11, 5, 4, '.');   // east chamber
  g.Rect(8, 10, 16, 3, '.');   // the long hall
  g.Rect(6, 9, 19, 1, '~');    // the lava river across the hall's top
  g.Rect(6, 8, 19, 1, '~');
  g.Put(15, 8, '='), g.Put(15, 9, '=');  // the bridge
  g.Blob(15, 4, 6, 3, '.');    // the guardian's hall
  g.Rect(14, 7, 3, 1, '.');
  g.Blob(5, 5, 2, 2, '.');     // the chest alcove
  g.Rect(6, 6, 4, 1, '.');
  g.Put(25, 4, '>');           // stairs down
  g.Rect(22, 4, 3, 1, '.');
  g.Rect(22, 5, 1, 1, '.');
  g.Put(11, 12, 'm'), g.Put(12, 12, 'm'), g.Put(20, 14, 'm');
  g.Put(9, 13, 'r'), g.Put(21, 11, 'r'), g.Put(18, 3, 'c'), g.Put(12, 3, 'c');
  // Wall faces: solid rock directly above open floor shows its face; torches on some of them.
  for (size_t y = 0; y + 1 < g.rows.size(); ++y)
    for (size_t x = 0; x < g.rows[0].size(); ++x)
      if (g.rows[y][x] == '#' && g.rows[y + 1][x] != '#' && g.rows[y + 1][x] != '|' && g.rows[y + 1][x] != '*') g.rows[y][x] = x % 6 == 3 ? '*' : '|';
  const std::map<char, Cell> legend = {
      {'#', Plain(kWallTop)},           {'|', Plain(kWallFace)},         {'*', Animated(kTorchWall)},
      {'.', Terrain(kCaveFloor)},       {'~', Water(kLava)},             {'=', Plain(kBridgeV)},
      {'>', Plain(kStairsDown)},        {'m', Terrain(kMoss)},           {'r', Terrain(kCaveFloor, kRocks)},
      {'c', Animated(kCrystal)},
  };
  MapBuilder b(map, kDungeonChips, g.rows, legend);
  b.Join();
  map.panorama = true;
  map.panoramaName = "Cavern";
  Exit(b, "Cave exit", 15, 19, kField, 32, 10, 2);  // 1
  Exit(b, "Stairs down", 25, 4, kHollow, 3, 3, 2);  // 2
  Chest(b, 4, 5, kCaveChest, kEther, 2, "Ether");   // 3
  {  // 4: the stone guardian: a boss battle started by the event
    TLcfEventItem& e = b.Event("Stone guardian", 15, 3);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Monsters", 3, 2);
    p.commands = Script()
                     .Music("Boss")
                     .Shake(4, 6, 10, true)
                     .Message("WHO DISTURBS THE EMBER?\n誰敢打擾火種？")
                     .Flash(31, 10, 0, 31, 5, true)
                     .Battle(kGolemBoss, 0, 0)
                     .OnVictory()
                     .Switch(kGolemDefeated, true)
                     .Item(kEmber, 1)
                     .Message("You took the Ember!\n你得到了火種！")
                     .Message("The cave begins to collapse!\nEscape within 60 seconds!")
                     .Timer(60, true)
                     .Switch(kCollapse, true)
                     .Shake(3, 5, 0, false)
                     .EndBattle()
                     .Build();
    TLcfEventPageItem& gone = MapBuilder::AddPage(e);
    Spot(gone, kOnAction);
    When(gone, kGolemDefeated);
  }
  {  // 5: a skeleton that walks toward the party
    TLcfEventItem& e = b.Event("Skeleton", 22, 12);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Monsters", 2, 3, kTowardParty);
    p.trigger = kOnCollision;
    p.moveFrequency = 3;
    p.commands = Script().Battle(kSkeletons, 1, 0).OnVictory().EraseEvent().EndBattle().Build();
  }
}

void BuildHollow(TLcfMap& map) {
  using namespace dungeon;
  using namespace ids;
  Grid g(30, 24, '.');
  const std::map<char, Cell> legend = {{'.', Terrain(kCaveFloor)}};
  MapBuilder b(map, kDungeonChips, g.rows, legend);
  b.Join();
  // Built anew at random on every visit: rooms joined by corridors.
  map.generate = true;
  map.generatorMode = 1;
  map.roomWidth = 4;
  map.roomHeight = 2;
  const int tiles[18] = {kLower + kWallTop, kLower + kWallFace, kLower + kWallFaceLow, TerrainId(kCaveFloor),
                         kLower + kFloorCracked, TerrainId(kMoss), kUpper + kRocks, kUpper + kStalagmite,
                         kUpper + kBones, kUpper + kSkull, kUpper + kCrateD, kUpper + kCrateD, kUpper + kUrn,
                         kUpper + kUrn, kUpper + kMushrooms, kUpper + kCrystalBig, kUpper + kRocks, kUpper + kWeb};
  for (int i = 0; i < 18; ++i) map.generatorTiles[static_cast<size_t>(i)] = static_cast<uint16_t>(tiles[i]);
  Exit(b, "Stairs up", 3, 2, kCave, 24, 4, 2);  // 1
  {                                              // 2: a sparkle with a random gift
    TLcfEventItem& e = b.Event("Sparkle", 14, 12);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Objects", 3, 2);
    p.animationType = 3;
    p.commands = Script()
                     .VariableRandom(kRandomLine, 1, 3)
                     .IfVariable(kRandomLine, 0, 1)
                     .Item(kPotion, 1)
                     .Message("Found a Potion!")
                     .Else()
                     .Gold(50)
                     .Message("Found 50 gold!")
                     .EndIf()
                     .EraseEvent()
                     .Build();
  }
}

}  // namespace qav::demo
