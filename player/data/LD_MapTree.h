// The map tree: every map with the settings it hands down, encounter lists, areas
// and the start positions of the party and vehicles.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"

namespace qav {

class TLcfEncountItem : public TTableRecord<TLcfEncountItem, TCatalogItem> {
public:
  explicit TLcfEncountItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  void Clear() override;
  int32_t troopId;  // written unless 0; a cleared record holds 1
};

class TLcfEncount : public TCatalogOf<TLcfEncountItem> {};

inline constexpr uint8_t kNodeRoot = 0, kNodeMap = 1, kNodeArea = 2;

class TLcfMapTreeItem : public TTableRecord<TLcfMapTreeItem, TCatalogItem> {
public:
  explicit TLcfMapTreeItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  void Clear() override;

  // The area rectangle holds the tile (right and bottom exclusive).
  bool AreaContains(int32_t x, int32_t y) const { return area[0] <= x && x < area[2] && area[1] <= y && y < area[3]; }

  std::string name;
  int32_t parentId = 0;  // 0: the top of the tree
  int32_t depth = 0;
  uint8_t nodeType = 0;  // kNodeRoot, kNodeMap, kNodeArea
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  bool expanded = false;
  uint8_t musicMode;       // 0 as the parent, 1 keep what plays, 2 this node's music
  TLcfMusic music;
  uint8_t backgroundMode;  // 0 as the parent, 1 the terrain's, 2 this node's picture
  std::string background;  // folder Backdrop
  uint8_t teleport;        // 0 as the parent, 1 allowed, 2 forbidden
  uint8_t escape;
  uint8_t save;
  TLcfEncount encounters;
  int32_t encounterRate;
  std::array<int32_t, 4> area{};  // left, top, right, bottom in tiles
  bool modified = false;          // run time only
};

class TLcfMapStartPosition : public TTableRecord<TLcfMapStartPosition> {
public:
  static constexpr int kParty = 0, kBoat = 1, kShip = 2, kAirship = 3;
  TLcfMapStartPosition() { Clear(); }
  static const TFieldTable& Fields();

  // Map ID (0: not placed), x and y of group 0..3; 0 outside.
  int32_t MapId(int type) const { return type >= 0 && type < 4 ? positions[type][0] : 0; }
  int32_t X(int type) const { return type >= 0 && type < 4 ? positions[type][1] : 0; }
  int32_t Y(int type) const { return type >= 0 && type < 4 ? positions[type][2] : 0; }

  std::array<std::array<int32_t, 3>, 4> positions;  // map ID, x, y per group
};

class TLcfMapTree : public TCatalogOf<TLcfMapTreeItem> {
public:
  TLcfMapTree() : TCatalogOf("指定的地圖為無效。") {}

  // Loads QAV_RT.lmt from `folder`, first discarding the temporary map file of
  // every map already in the tree.
  void LoadMapTree(const std::string& folder);
  // Signature, map list, tree order, selected map, start positions. Bad signature:
  // "無效的簽署。"; a tree-order ID not in the list: "指定的地圖為無效。".
  void LoadFromBytes(std::span<const uint8_t> bytes);
  std::vector<uint8_t> SaveToBytes() const;

  // The node that decides a setting handed down the tree: the first one, from the
  // map up through its parents, whose value is not 0; nil when none does (the walk
  // stops at parent 0, at a missing node, and after as many steps as there are maps).
  const TLcfMapTreeItem* DecidingNode(int32_t mapId, uint8_t TLcfMapTreeItem::*setting) const;
  // Teleport, escape and saving: allowed when the deciding value is 1, forbidden
  // otherwise; nullopt when nothing decides (the run-time setting stays).
  std::optional<bool> Permission(int32_t mapId, uint8_t TLcfMapTreeItem::*setting) const;
  // The troops that may attack at (x, y) of the map: its own list, then those of
  // each area below it whose rectangle holds the tile.
  std::vector<int32_t> EncounterCandidates(int32_t mapId, int32_t x, int32_t y) const;
  // The map a teleport to `nodeId` goes to: an area's parent map, else the node itself.
  int32_t TeleportMap(int32_t nodeId) const;

  std::vector<int32_t> treeOrder;  // editor's tree order (IDs, each in the list)
  int32_t selectedMap = 0;
  TLcfMapStartPosition startPositions;
};

// Deletes the temporary file of a map (folder "QAV_TEMP" in the temporary folder), if any.
void DiscardTemporaryMap(int32_t mapId);

// The process-wide map tree.
TLcfMapTree& MapTree();

}  // namespace qav
