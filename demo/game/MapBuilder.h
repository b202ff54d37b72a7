// Maps drawn as text grids: a legend turns each character into a lower and an upper tile,
// autotile edges are joined as the editor joins them, and events are added by position.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "player/data/LD_Map.h"

namespace qav::demo {

// What one grid character stands for.
struct Cell {
  enum Kind { kPlain, kTerrain, kWater, kAnimated };
  Kind LowerKind = kPlain;
  int Lower = 0;       // plain tile number, terrain kind, water kind or animated kind
  int Upper = 0;       // upper tile number (0: none)
};
inline Cell Plain(int n, int upper = 0) { return {Cell::kPlain, n, upper}; }
inline Cell Terrain(int kind, int upper = 0) { return {Cell::kTerrain, kind, upper}; }
inline Cell Water(int kind) { return {Cell::kWater, kind, 0}; }
inline Cell Animated(int kind, int upper = 0) { return {Cell::kAnimated, kind, upper}; }

// A small room as a map of at least the screen's size (20 x 15 tiles), the room in its
// middle and `fill` around it, so that it does not sit in the top-left corner of a black
// screen. The room's (0, 0) lands at (FramedLeft(rows), FramedTop(rows)).
std::vector<std::string> Framed(const std::vector<std::string>& rows, char fill);
int FramedLeft(const std::vector<std::string>& rows);
int FramedTop(const std::vector<std::string>& rows);

class MapBuilder {
public:
  // All rows must have the same length; every character must be in the legend.
  MapBuilder(TLcfMap& map, int chipset, const std::vector<std::string>& rows, const std::map<char, Cell>& legend);
  // Overwrites single cells after the grid (houses and other stamps); call Join() afterwards.
  void SetCell(int x, int y, const Cell& cell);
  // Writes both layers with joined autotile edges.
  void Join();
  // A house front: two roof rows and two wall rows, `w` tiles wide, with a doorway at column `door`.
  void House(int x, int y, int w, int door, bool blueRoof, bool logWalls);
  // A new event with one page at (x, y) of the grid given (see Framed); more pages with AddPage.
  TLcfEventItem& Event(const std::string& name, int x, int y);
  // Places the grid's (0, 0) at (left, top) of the map: events given in the grid's
  // positions land where the grid was put by Framed.
  void SetOrigin(int left, int top) {
    left_ = left;
    top_ = top;
  }
  static TLcfEventPageItem& AddPage(TLcfEventItem& event);

private:
  TLcfMap& map_;
  int left_ = 0;
  int top_ = 0;
  std::vector<std::vector<Cell>> cells_;
};

}  // namespace qav::demo
