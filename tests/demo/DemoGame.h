// The built demo game read through the player's own readers, for the demo's tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"

namespace qav {

// Finds the build folder and loads the demo game in it into one object that owns the database, the
// map tree and the maps. The tree has to be read before the maps, because its nodes say which map
// files exist. ForEachList then walks the loaded data and passes each command list to a callback
// with a label for failure messages.
inline std::string BuildFolder() {
  const char* bin = std::getenv("QAV_BIN");
  // With QAV_BIN set to /x/build/bin this gives /x/build. The variable must not end in a slash,
  // since the parent would then be /x/build/bin. Without it the path is relative to the working
  // directory.
  return bin ? std::filesystem::path(bin).parent_path().string() : std::string("build");
}

// The whole demo game read through the player's readers.
struct DemoGame {
  std::string folder = BuildFolder() + "/demo-game/";
  std::unique_ptr<TLcfDataBase> db = std::make_unique<TLcfDataBase>();
  std::unique_ptr<TLcfMapTree> tree = std::make_unique<TLcfMapTree>();
  std::vector<std::unique_ptr<TLcfMap>> maps;

  DemoGame() {
    db->Reset();
    db->LoadFromBytes(ReadDataFile(folder + kDataBaseFileName));
    tree->LoadFromBytes(ReadDataFile(folder + kMapTreeFileName));
    for (size_t i = 0; i < tree->Count(); ++i) {
      const TLcfMapTreeItem* node = tree->ItemAt(i);
      // Other kinds of node are skipped, so no map file is looked for under their IDs.
      if (node->nodeType != kNodeMap) continue;
      auto map = std::make_unique<TLcfMap>(node->ID);
      map->LoadFromBytes(ReadDataFile(folder + MapFileName(node->ID)));
      maps.push_back(std::move(map));
    }
  }
  // The pointer belongs to this object and must not outlive it; an unknown ID gives null, which
  // callers have to check.
  const TLcfMap* Map(int32_t id) const {
    for (const auto& m : maps)
      if (m->ID == id) return m.get();
    return nullptr;
  }
};

// Every command list of the game with a label.
template <class F>
void ForEachList(const DemoGame& g, F&& f) {
  for (size_t i = 0; i < g.db->commonEvents.Count(); ++i)
    f(g.db->commonEvents.ItemAt(i)->commands, "common event " + std::to_string(g.db->commonEvents.ItemAt(i)->ID));
  for (size_t i = 0; i < g.db->troops.Count(); ++i) {
    const TLcfMonGroupItem* t = g.db->troops.ItemAt(i);
    for (size_t p = 0; p < t->pages.Count(); ++p) f(t->pages.ItemAt(p)->commands, "troop " + std::to_string(t->ID));
  }
  for (const auto& m : g.maps)
    for (size_t e = 0; e < m->events.Count(); ++e) {
      const TLcfEventItem* ev = m->events.ItemAt(e);
      for (size_t p = 0; p < ev->pages.Count(); ++p)
        f(ev->pages.ItemAt(p)->commands, "map " + std::to_string(m->ID) + " event " + std::to_string(ev->ID));
    }
}

}  // namespace qav
