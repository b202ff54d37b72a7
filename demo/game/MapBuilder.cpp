// Grid maps, autotile joining and house stamps.
#include "demo/game/MapBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "demo/game/Autotile.h"
#include "demo/game/Text.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {

// Turns a text grid into a map in two stages. The constructor looks up each character and keeps
// the cells in memory, where stamps such as houses may overwrite them; Join then works out the
// autotile edges and writes both tile layers. Stamps made after Join do not reach the map until it
// is called again. Events bypass the cells and go straight into the map, shifted by the origin.
// The framing functions centre a small drawing before it is handed to the constructor.
MapBuilder::MapBuilder(TLcfMap& map, int chipset, const std::vector<std::string>& rows, const std::map<char, Cell>& legend)
    : map_(map) {
  if (rows.empty()) throw std::logic_error("a map needs rows");
  for (const std::string& row : rows) {
    // Equal lengths matter later: SetCell and Join take the width of the first row for the whole
    // grid.
    if (row.size() != rows[0].size()) throw std::logic_error("map rows differ in length: " + row);
    std::vector<Cell> line;
    for (char ch : row) {
      auto it = legend.find(ch);
      if (it == legend.end()) throw std::logic_error(std::string("no legend for '") + ch + "'");
      line.push_back(it->second);
    }
    cells_.push_back(std::move(line));
  }
  map_.chipsetId = chipset;
  map_.Resize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
}

void MapBuilder::SetCell(int x, int y, const Cell& cell) {
  // Throws rather than clips, so a house that hangs over the edge stops the build.
  if (y < 0 || y >= static_cast<int>(cells_.size()) || x < 0 || x >= static_cast<int>(cells_[0].size()))
    throw std::logic_error("stamp outside the map");
  cells_[static_cast<size_t>(y)][static_cast<size_t>(x)] = cell;
}

// Reads cells_ and writes only to the map, so the scan order cannot affect which neighbours join.
void MapBuilder::Join() {
  const int h = static_cast<int>(cells_.size()), w = static_cast<int>(cells_[0].size());
  auto at = [&](int x, int y) -> const Cell& { return cells_[static_cast<size_t>(y)][static_cast<size_t>(x)]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Cell& c = at(x, y);
      int id = 0;
      if (c.LowerKind == Cell::kPlain) id = kLower + c.Lower;
      if (c.LowerKind == Cell::kAnimated) id = AnimatedId(c.Lower);
      if (c.LowerKind == Cell::kTerrain || c.LowerKind == Cell::kWater) {
        // A neighbour joins when it is the same terrain, or any water for water; the map edge joins too.
        auto same = [&](int dx, int dy) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) return true;
          const Cell& n = at(nx, ny);
          // Upper tiles play no part, so grass under a bush joins plain grass. A kPlain or
          // kAnimated neighbour never joins.
          return c.LowerKind == Cell::kWater ? n.LowerKind == Cell::kWater
                                             : n.LowerKind == Cell::kTerrain && n.Lower == c.Lower;
        };
        // The values are positional: up, down, left, right, then the diagonals up-left, up-right,
        // down-left, down-right. Reordering them would pick wrong edges.
        Neighbours n{same(0, -1), same(0, 1), same(-1, 0), same(1, 0), same(-1, -1), same(1, -1), same(-1, 1), same(1, 1)};
        int v = AutotileVariant(c.LowerKind == Cell::kWater, n);
        id = c.LowerKind == Cell::kWater ? WaterId(c.Lower, v) : TerrainId(c.Lower, v);
      }
      map_.lower.SetTile(x, y, static_cast<uint16_t>(id));
      // An Upper of 0 still writes kUpper itself, which is the empty upper tile.
      map_.upper.SetTile(x, y, static_cast<uint16_t>(kUpper + c.Upper));
    }
}

// (x, y) is the left end of the upper roof row, so the doorway is at (x + door, y + 3). A `door`
// outside 0 to w - 1 gives no doorway.
void MapBuilder::House(int x, int y, int w, int door, bool blueRoof, bool logWalls) {
  using namespace town;
  int roof = blueRoof ? kRoofBlueTL : kRoofRedTL;
  for (int i = 0; i < w; ++i) {
    // Picks the left, middle or right roof tile: a width of 5 gives 0, 1, 1, 1, 2. The lower roof
    // row uses the next three tile numbers.
    int col = i == 0 ? 0 : (i == w - 1 ? 2 : 1);
    SetCell(x + i, y, Plain(roof + col));
    SetCell(x + i, y + 1, Plain(roof + 3 + col));
    // Windows sit one tile in from each end: columns 1 and 3 for a width of 5, none below 4.
    bool window = (i == 1 || i == w - 2) && w >= 4;
    SetCell(x + i, y + 2, Plain(logWalls ? (window ? kLogWindow : kLogWall) : (window ? kWallWindow : kWall)));
    SetCell(x + i, y + 3, Plain(i == door ? kDoorway : (logWalls ? kLogWall : kWall)));
  }
}

TLcfEventItem& MapBuilder::Event(const std::string& name, int x, int y) {
  // Counting up from 1 keeps ids free of clashes as long as events are added here and none is
  // removed.
  int32_t id = static_cast<int32_t>(map_.events.Count()) + 1;
  TLcfEventItem& e = map_.events.GetOrCreate(id);
  e.name = T(name);
  e.x = x + left_;
  e.y = y + top_;
  return e;
}

namespace {
constexpr int kScreenTilesX = 20, kScreenTilesY = 15;
}  // namespace

int FramedLeft(const std::vector<std::string>& rows) {
  const int w = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  // Integer division leaves an odd spare tile on the right: 11 columns get 4 on the left and 5 on
  // the right.
  return w < kScreenTilesX ? (kScreenTilesX - w) / 2 : 0;
}

int FramedTop(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  return h < kScreenTilesY ? (kScreenTilesY - h) / 2 : 0;
}

std::vector<std::string> Framed(const std::vector<std::string>& rows, char fill) {
  const int w = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  const int left = FramedLeft(rows), top = FramedTop(rows);
  // Each direction is padded separately, so a 30 x 9 room keeps its width and grows to 15 rows.
  const int width = std::max(w, kScreenTilesX), height = std::max(static_cast<int>(rows.size()), kScreenTilesY);
  std::vector<std::string> out(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
  for (size_t y = 0; y < rows.size(); ++y) out[y + static_cast<size_t>(top)].replace(static_cast<size_t>(left), rows[y].size(), rows[y]);
  return out;
}

// The new page gets the highest number, and so takes precedence over earlier pages when its
// condition holds.
TLcfEventPageItem& MapBuilder::AddPage(TLcfEventItem& event) {
  return event.pages.GetOrCreate(static_cast<int32_t>(event.pages.Count()) + 1);
}

}  // namespace qav::demo
