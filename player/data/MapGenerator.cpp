// Random map generation: anchors, the four layouts, walls, decorations and 2 x 2 objects.
#include "player/data/MapGenerator.h"

#include <algorithm>
#include <utility>

#include "player/core/PlayLog.h"
#include "player/core/Random.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"

namespace qav {

namespace {

// Fills a map's two layers at random around a list of anchors: events, vehicles, the party and
// some random places. GenerateMap collects settings and anchors, then runs GenerateLayer on the
// upper and the lower layer, each with a fresh TGenerator. The lower pass carves floor into a grid
// beside the layer, copies it over solid rock and adds wall faces; the upper pass uses the same
// grid to mark occupied cells while it places objects. FillAnchors must run before either pass,
// and TakeAnchors last, since it moves the list out.
constexpr int32_t kUnpainted = -1;
constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;

// The working state of one GenerateLayer call. Carve values are tile IDs (16 bits,
// unsigned: 0 is "not carved"); paint values are 32-bit so that no room value can
// collide with the unpainted mark however many anchors there are.
class TGenerator {
public:
  TGenerator(TLcfMapLayer& layer, const TGeneratorSettings& settings, const TBlendPartners& partners)
      : layer_(layer), s_(settings), partners_(partners), w_(layer.Width()), h_(layer.Height()) {
    // The settings are a private copy, so a decoration that is switched off can simply become the
    // floor tile. The random roll in Lower then needs no test of its own.
    if (!s_.decoration1) s_.tiles[kGenDecoration1] = s_.tiles[kGenFloor];
    if (!s_.decoration2) s_.tiles[kGenDecoration2] = s_.tiles[kGenFloor];
    floor_ = s_.tiles[kGenFloor];
    top_ = s_.tallWalls ? 2 : 1;
    carve_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
  }

  void FillAnchors(const TGeneratorAnchors& in) {
    const size_t events = in.events.size();
    // A 20 x 15 map gets 35 / 100 + 5 = 5 places beyond its events, a 100 x 100 map 7. The slots
    // from index `events` on start as random places; the party and the vehicles overwrite some of
    // them below.
    const size_t n = events + static_cast<size_t>((w_ + h_) / 100) + 5;
    anchors_.resize(n);
    for (size_t i = 0; i < events; ++i) {
      TGeneratorPlace a = in.events[i];
      // Events on the outermost ring move one cell inwards, so on a map 20 wide x 19 becomes 18. A
      // party or vehicle on the ring stays where it is.
      if (a.x == 0) a.x = 1;
      if (a.x == w_ - 1) a.x = w_ - 2;
      if (a.y == 0) a.y = 1;
      if (a.y == h_ - 1) a.y = h_ - 2;
      anchors_[i] = a;
    }
    for (size_t i = events; i < n; ++i) {
      // Gives x in 1..w - 2 and y in 2..h - 2. The minimum size of 3 x 4 checked in GenerateLayer
      // keeps both arguments of Random at 1 or more.
      anchors_[i].x = 1 + Random(w_ - 2);
      anchors_[i].y = 2 + Random(h_ - 3);
    }
    for (size_t t = 0; t < in.vehicles.size(); ++t)
      if (in.vehicles[t]) anchors_[events + t + 1] = *in.vehicles[t];
    if (in.party) anchors_[events] = *in.party;
    // Places outside the map (events or vehicles placed beyond it, a party arriving
    // outside) are drawn into its inner part, where every layout reaches them.
    for (TGeneratorPlace& a : anchors_) {
      if (a.x < 0 || a.x >= w_) a.x = std::clamp(a.x, 1, w_ - 2);
      if (a.y < 0 || a.y >= h_) a.y = std::clamp(a.y, 1, h_ - 2);
    }
    // Corridors and room paths link the anchors in list order, so mixing the list decides which
    // places get connected.
    for (size_t j = 0; j < n; ++j) std::swap(anchors_[j], anchors_[static_cast<size_t>(Random(static_cast<int32_t>(n)))]);
  }

  std::vector<TGeneratorPlace> TakeAnchors() { return std::move(anchors_); }

  void Upper() {
    std::fill(layer_.Tiles().begin(), layer_.Tiles().end(), layer_.FillTile());
    if (s_.mode != kLayoutOpen) return;
    // The mark 1 only means occupied, so that objects keep off the anchors. This pass never copies
    // the grid into the layer.
    for (const TGeneratorPlace& a : anchors_) Carve(a.x, a.y) = 1;
    const uint16_t fill = layer_.FillTile();
    const auto& t = s_.tiles;
    // `probe`: the tile whose being the fill tile spares the top-right cell from the
    // occupancy test (the next two spare the bottom-left and bottom-right cells).
    struct Object {
      size_t first;
      size_t probe;
      bool allowed;
      int32_t odds;
    };
    const Object objects[3] = {{kGenObject1, kGenObject1, true, 32},
                               {kGenObject2, kGenObject2 + 1, s_.object2, 64},
                               {kGenObject3, kGenObject3, s_.object3, 128}};
    // The flag outlives a cell on purpose of the loop below: after an object is placed it stays
    // set until the occupancy test of the next try clears it, which works because the tiles just
    // written are not 0. That test must therefore also run for objects that are not allowed.
    bool place = false;
    // An object covers k + 1 and j + 1 as well, so these limits keep it off the last row and
    // column: with h 15 the last top row is 12, covering 12 and 13.
    for (int32_t j = top_; j <= h_ - 3; ++j)
      for (int32_t k = 1; k <= w_ - 3; ++k)
        for (const Object& o : objects) {
          if (o.allowed && Random(o.odds) == 0) place = true;
          const size_t probe = o.probe;
          const bool occupied = Carve(k, j) != 0 || (t[probe] != fill && Carve(k + 1, j) != 0) ||
                                (t[probe + 1] != fill && Carve(k, j + 1) != 0) ||
                                (t[probe + 2] != fill && Carve(k + 1, j + 1) != 0);
          if (occupied) place = false;
          if (!place) continue;
          const int32_t dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
          for (size_t c = 0; c < 4; ++c) {
            layer_.SetTile(k + dx[c], j + dy[c], t[o.first + c]);
            Carve(k + dx[c], j + dy[c]) = t[o.first + c];
          }
        }
  }

  void Lower() {
    std::fill(layer_.Tiles().begin(), layer_.Tiles().end(), s_.tiles[kGenSolid]);
    switch (s_.mode) {
      case kLayoutCorridors: ChainOfCorridors(); break;
      case kLayoutRooms: Rooms(); break;
      case kLayoutMaze: Maze(); break;
      case kLayoutOpen:
        // Starts at top_ to leave one row above the floor for a wall face, or two with tall walls.
        for (int32_t y = top_; y < h_; ++y)
          for (int32_t x = 1; x < w_; ++x) Carve(x, y) = floor_;
        break;
      default: break;
    }
    if (s_.wide > 0) Widen();
    for (const TGeneratorPlace& a : anchors_)
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if ((dx != 0 || dy != 0) && Inside(a.x + dx, a.y + dy)) Carve(a.x + dx, a.y + dy) = floor_;
    // The ring is cleared after the 3 x 3 areas are opened but before the anchors themselves are
    // carved, so an anchor on the edge keeps its floor.
    if (s_.clearOuterRing) Ring(0);
    for (const TGeneratorPlace& a : anchors_) Carve(a.x, a.y) = floor_;
    for (uint16_t& c : carve_) {
      if (c != floor_) continue;
      // Of 16 outcomes, 1 to 3 give the first decoration, 4 the second, and the other 12 leave
      // plain floor. This comes after all carving because the steps above write the floor tile
      // over whatever a cell holds.
      const int32_t r = Random(16);
      if (r >= 1 && r <= 3) c = s_.tiles[kGenDecoration1];
      else if (r == 4) c = s_.tiles[kGenDecoration2];
    }
    std::vector<uint16_t>& tiles = layer_.Tiles();
    for (size_t c = 0; c < carve_.size(); ++c)
      if (carve_[c] != 0) tiles[c] = carve_[c];
    Walls();
    // Placing a tile joins it and its neighbours; joining depends only on which chip each
    // cell holds, so placing the solid rock everywhere, then the carved cells and the
    // walls one by one, ends exactly as writing them all and joining every cell once.
    layer_.JoinAll(partners_);
  }

private:
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  // Carve and Paint do not check their coordinates. Callers must stay inside the map or go through
  // SetFloor, which ignores cells outside it.
  uint16_t& Carve(int32_t x, int32_t y) { return carve_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
  int32_t& Paint(int32_t x, int32_t y) { return paint_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
  void SetFloor(int32_t x, int32_t y) {
    if (Inside(x, y)) Carve(x, y) = floor_;
  }

  void Ring(uint16_t value) {
    for (int32_t x = 0; x < w_; ++x) Carve(x, 0) = Carve(x, h_ - 1) = value;
    for (int32_t y = 0; y < h_; ++y) Carve(0, y) = Carve(w_ - 1, y) = value;
  }

  // --- corridors ---

  void ChainOfCorridors() {
    // Holds where the next corridor starts. CorridorA may return a cell along its row instead of
    // its target, so the chain can branch off midway.
    TGeneratorPlace end = anchors_[0];
    for (size_t i = 0; i + 1 < anchors_.size(); ++i) {
      const TGeneratorPlace from = i == 0 ? anchors_[0] : end;
      const TGeneratorPlace to = anchors_[i + 1];
      if (from.x == to.x || from.y == to.y || Random(2) == 0)
        end = CorridorA(from, to);
      else
        end = CorridorB(from, to);
    }
  }

  void Column(int32_t x, int32_t y0, int32_t y1) {
    for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) SetFloor(x, y);
  }

  // Runs along the row of the left place, then along the column of the right one, whichever of
  // them is `f`: (2,3) to (8,7) carves row 3 from x 2 to 8, then column 8 from y 3 to 7. Each row
  // cell has a 1 in 16 chance to become the returned end, and the last hit wins.
  TGeneratorPlace CorridorA(TGeneratorPlace f, TGeneratorPlace t) {
    TGeneratorPlace end = t;
    const bool rightward = f.x < t.x;
    const int32_t row = rightward ? f.y : t.y;
    const int32_t x0 = rightward ? f.x : t.x, x1 = rightward ? t.x : f.x;
    for (int32_t x = x0; x <= x1; ++x) {
      SetFloor(x, row);
      if (Random(16) == 15) end = {x, row};
    }
    Column(rightward ? t.x : f.x, f.y, t.y);
    return end;
  }

  // The opposite bend: (2,3) to (8,7) carves row 7 and then column 2. It returns the target, so
  // the next corridor starts there.
  TGeneratorPlace CorridorB(TGeneratorPlace f, TGeneratorPlace t) {
    const bool rightward = f.x < t.x;
    const int32_t row = rightward ? t.y : f.y;
    const int32_t x0 = rightward ? t.x : f.x, x1 = rightward ? f.x : t.x;
    for (int32_t x = x0; x >= x1; --x) SetFloor(x, row);
    Column(rightward ? f.x : t.x, f.y, t.y);
    return t;
  }

  // --- rooms ---

  void Brush(int32_t x, int32_t y, int32_t v) {
    // Each side reaches half the size plus 0 or 1 cells, so a room width of 5 gives 5 to 7 columns
    // before clipping. The 64-bit sums keep very large settings from overflowing.
    const int64_t halfW = s_.roomWidth / 2, halfH = s_.roomHeight / 2;
    const int64_t left = std::max<int64_t>(0, x - (Random(2) + halfW));
    const int64_t top = std::max<int64_t>(0, y - (Random(2) + halfH));
    const int64_t right = std::min<int64_t>(x + Random(2) + halfW, w_ - 1);
    const int64_t bottom = std::min<int64_t>(y + Random(2) + halfH, h_ - 1);
    // Odd settings (negative sizes) can put the edges anywhere: only cells of the map are painted.
    for (int64_t py = std::max<int64_t>(top, 0); py <= std::min<int64_t>(bottom, h_ - 1); ++py)
      for (int64_t px = std::max<int64_t>(left, 0); px <= std::min<int64_t>(right, w_ - 1); ++px)
        Paint(static_cast<int32_t>(px), static_cast<int32_t>(py)) = v;
  }

  void PaintStep(int32_t x, int32_t y, int32_t v) {
    const int32_t p = Paint(x, y);
    // Meeting the value of another path opens a room at the crossing; a path that meets its own
    // value just goes on.
    if (p != kUnpainted && p != v) Brush(x, y, v);
    Paint(x, y) = v;
  }

  void BrushPath(TGeneratorPlace f, TGeneratorPlace t, int32_t v) {
    // Goes along the row first, then the column, and stops short of the target cell itself. Rooms
    // covers that cell later, when it brushes every anchor.
    for (int32_t x = f.x; x != t.x; x += t.x > f.x ? 1 : -1) PaintStep(x, f.y, v);
    for (int32_t y = f.y; y != t.y; y += t.y > f.y ? 1 : -1) PaintStep(t.x, y, v);
  }

  void Rooms() {
    // Each path gets its own value, 30000 + i, so that PaintStep can tell paths apart. Which value
    // a cell ends with no longer matters after that: anything painted becomes floor.
    paint_.assign(carve_.size(), kUnpainted);
    constexpr int32_t kFirstRoom = 30000;
    for (size_t i = 0; i + 1 < anchors_.size(); ++i)
      BrushPath(anchors_[i], anchors_[i + 1], kFirstRoom + static_cast<int32_t>(i));
    for (size_t i = 0; i < anchors_.size(); ++i)
      Brush(anchors_[i].x, anchors_[i].y, kFirstRoom + static_cast<int32_t>(i));
    for (size_t c = 0; c < carve_.size(); ++c)
      if (paint_[c] != kUnpainted) carve_[c] = floor_;
  }

  // --- maze ---

  // A line of steps that turns at random; it ends on meeting anything carved or the
  // outermost ring, and after at most as many steps as the map has cells (a floor tile
  // of 0 carves nothing, so without that bound a turning line could circle for ever).
  void Walk(int32_t x, int32_t y, int d0, int32_t rowStep) {
    static constexpr int32_t kStepX[4] = {0, 1, 0, -1}, kStepY[4] = {-1, 0, 1, 0};
    int behind = (d0 + 2) % 4;
    const int64_t maxSteps = int64_t{w_} * h_;
    for (int64_t step = 0; step < maxSteps; ++step) {
      int r = Random(8);
      // Rolls 4 to 7 keep the main direction and 0 to 3 name one. A turn straight back becomes the
      // next direction clockwise: heading right, a roll of 3 (left) becomes 0 (up).
      if (r > 3) r = d0;
      if (r == behind) r = (r + 1) % 4;
      // A walk whose first roll is not its main direction carves nothing. Five rolls in eight
      // pass, so some starts stay unused.
      if (step == 0 && r != d0) return;
      behind = (r + 2) % 4;
      const int32_t length = r == kUp || r == kDown ? rowStep : 4;
      for (int32_t i = 0; i < length; ++i) {
        if (!Inside(x, y) || x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1 || Carve(x, y) != 0) return;
        Carve(x, y) = floor_;
        x += kStepX[r];
        y += kStepY[r];
      }
    }
  }

  void Maze() {
    Ring(floor_);
    // rowStep is both the distance between starting rows and the length of a vertical step. Tall
    // walls need more rows between passages, hence 8 instead of 6.
    int32_t rowStep = s_.tallWalls ? 8 : 6;
    if (s_.wide > 0) rowStep = s_.tallWalls ? 6 : 5;
    for (int32_t y = 1; y < h_ - 1; y += rowStep) {
      Walk(1, y, kRight, rowStep);
      // Starts from the last column of the 4-cell grid: with w 20 that is 18 / 4 * 4 + 1 = 17.
      // Should the start fall on the ring, Walk ends at once.
      Walk((w_ - 2) / 4 * 4 + 1, y, kLeft, rowStep);
    }
    for (int32_t x = 1; x < w_ - 1; x += 4) {
      Walk(x, 1, kDown, rowStep);
      Walk(x, (h_ - 2) / 4 * 4 + 1, kUp, rowStep);
    }
    // Walks stop at random, so the corridors are what links the anchors through the maze. The ring
    // is closed only afterwards, because corridors may run onto it.
    ChainOfCorridors();
    Ring(0);
  }

  // --- after carving ---

  void Widen() {
    // Copies each carved cell one to the left, then one up. The scan runs towards the cells it
    // reads, so growth stops at one cell: with only x 5 carved, x 4 is filled and x 3 has already
    // been passed. Scanning the other way would smear floor to the edge.
    for (int32_t y = 1; y < h_; ++y)
      for (int32_t x = 1; x <= w_ - 2; ++x)
        if (const uint16_t c = Carve(x + 1, y); c != 0) Carve(x, y) = c;
    for (int32_t y = 1; y <= h_ - 2; ++y)
      for (int32_t x = 1; x < w_; ++x)
        if (const uint16_t c = Carve(x, y + 1); c != 0) Carve(x, y) = c;
  }

  void PlaceWall(int32_t x, int32_t y, uint16_t tile) {
    if (tile != 0) layer_.SetTile(x, y, tile);
  }

  // Wall faces above carved cells (the carve grid keeps them out of the floor).
  void Walls() {
    const uint16_t wall = s_.tiles[kGenWall], upperWall = s_.tiles[kGenUpperWall];
    for (int32_t y = 1; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x) {
        // Only a carved cell with rock directly above gets a wall face. The tests read the carve
        // grid, which PlaceWall leaves alone, so walls and closed gaps do not affect later rows.
        if (Carve(x, y) == 0 || Carve(x, y - 1) != 0) continue;
        if (y >= 2 && Carve(x, y - 2) != 0) {
          PlaceWall(x, y - 1, floor_);  // a one-tile gap closes
        } else if (s_.tallWalls && y >= 2) {
          // A tall face needs two rows of rock. With y 5 carved and rows 4 and 3 solid, row 4 gets
          // the wall and row 3 the upper wall; if row 2 is carved too, both become floor.
          const bool gap = y >= 3 && Carve(x, y - 3) != 0;
          PlaceWall(x, y - 1, gap ? floor_ : wall);
          PlaceWall(x, y - 2, gap ? floor_ : upperWall);
        } else {
          PlaceWall(x, y - 1, wall);
        }
      }
  }

  TLcfMapLayer& layer_;
  TGeneratorSettings s_;
  const TBlendPartners& partners_;
  const int32_t w_, h_;
  uint16_t floor_ = 0;
  int32_t top_ = 1;
  std::vector<uint16_t> carve_;
  std::vector<int32_t> paint_;
  std::vector<TGeneratorPlace> anchors_;
};

}  // namespace

std::vector<TGeneratorPlace> TLcfMapLayer::GenerateLayer(const TGeneratorSettings& settings,
                                                         const TGeneratorAnchors& anchors,
                                                         const TBlendPartners& partners) {
  // Smaller layers are left untouched and yield no anchors; the random ranges and clamps above
  // rely on these limits.
  if (width_ < 3 || height_ < 4) return {};
  TGenerator g(*this, settings, partners);
  g.FillAnchors(anchors);
  if (fill_ == 10000)
    g.Upper();
  else
    g.Lower();
  return g.TakeAnchors();
}

TGeneratorSettings GeneratorSettings(const TLcfMap& map, bool upperPass) {
  TGeneratorSettings s;
  s.mode = map.generatorMode;
  s.wide = map.generatorWide;
  s.roomWidth = map.roomWidth;
  s.roomHeight = map.roomHeight;
  s.clearOuterRing = map.clearOuterRing;
  s.tallWalls = map.tallWalls;
  s.decoration1 = map.decoration1;
  s.decoration2 = map.decoration2;
  s.object2 = map.object2;
  s.object3 = map.object3;
  for (size_t i = 0; i < s.tiles.size(); ++i) {
    // Tiles a pass does not use are set to 0, which the carve grid and PlaceWall treat as nothing
    // to place.
    const bool used = upperPass ? (i == kGenSolid || i == kGenUpperWall || i >= kGenObject1) : i < kGenObject1;
    s.tiles[i] = used ? map.GeneratorTile(static_cast<int>(i)) : 0;
  }
  return s;
}

TGeneratorAnchors GeneratorAnchors(const TLcfMap& map, const TLcfMapTree& tree) {
  TGeneratorAnchors a;
  a.events.reserve(map.events.Count());
  for (size_t i = 0; i < map.events.Count(); ++i) a.events.push_back({map.events.ItemAt(i)->x, map.events.ItemAt(i)->y});
  const TLcfMapStartPosition& start = tree.startPositions;
  // Only vehicles that start on this map become anchors; the others stay unset, and FillAnchors
  // keeps a random place in their slot.
  for (int t = TLcfMapStartPosition::kBoat; t <= TLcfMapStartPosition::kAirship; ++t)
    if (start.MapId(t) == map.ID) a.vehicles[static_cast<size_t>(t - 1)] = TGeneratorPlace{start.X(t), start.Y(t)};
  return a;
}

bool GenerateMap(TLcfMap& map, const TLcfMapTree& tree, std::optional<TGeneratorPlace> party,
                 const TBlendPartners& partners) {
  if (map.lower.Width() < 3 || map.lower.Height() < 4) {
    LogEvent("note", {{"text", "map too small to generate; shown as stored"},
                      {"map", map.ID},
                      {"width", map.lower.Width()},
                      {"height", map.lower.Height()}});
    return false;
  }
  TGeneratorAnchors anchors = GeneratorAnchors(map, tree);
  // The upper layer is generated before the party is added, so objects avoid events and vehicles
  // but not the party's place. Each pass also draws its own random anchors and order.
  map.upper.GenerateLayer(GeneratorSettings(map, true), anchors, partners);
  anchors.party = party;
  map.lower.GenerateLayer(GeneratorSettings(map, false), anchors, partners);
  return true;
}

}  // namespace qav
