// Automatic placement of actors and enemies on the battle screen (fixed tables, grid per terrain).
#pragma once

namespace qav {

// The battle grid: top row in pixels, slope angle in radians and width factor.
struct TBattleGrid {
  int Top = 112;
  double Angle = 0.392;
  double Width = 16.0;
};

// The grid without a terrain; formation 2 widens and lowers it.
TBattleGrid DefaultBattleGrid(int formation);

// The grid of a terrain from its codes 46 to 48 (top, angle and width in thousandths).
TBattleGrid TerrainBattleGrid(int top, int angleMilli, int widthMilli);

// Placement on a given grid. condition: 0 normal, 1 first strike, 2 back attack, 3 surround,
// 4 pincer; shift b in pixels; index 0-based among count placed battlers. count is clamped
// to 1..8 and index to 0..7, so a troop larger than the tables never reads past them.
int PartyXOnGrid(const TBattleGrid& grid, int condition, int shift, int index, int count);
int PartyYOnGrid(const TBattleGrid& grid, int condition, int index, int count);
int EnemyXOnGrid(const TBattleGrid& grid, int condition, int shift, int index, int count);
int EnemyYOnGrid(const TBattleGrid& grid, int condition, int index, int count);

// Placement with the grid chosen by terrain ID (0 or less: none) and formation; a terrain ID
// of 1 or more is looked up in the database's terrains and raises its message when missing.
int PartyX(int condition, int formation, int shift, int index, int count, int terrainId);
int PartyY(int condition, int formation, int index, int count, int terrainId);
int EnemyX(int condition, int formation, int shift, int index, int count, int terrainId);
int EnemyY(int condition, int formation, int index, int count, int terrainId);

// Facing of enemy k: 1 for conditions 1, 2 and 3; (k + 1) mod 2 for condition 4; 0 otherwise.
int EnemyFacing(int condition, int k);

}  // namespace qav
