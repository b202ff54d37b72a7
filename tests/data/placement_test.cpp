// Automatic placement of actors and enemies on the battle screen.
#include <gtest/gtest.h>

#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_BattlePlacement.h"

namespace qav {
namespace {

// Pins the screen positions and facing given for a battle condition, a shift, and a battler's
// index and count. The first four tests share this formation 0 grid and only read it; the later
// ones build other grids or let a terrain id pick one from the global database. Many expected x
// values are written as sums measured from the left or right edge of a 320 wide screen, so a
// failing term can be recognised.
const TBattleGrid kGrid = DefaultBattleGrid(0);

TEST(Placement, OneActorUnderNormalConditionStandsAt288By134) {
  // After the grid come condition, shift, index and count; the row functions take no shift. A lone
  // actor is 8 + 24 away from the right edge: 320 - 32 = 288.
  EXPECT_EQ(PartyXOnGrid(kGrid, 0, 0, 0, 1), 288);
  EXPECT_EQ(PartyYOnGrid(kGrid, 0, 0, 1), 134);
  EXPECT_EQ(PartyXOnGrid(kGrid, 0, 10, 0, 1), 278) << "the shift moves the party left";
}

TEST(Placement, RowsForFourSevenAndEightBattlers) {
  struct Case {
    int count;
    std::vector<int> partyX, partyY, enemyY;
  };
  // For the second of four actors the depth is trunc(2/3 x 16) = 10, so x is 320 - (10 + 24) =
  // 286. Enemy rows do not rise with the index: the second of four stands at 146, below the third
  // at 123.
  const Case cases[] = {
      {4, {280, 286, 291, 296}, {112, 127, 142, 157}, {112, 146, 123, 157}},
      {7, {280, 284, 286, 288, 291, 292, 296}, {112, 123, 127, 134, 142, 146, 157}, {112, 127, 142, 157, 123, 134, 157}},
      {8, {280, 280, 286, 286, 291, 291, 296, 296}, {112, 112, 127, 127, 142, 142, 157, 157},
       {112, 124, 137, 150, 118, 131, 144, 156}},
  };
  for (const Case& c : cases) {
    std::vector<int> px, py, ey;
    for (int i = 0; i < c.count; ++i) {
      px.push_back(PartyXOnGrid(kGrid, 0, 0, i, c.count));
      py.push_back(PartyYOnGrid(kGrid, 0, i, c.count));
      ey.push_back(EnemyYOnGrid(kGrid, 0, i, c.count));
    }
    EXPECT_EQ(px, c.partyX) << c.count << " battlers";
    EXPECT_EQ(py, c.partyY) << c.count << " battlers";
    EXPECT_EQ(ey, c.enemyY) << c.count << " battlers";
  }
}

TEST(Placement, ConditionsMoveBothSides) {
  struct Case {
    int condition, shift, index, count;
    int partyX, enemyX;
  };
  // d = trunc((1 - X) x 16); two battlers: X = 0, 1; O = 24, 0
  for (const Case& c : {
           // Condition 2 swaps the sides. In condition 3 the party alternates between the edges by
           // index while the enemies take 144 and 176; in condition 4 the enemies alternate and
           // the party stays at 172 less the shift.
           Case{0, 0, 0, 2, 320 - (16 + 24), 16 + 24},
           Case{0, 5, 1, 2, 320 - (0 + 24 + 5), 0 + 0 + 5},
           Case{2, 5, 0, 2, 16 + 48 - 5, 320 - (16 + 24 + 5)},
           Case{3, 0, 0, 2, 320 - (16 + 24), 144},
           Case{3, 0, 1, 2, 0 + 24, 176},
           Case{4, 7, 0, 2, 172 - 7, 320 - (16 + 16 + 7)},
           Case{4, 7, 1, 2, 172 - 7, 0 + 16 + 7},
           Case{4, 7, 5, 8, 172 - 7, 5 + 16 + 7},
       }) {
    EXPECT_EQ(PartyXOnGrid(kGrid, c.condition, c.shift, c.index, c.count), c.partyX)
        << "condition " << c.condition << " index " << c.index;
    EXPECT_EQ(EnemyXOnGrid(kGrid, c.condition, c.shift, c.index, c.count), c.enemyX)
        << "condition " << c.condition << " index " << c.index;
  }
  // surround rows of the party and pincer rows of the enemies come from table B
  EXPECT_EQ(PartyYOnGrid(kGrid, 3, 0, 2), 134);
  EXPECT_EQ(EnemyYOnGrid(kGrid, 4, 1, 2), 134);
  EXPECT_EQ(EnemyYOnGrid(kGrid, 0, 1, 2), 157);
}

TEST(Placement, CountsAndIndexesBeyondTheTablesAreClamped) {
  // A count above 8 is taken as 8 and the index is held to the last slot, 7; at the low end a
  // count of 0 acts as 1 and a negative index as 0.
  EXPECT_EQ(PartyXOnGrid(kGrid, 0, 0, 10, 12), PartyXOnGrid(kGrid, 0, 0, 7, 8));
  EXPECT_EQ(EnemyXOnGrid(kGrid, 0, 0, 9, 30), EnemyXOnGrid(kGrid, 0, 0, 7, 8));
  EXPECT_EQ(EnemyYOnGrid(kGrid, 0, -3, 0), EnemyYOnGrid(kGrid, 0, 0, 1));
}

TEST(Placement, GridOfFormationTwoAndOfATerrain) {
  const TBattleGrid wide = DefaultBattleGrid(2);
  EXPECT_EQ(PartyXOnGrid(wide, 0, 0, 0, 1), 320 - (12 + 24));
  EXPECT_EQ(PartyYOnGrid(wide, 0, 0, 1), 132 + 11);
  const TBattleGrid terrain = TerrainBattleGrid(120, 392, 16000);
  EXPECT_EQ(PartyXOnGrid(terrain, 0, 0, 0, 1), 288);
  EXPECT_EQ(PartyYOnGrid(terrain, 0, 0, 1), 142);
}

TEST(Placement, TerrainIdChoosesTheDatabaseTerrainsGrid) {
  TLcfDataBase& db = DataBase();
  // The database is global, so it is reset at both ends to keep the edited terrain 2 out of other
  // tests.
  db.Reset();
  auto& flat = db.terrains.GetOrCreate(2);
  flat.gridTop = 100;
  flat.gridAngle = 0;
  EXPECT_EQ(PartyY(0, 0, 0, 1, 0), 134) << "no terrain";
  EXPECT_EQ(PartyY(0, 2, 0, 1, -1), 143) << "no terrain, formation 2";
  EXPECT_EQ(PartyY(0, 0, 0, 1, 1), 142) << "terrain 1 holds the default grid of top 120";
  EXPECT_EQ(PartyY(0, 2, 0, 1, 1), 142) << "a terrain's grid is used whatever the formation";
  EXPECT_EQ(EnemyY(0, 0, 1, 2, 2), 100);
  EXPECT_EQ(PartyX(0, 0, 0, 0, 1, 2), 288);
  EXPECT_EQ(EnemyX(3, 0, 0, 1, 2, 2), 176);
  try {
    PartyX(0, 0, 0, 0, 1, 3);
    ADD_FAILURE() << "terrain 3 is missing";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "指定的地形為無效。");
  }
  db.Reset();
}

TEST(Placement, EnemyFacing) {
  struct Case { int condition, k, facing; };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 3, 1}, Case{3, 1, 1}, Case{4, 0, 1}, Case{4, 1, 0},
                        Case{5, 0, 0}})
    EXPECT_EQ(EnemyFacing(c.condition, c.k), c.facing) << c.condition << "/" << c.k;
}

}  // namespace
}  // namespace qav
