// Record tables and loading of the map tree, and the walks over it.
#include "player/data/LD_MapTree.h"

#include <filesystem>

#include "player/data/DataFiles.h"

namespace qav {

// Reads and writes the map tree and answers questions that depend on a node's place in it. The
// tree file holds the node list, the editor's order, the selected map and the start positions, and
// loading and saving must follow that same sequence. Settings pass down through parentId:
// DecidingNode climbs to the first node with a value of its own, and Permission turns that value
// into a yes or no. Encounter and teleport lookups treat areas as children of their map.
const TFieldTable& TLcfEncountItem::Fields() {
  static const TFieldTable table{TFieldRows{{IntField<&TLcfEncountItem::troopId>(1, "troopId", 0)}}};
  return table;
}

void TLcfEncountItem::Clear() {
  TTableRecord::Clear();
  // Replaces the table's default of 0, so it has to follow the base reset. As 1 differs from that
  // default, a new entry's troop is written out.
  troopId = 1;
}

const TFieldTable& TLcfMapTreeItem::Fields() {
  using M = TLcfMapTreeItem;
  static const TFieldTable table{TFieldRows{{
      StrField<&M::name>(1, "name", kOmitEmpty),
      IntField<&M::parentId>(2, "parentId", 0),
      IntField<&M::depth>(3, "depth", 0),
      BytesField<&M::nodeType>(4, "nodeType", 0),
      IntField<&M::scrollX>(5, "scrollX", 0),
      IntField<&M::scrollY>(6, "scrollY", 0),
      BoolField<&M::expanded>(7, "expanded", false),
      BytesField<&M::musicMode>(11, "musicMode", 0),
      ItemField<&M::music>(12, "music"),
      BytesField<&M::backgroundMode>(21, "backgroundMode", 0),
      StrField<&M::background>(22, "background", kOmitEmpty),
      BytesField<&M::teleport>(31, "teleport", 0),
      BytesField<&M::escape>(32, "escape", 0),
      BytesField<&M::save>(33, "save", 0),
      CatalogField<&M::encounters>(41, "encounters"),
      IntField<&M::encounterRate>(44, "encounterRate", 25),
      BytesField<&M::area>(51, "area").With(TFieldHint::Ints32),
  }}};
  return table;
}

void TLcfMapTreeItem::Clear() {
  // Only the settings; the editor's fields keep their values (0 in a fresh record).
  music.Clear();
  // With 0 a node decides nothing itself, and DecidingNode goes on to its parent.
  musicMode = backgroundMode = teleport = escape = save = 0;
  background.clear();
  encounters.Clear();
  // The table's reset is not called here, so this has to repeat the default given for code 44.
  encounterRate = 25;
}

const TFieldTable& TLcfMapStartPosition::Fields() {
  using S = TLcfMapStartPosition;
  static const TFieldTable table = [] {
    std::vector<TFieldRow> rows;
    static constexpr const char* names[4][3] = {{"partyMap", "partyX", "partyY"},
                                                 {"boatMap", "boatX", "boatY"},
                                                 {"shipMap", "shipX", "shipY"},
                                                 {"airshipMap", "airshipX", "airshipY"}};
    // The rows take plain function pointers, and only lambdas without captures convert to those.
    // Each one therefore spells out its indexes instead of using the loop variables below.
    static constexpr void* (*fields[4][3])(TCatalogBaseItem&) = {
        {[](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[0][0]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[0][1]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[0][2]; }},
        {[](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[1][0]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[1][1]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[1][2]; }},
        {[](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[2][0]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[2][1]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[2][2]; }},
        {[](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[3][0]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[3][1]; },
         [](TCatalogBaseItem& r) -> void* { return &static_cast<S&>(r).positions[3][2]; }},
    };
    for (int g = 0; g < 4; ++g)
      for (int k = 0; k < 3; ++k) {
        TFieldRow r;
        // Each group starts ten codes after the one before: g = 2, k = 1 gives 22, shipX. The
        // codes are 1 to 3, 11 to 13, 21 to 23 and 31 to 33.
        r.code = g * 10 + k + 1, r.kind = TFieldKind::Int, r.name = names[g][k], r.field = fields[g][k];
        rows.push_back(r);
      }
    return TFieldTable(rows);
  }();
  return table;
}

void TLcfMapTree::LoadMapTree(const std::string& folder) {
  // This must come before the load, which replaces the list these IDs are taken from.
  for (size_t i = 0; i < Count(); ++i) {
    DiscardTemporaryMap(ItemAt(i)->ID);
    ItemAt(i)->modified = false;
  }
  LoadDataFile(JoinPath(folder, MapTreeFileName()), [this](std::span<const uint8_t> bytes) { LoadFromBytes(bytes); });
}

void TLcfMapTree::LoadFromBytes(std::span<const uint8_t> bytes) {
  TReadStream s(bytes);
  // The check precedes any change, so a wrong signature leaves the tree in memory as it was.
  if (ReadCompressedString(s) != kMapTreeSignature) throw EReadError(kInvalidSignature, 0);
  LoadFromStream(s);
  treeOrder.clear();
  uint32_t n = static_cast<uint32_t>(ReadCompressedInt(s));
  // Each ID takes at least one byte, so a count above the bytes left cannot be met and is refused
  // before memory is reserved. A negative count fails as well: -1 turns into 4294967295 in the
  // cast.
  if (n > s.Left()) throw EReadError(kStreamReadError, s.Position());
  treeOrder.reserve(n);
  // ById raises for an unknown ID, which is why the node list has to be loaded first.
  for (uint32_t i = 0; i < n; ++i) treeOrder.push_back(ById(ReadCompressedInt(s)).ID);
  selectedMap = ReadCompressedInt(s);
  startPositions.LoadFromStream(s);
}

std::vector<uint8_t> TLcfMapTree::SaveToBytes() const {
  TWriteStream w;
  WriteCompressedString(w, kMapTreeSignature);
  SaveToStream(w);
  WriteCompressedInt(w, static_cast<int32_t>(treeOrder.size()));
  for (int32_t id : treeOrder) WriteCompressedInt(w, id);
  WriteCompressedInt(w, selectedMap);
  startPositions.SaveToStream(w);
  return w.Take();
}

// The member pointer lets one walk serve every byte setting where 0 means inherit. If map 5 has
// teleport 0 and its parent 2 has teleport 2, node 2 is returned and Permission answers false.
const TLcfMapTreeItem* TLcfMapTree::DecidingNode(int32_t mapId, uint8_t TLcfMapTreeItem::*setting) const {
  const TLcfMapTreeItem* node = Find(mapId);
  // A parent loop in a file cannot hang the walk: no real path is longer than the list.
  for (size_t steps = 0; node && steps <= Count(); ++steps) {
    if (node->*setting != 0) return node;
    // The walk ends here without looking up ID 0, so a root node stored under that ID is not asked
    // as a parent.
    if (node->parentId == 0) return nullptr;
    node = Find(node->parentId);
  }
  return nullptr;
}

std::optional<bool> TLcfMapTree::Permission(int32_t mapId, uint8_t TLcfMapTreeItem::*setting) const {
  const TLcfMapTreeItem* node = DecidingNode(mapId, setting);
  if (!node) return std::nullopt;
  return node->*setting == 1;
}

// Troops are not merged: one listed by the map and by a matching area appears twice, as does one
// shared by overlapping areas. An unknown map without areas gives an empty list.
std::vector<int32_t> TLcfMapTree::EncounterCandidates(int32_t mapId, int32_t x, int32_t y) const {
  std::vector<int32_t> out;
  if (const TLcfMapTreeItem* map = Find(mapId))
    for (size_t i = 0; i < map->encounters.Count(); ++i) out.push_back(map->encounters.ItemAt(i)->troopId);
  for (size_t n = 0; n < Count(); ++n) {
    const TLcfMapTreeItem* node = ItemAt(n);
    // Only areas directly under the map count. An area with left 2 and right 5 holds x = 4 but not
    // x = 5.
    if (node->nodeType != kNodeArea || node->parentId != mapId || !node->AreaContains(x, y)) continue;
    for (size_t i = 0; i < node->encounters.Count(); ++i) out.push_back(node->encounters.ItemAt(i)->troopId);
  }
  return out;
}

int32_t TLcfMapTree::TeleportMap(int32_t nodeId) const {
  const TLcfMapTreeItem* node = Find(nodeId);
  // An ID missing from the tree comes back unchanged, so the result need not name an existing
  // node.
  return node && node->nodeType == kNodeArea ? node->parentId : nodeId;
}

void DiscardTemporaryMap(int32_t mapId) {
  std::error_code ec;
  // The error_code overloads keep file system failures from throwing. Without a temporary folder
  // nothing is done, and a file that is not there is no error to remove.
  auto temp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::filesystem::remove(temp / "QAV_TEMP" / MapFileName(mapId), ec);
}

TLcfMapTree& MapTree() {
  // Built on the first call, and the same object is returned from then on.
  static TLcfMapTree tree;
  return tree;
}

}  // namespace qav
