// The map tree: maps, their music, backdrops, permissions and encounters, and the start positions.
#include "demo/game/MapTree.h"

#include "demo/game/Ids.h"
#include "demo/game/Text.h"

namespace qav::demo {
namespace {

// Rebuilds the map tree from nothing: nodes are created parent first, since a node's depth is read
// from its parent, and each is then given its music, backdrop and encounters where it has them.
// The display order and the start positions of the party and vehicles are filled in last, using
// the same map ids.
TLcfMapTreeItem& Node(TLcfMapTree& tree, int id, const std::string& name, int parent, uint8_t type) {
  TLcfMapTreeItem& n = tree.GetOrCreate(id);
  n.name = T(name);
  n.parentId = parent;
  n.nodeType = type;
  // The root and the top-level maps both have parent 0, so the node type tells them apart. The
  // field is at 1, the cave at 2, the hollow at 3. A parent not yet created would give 1.
  n.depth = parent == 0 ? (type == kNodeRoot ? 0 : 1) : (tree.Find(parent) ? tree.Find(parent)->depth + 1 : 1);
  return n;
}

void Encounters(TLcfMapTreeItem& n, std::initializer_list<int> troops, int rate) {
  // Clearing first makes a repeated call replace the list instead of adding to it.
  n.encounters.Clear();
  for (int t : troops) n.encounters.Append().troopId = t;
  n.encounterRate = rate;
}

}  // namespace

void BuildMapTree(TLcfMapTree& tree) {
  using namespace ids;
  tree.Clear();
  Node(tree, 0, "Ember Vale 餘燼谷", 0, kNodeRoot);
  TLcfMapTreeItem& village = Node(tree, kVillage, "Ember Vale 餘燼谷", 0, kNodeMap);
  village.musicMode = 2;
  village.music.fileName = "Town";
  village.backgroundMode = 2;
  village.background = "Grassland";
  village.teleport = village.escape = village.save = 1;
  // Sets no music or permissions of its own, so those fields keep their defaults.
  Node(tree, kElderHouse, "Elder's House 村長家", kVillage, kNodeMap);
  TLcfMapTreeItem& inn = Node(tree, kInn, "Lantern Inn 燈火旅店", kVillage, kNodeMap);
  inn.musicMode = 2;
  inn.music.fileName = "MusicBox";
  TLcfMapTreeItem& field = Node(tree, kField, "Vale Fields 谷地原野", 0, kNodeMap);
  field.musicMode = 2;
  field.music.fileName = "Field";
  field.backgroundMode = 2;
  field.background = "Grassland";
  field.teleport = field.escape = field.save = 1;
  Encounters(field, {kTwoSlimes, kBatAndSlime}, 25);
  TLcfMapTreeItem& cave = Node(tree, kCave, "Ember Cave 餘燼洞窟", kField, kNodeMap);
  cave.musicMode = 2;
  cave.music.fileName = "Dungeon";
  cave.backgroundMode = 2;
  cave.background = "Cave";
  cave.save = 2;
  Encounters(cave, {kBatAndSlime, kSkeletons}, 30);
  TLcfMapTreeItem& hollow = Node(tree, kHollow, "Deep Hollow 深淵", kCave, kNodeMap);
  hollow.musicMode = 2;
  hollow.music.fileName = "Lullaby";
  Encounters(hollow, {kSkeletons}, 20);
  TLcfMapTreeItem& woods = Node(tree, kForestArea, "Southern Woods 南林", kField, kNodeArea);
  Encounters(woods, {kGoblinPack}, 25);
  // Matches the woods drawn in BuildField: centre (28, 22) with radii 6 and 4 covers x 22 to 34
  // and y 18 to 26, and the last two numbers are one past that. Move both together.
  woods.area = {22, 18, 35, 27};
  // Lists each parent ahead of its children. A new node must be entered here as well as created
  // above.
  tree.treeOrder = {0, kVillage, kElderHouse, kInn, kField, kForestArea, kCave, kHollow};
  tree.selectedMap = kVillage;
  auto& pos = tree.startPositions.positions;
  pos[TLcfMapStartPosition::kParty] = {kVillage, 15, 15};
  pos[TLcfMapStartPosition::kBoat] = {kField, 10, 13};  // at the shore, one step off the beach
  // Deep water just west of the chest island, which covers x 2 to 6 on this row.
  pos[TLcfMapStartPosition::kShip] = {kField, 1, 24};
  pos[TLcfMapStartPosition::kAirship] = {kField, 26, 16};
}

}  // namespace qav::demo
