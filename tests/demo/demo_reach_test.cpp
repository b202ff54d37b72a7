// The demo can be walked: from the start, flooding over the tiles the party may cross (the
// chipsets' passage flags, as the map state reads them) and sailing the boat where it lies,
// every map is entered and every teleport and every chest (an event that gives gold or items)
// can be stepped on or touched. Maps laid out at random when entered and the events' own
// bodies are left out.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "player/world/LGD_Map.h"
#include "player/world/LGD_Panorama.h"
#include "tests/demo/DemoGame.h"

namespace qav {
namespace {

struct Target {
  int32_t map, x, y;
  std::string what;
};

// The tiles of one map the party can reach from `starts`, one step at a time. When it
// can step up to the boat (`boat`, on this map), the boat's waters (terrains the boat may
// cross) are sailed too, and every tile it can land on from them counts as reached.
std::set<std::pair<int32_t, int32_t>> Flood(TLcfMap& file, const std::vector<std::pair<int32_t, int32_t>>& starts,
                                            std::optional<std::pair<int32_t, int32_t>> boat) {
  TLcfgPanorama panorama;
  TLcfgMap map;
  map.Attach(&file, &panorama);
  map.SetChipSet(file.chipsetId);
  auto boatWater = [&](int32_t x, int32_t y) {
    const TLcfGroundItem* terrain = DataBase().terrains.Find(map.ChipSet()->TerrainOfTile(map.LowerTile(x, y)));
    return terrain && terrain->boatPass;
  };
  std::set<std::pair<int32_t, int32_t>> seen(starts.begin(), starts.end()), sailed;
  std::deque<std::pair<int32_t, int32_t>> queue(starts.begin(), starts.end()), sea;
  const struct {
    int dx, dy, out, in;
  } steps[] = {{0, 1, kPassDown, kPassUp}, {0, -1, kPassUp, kPassDown}, {1, 0, kPassRight, kPassLeft},
               {-1, 0, kPassLeft, kPassRight}};
  while (!queue.empty() || !sea.empty()) {
    if (!sea.empty()) {
      auto [x, y] = sea.front();
      sea.pop_front();
      for (const auto& s : steps) {
        const int32_t tx = map.WrapX(x + s.dx), ty = map.WrapY(y + s.dy);
        if (!map.InMap(tx, ty)) continue;
        if (boatWater(tx, ty)) {
          if (sailed.insert({tx, ty}).second) sea.push_back({tx, ty});
        } else if (!seen.count({tx, ty}) && map.Passable(tx, ty, 0, s.in)) {
          seen.insert({tx, ty});  // the party lands here
          queue.push_back({tx, ty});
        }
      }
      continue;
    }
    auto [x, y] = queue.front();
    queue.pop_front();
    for (const auto& s : steps) {
      const int32_t tx = map.WrapX(x + s.dx), ty = map.WrapY(y + s.dy);
      if (!map.InMap(tx, ty) || seen.count({tx, ty})) continue;
      if (boat && *boat == std::pair{tx, ty} && sailed.insert({tx, ty}).second) sea.push_back({tx, ty});
      if (!map.Passable(x, y, 0, s.out) || !map.Passable(tx, ty, 0, s.in)) continue;
      seen.insert({tx, ty});
      queue.push_back({tx, ty});
    }
  }
  return seen;
}

TEST(DemoReach, FromTheStartEveryMapTeleportAndChestCanBeReached) {
  DemoGame g;
  DataBase().Reset();
  DataBase().LoadFromBytes(ReadDataFile(g.folder + kDataBaseFileName));
  std::vector<Target> targets;  // every teleport and chest, with where it leads for teleports
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<std::tuple<int32_t, int32_t, int32_t>>> leadsTo;
  for (const auto& m : g.maps) {
    for (size_t e = 0; e < m->events.Count(); ++e) {
      const TLcfEventItem* ev = m->events.ItemAt(e);
      for (size_t p = 0; p < ev->pages.Count(); ++p)
        for (const TLcfEventScriptLine& l : ev->pages.ItemAt(p)->commands.lines) {
          const std::string at = "map " + std::to_string(m->ID) + " event " + std::to_string(ev->ID) + " at (" +
                                 std::to_string(ev->x) + ", " + std::to_string(ev->y) + ")";
          if (l.code == 10810) {
            targets.push_back({m->ID, ev->x, ev->y, "teleport of " + at});
            leadsTo[{m->ID, ev->x, ev->y}].push_back({l.Param(0), l.Param(1), l.Param(2)});
          }
          if ((l.code == 10310 || l.code == 10320) && l.Param(0) == 0) targets.push_back({m->ID, ev->x, ev->y, "chest " + at});
        }
    }
  }
  // Map by map: flood from every arrival known so far; reached teleports add their arrivals.
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> arrivals;
  std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> reached;
  const TLcfMapStartPosition& start = g.tree->startPositions;
  arrivals[start.MapId(0)].push_back({start.X(0), start.Y(0)});
  auto touched = [&](const Target& t) {
    const auto& tiles = reached[t.map];
    for (auto [dx, dy] : {std::pair{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}})
      if (tiles.count({t.x + dx, t.y + dy})) return true;
    return false;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [id, starts] : arrivals) {
      TLcfMap* file = nullptr;
      for (const auto& m : g.maps)
        if (m->ID == id) file = m.get();
      if (file == nullptr || file->generate) continue;
      std::optional<std::pair<int32_t, int32_t>> boat;
      if (start.MapId(TLcfMapStartPosition::kBoat) == id)
        boat = std::pair{start.X(TLcfMapStartPosition::kBoat), start.Y(TLcfMapStartPosition::kBoat)};
      auto tiles = Flood(*file, starts, boat);
      if (tiles.size() != reached[id].size()) grew = true;
      reached[id] = std::move(tiles);
    }
    for (const Target& t : targets) {
      if (!touched(t)) continue;
      for (const auto& [map, x, y] : leadsTo[{t.map, t.x, t.y}]) {
        auto& list = arrivals[map];
        if (std::find(list.begin(), list.end(), std::pair{x, y}) == list.end()) {
          list.push_back({x, y});
          grew = true;
        }
      }
    }
  }
  for (const Target& t : targets) {
    const TLcfMap* file = g.Map(t.map);
    if (file && file->generate) continue;
    EXPECT_TRUE(touched(t)) << t.what << " cannot be reached from the start";
  }
  for (const auto& m : g.maps) EXPECT_TRUE(arrivals.count(m->ID)) << "map " << m->ID << " is never entered";
  DataBase().Reset();
}

}  // namespace
}  // namespace qav
