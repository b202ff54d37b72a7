// Automatic placement of actors and enemies on the battle screen (fixed tables, grid per terrain).
#include "player/data/LD_BattlePlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "player/data/DataBaseObj.h"

namespace qav {
namespace {

using Row = std::array<double, 8>;
using Table = std::array<Row, 8>;  // row n - 1 for n battlers, column i; missing entries 0

constexpr Table kX = {{
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};

constexpr Table kA = {{
    {0.5},
    {0, 1},
    {0, 1, 0.5},
    {0, 0.75, 0.25, 1},
    {0, 0.5, 1, 0.25, 0.75},
    {0, 0.4, 0.8, 0.2, 0.6, 1},
    {0, 0.33, 0.66, 1, 0.25, 0.5, 1},
    {0, 0.28, 0.56, 0.84, 0.14, 0.42, 0.7, 0.98},
}};

constexpr Table kB = {{
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
}};

constexpr std::array<std::array<int, 8>, 8> kO = {{
    {0},
    {24, 0},
    {48, 48, 0},
    {48, 48, 0, 0},
    {56, 56, 56, 8, 8},
    {56, 56, 56, 8, 8, 0},
    {64, 64, 64, 64, 16, 16, 16},
    {64, 64, 64, 64, 16, 16, 16, 16},
}};

// Table position of (count, index), clamped so that no caller can read past the tables.
struct Slot {
  int row;
  int col;
};

Slot slotOf(int index, int count) {
  return {std::clamp(count, 1, 8) - 1, std::clamp(index, 0, 7)};
}

// R[i] = -1 for even i, +1 for odd i; S[i] is its opposite.
int rSign(int col) { return col % 2 == 0 ? -1 : 1; }
int sSign(int col) { return -rSign(col); }

// d = trunc((1 - X[n][i]) x W)
int depth(const TBattleGrid& grid, Slot s) {
  return static_cast<int>(std::trunc((1.0 - kX[s.row][s.col]) * grid.Width));
}

// T + trunc(sin(G) x 120 x F[n][i])
int rowY(const TBattleGrid& grid, double f) {
  return grid.Top + static_cast<int>(std::trunc(std::sin(grid.Angle) * 120.0 * f));
}

}  // namespace

TBattleGrid DefaultBattleGrid(int formation) {
  if (formation == 2) return {132, 0.196, 24.0};
  return {112, 0.392, 16.0};
}

TBattleGrid TerrainBattleGrid(int top, int angleMilli, int widthMilli) {
  return {top, angleMilli / 1000.0, widthMilli / 1000.0};
}

int PartyXOnGrid(const TBattleGrid& grid, int condition, int shift, int index, int count) {
  const Slot s = slotOf(index, count);
  const int d = depth(grid, s);
  switch (condition) {
    case 2: return d + 48 - shift;
    case 3: return sSign(s.col) < 0 ? d + 24 + shift : 320 - (d + 24 + shift);
    case 4: return 172 - shift;
    default: return 320 - (d + 24 + shift);
  }
}

int PartyYOnGrid(const TBattleGrid& grid, int condition, int index, int count) {
  const Slot s = slotOf(index, count);
  return rowY(grid, condition == 3 ? kB[s.row][s.col] : kX[s.row][s.col]);
}

int EnemyXOnGrid(const TBattleGrid& grid, int condition, int shift, int index, int count) {
  const Slot s = slotOf(index, count);
  const int d = depth(grid, s);
  switch (condition) {
    case 2: return 320 - (d + kO[s.row][s.col] + shift);
    case 3: return 160 + 16 * rSign(s.col);
    case 4: return sSign(s.col) < 0 ? d + 16 + shift : 320 - (d + 16 + shift);
    default: return d + kO[s.row][s.col] + shift;
  }
}

int EnemyYOnGrid(const TBattleGrid& grid, int condition, int index, int count) {
  const Slot s = slotOf(index, count);
  return rowY(grid, condition == 4 ? kB[s.row][s.col] : kA[s.row][s.col]);
}

namespace {

// The grid of the terrain with this ID (1 or more, looked up in the database and raising
// its message when missing), or the default grid of the formation.
TBattleGrid GridFor(int formation, int terrainId) {
  if (terrainId < 1) return DefaultBattleGrid(formation);
  const TLcfGroundItem& t = DataBase().terrains.ById(terrainId);
  return TerrainBattleGrid(t.gridTop, t.gridAngle, t.gridWidth);
}

}  // namespace

int PartyX(int condition, int formation, int shift, int index, int count, int terrainId) {
  return PartyXOnGrid(GridFor(formation, terrainId), condition, shift, index, count);
}

int PartyY(int condition, int formation, int index, int count, int terrainId) {
  return PartyYOnGrid(GridFor(formation, terrainId), condition, index, count);
}

int EnemyX(int condition, int formation, int shift, int index, int count, int terrainId) {
  return EnemyXOnGrid(GridFor(formation, terrainId), condition, shift, index, count);
}

int EnemyY(int condition, int formation, int index, int count, int terrainId) {
  return EnemyYOnGrid(GridFor(formation, terrainId), condition, index, count);
}

int EnemyFacing(int condition, int k) {
  if (condition >= 1 && condition <= 3) return 1;
  if (condition == 4) return (k + 1) % 2;
  return 0;
}

}  // namespace qav
