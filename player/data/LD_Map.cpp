// Record table, layers and file handling of map units.
#include "player/data/LD_Map.h"

#include <algorithm>

#include "player/data/DataFiles.h"

namespace qav {

// Stores a map's tiles and moves whole map units between files, bytes and records. A file load
// checks the signature, reads the chunk list, fits both layers to the final size, and then sets
// the wrapping, checks the chipset and runs the prepare step. Saving writes the signature and the
// same chunks. Width and height live both in the map and in each layer, so a change of size has to
// go through the map's Resize or a load to keep them equal.
int32_t TLcfMapLayer::Tile(int32_t x, int32_t y) const {
  if (wrapX) {
    // Only one width is added or taken away: with width 20, x = -1 becomes 19 and x = 20 becomes
    // 0, but x = -21 becomes -1 and ends as outside.
    if (x < 0) x += width_;
    else if (x >= width_) x -= width_;
  }
  if (wrapY) {
    if (y < 0) y += height_;
    else if (y >= height_) y -= height_;
  }
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return -1;
  return tiles_[static_cast<size_t>(y) * width_ + x];
}

void TLcfMapLayer::SetTile(int32_t x, int32_t y, uint16_t tile) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  tiles_[static_cast<size_t>(y) * width_ + x] = tile;
}

// The size check comes before the multiplication, so a layer never holds more than 2000 x 2000
// tiles. The new array is complete before any member changes, so a failed allocation leaves the
// old layer whole.
void TLcfMapLayer::Resize(int32_t w, int32_t h) {
  if (w < 1 || h < 1 || w > kMaxMapSide || h > kMaxMapSide) throw EReadError(kInvalidMapSize);
  if (w == width_ && h == height_) return;
  std::vector<uint16_t> next(static_cast<size_t>(w) * static_cast<size_t>(h), fill_);
  for (int32_t y = 0; y < std::min(h, height_); ++y)
    for (int32_t x = 0; x < std::min(w, width_); ++x)
      next[static_cast<size_t>(y) * w + x] = tiles_[static_cast<size_t>(y) * width_ + x];
  tiles_ = std::move(next);
  width_ = w;
  height_ = h;
}

// The wrap flags are not touched here; the map's own Clear resets them.
void TLcfMapLayer::Clear() {
  width_ = 20;
  height_ = 15;
  tiles_.assign(static_cast<size_t>(width_) * height_, fill_);
}

void TLcfBaseMapUnit::LoadFromBytes(std::span<const uint8_t> bytes) {
  // The chunk list's load clears the record first; a file refused before it is reached
  // leaves the record cleared all the same.
  TReadStream s(bytes);
  bool ours = false;
  try {
    ours = ReadCompressedString(s) == Signature();
  } catch (const EReadError&) {
    Clear();
    throw;
  }
  if (!ours) {
    Clear();
    throw EReadError(kInvalidSignature, 0);
  }
  LoadFromStream(s);
}

std::vector<uint8_t> TLcfBaseMapUnit::SaveToBytes() const {
  TWriteStream w;
  WriteCompressedString(w, Signature());
  SaveToStream(w);
  return w.Take();
}

void TLcfBaseMapUnit::DiscardTemporaryMap(int32_t id) {
  // The qualifier is needed: inside the class the plain name finds this method first, and the call
  // would recurse without end.
  qav::DiscardTemporaryMap(id);
  SetID(id);
}

void TLcfBaseMapUnit::LoadFromFile(const std::string& path) {
  LoadDataFile(path, [this](std::span<const uint8_t> bytes) { LoadFromBytes(bytes); });
}

void TLcfBaseMapUnit::SaveToFile(const std::string& path) {
  // The flag is cleared after the write, so an exception from it leaves the record marked as
  // modified.
  WriteDataFile(path, SaveToBytes());
  modified = false;
}

// Codes 71 and 72 have no row because their length depends on the map's size; DescribeField
// supplies them.
const TFieldTable& TLcfMap::Fields() {
  using M = TLcfMap;
  static const TFieldTable table{TFieldRows{{
      IntField<&M::chipsetId>(1, "chipsetId", 1),
      IntField<&M::width>(2, "width", 20),
      IntField<&M::height>(3, "height", 15),
      BytesField<&M::looping>(11, "looping", 0),
      BoolField<&M::panorama>(31, "panorama", false),
      StrField<&M::panoramaName>(32, "panoramaName", kOmitEmpty),
      BoolField<&M::panoramaLoopX>(33, "panoramaLoopX", false),
      BoolField<&M::panoramaLoopY>(34, "panoramaLoopY", false),
      BoolField<&M::panoramaScrollX>(35, "panoramaScrollX", false),
      IntField<&M::panoramaSpeedX>(36, "panoramaSpeedX", 0),
      BoolField<&M::panoramaScrollY>(37, "panoramaScrollY", false),
      IntField<&M::panoramaSpeedY>(38, "panoramaSpeedY", 0),
      BoolField<&M::generate>(40, "generate", false),
      IntField<&M::generatorMode>(41, "generatorMode", 0),
      BoolField<&M::generator42>(42, "generator42", false),
      IntField<&M::generator43>(43, "generator43", 0),
      IntField<&M::generator44>(44, "generator44", 0),
      IntField<&M::generator45>(45, "generator45", 0),
      IntField<&M::generator46>(46, "generator46", 0),
      IntField<&M::generator47>(47, "generator47", 0),
      IntField<&M::generatorWide>(48, "generatorWide", 0),
      IntField<&M::roomWidth>(49, "roomWidth", 4),
      IntField<&M::roomHeight>(50, "roomHeight", 2),
      BoolField<&M::clearOuterRing>(51, "clearOuterRing", true),
      BoolField<&M::tallWalls>(52, "tallWalls", true),
      BoolField<&M::decoration1>(53, "decoration1", true),
      BoolField<&M::decoration2>(54, "decoration2", true),
      BoolField<&M::object2>(55, "object2", true),
      BoolField<&M::object3>(56, "object3", true),
      // Cleared with the rest, so one map never inherits another's generator tiles.
      BytesField<&M::tiles60>(60, "tiles60").With(TFieldHint::Words16),
      BytesField<&M::tiles61>(61, "tiles61").With(TFieldHint::Words16),
      BytesField<&M::generatorTiles>(62, "generatorTiles").With(TFieldHint::Words16),
      CatalogField<&M::events>(81, "events"),
      IntField<&M::saveCount>(91, "saveCount", 0),
  }}};
  return table;
}

void TLcfMap::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  if (code == 71 || code == 72) {
    TLcfMapLayer& layer = code == 71 ? lower : upper;
    // Sizing comes before the pointer and byte count are taken, as a resize replaces the array. A
    // 20 x 15 layer is described as 300 tiles, or 600 bytes.
    if (reading) layer.Resize(width, height);
    // The layer's own tiles: what the writer writes is always what is held.
    d.SetGeneral(TFieldKind::Bytes, layer.Tiles().data(), static_cast<uint32_t>(layer.Tiles().size() * 2));
    d.name = code == 71 ? "lowerLayer" : "upperLayer";
    d.hint = TFieldHint::Words16;
    return;
  }
  TTableRecord::DescribeField(code, d, reading);
}

void TLcfMap::Clear() {
  TTableRecord::Clear();
  lower.Clear();
  upper.Clear();
  lower.wrapX = lower.wrapY = upper.wrapX = upper.wrapY = false;
}

void TLcfMap::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // This also covers a file without layer chunks, whose layers then hold fill tiles at the map's
  // size. An unusable width or height raises here.
  lower.Resize(width, height);
  upper.Resize(width, height);
}

void TLcfMap::LoadFromFile(const std::string& path) {
  // The load clears the wrap flags along with the record, so they can only be derived from looping
  // afterwards. LoadFromBytes alone leaves both layers unwrapped.
  TTableRecord::LoadFromFile(path);
  bool loopX = looping == kLoopHorizontal || looping == kLoopBoth;
  bool loopY = looping == kLoopVertical || looping == kLoopBoth;
  lower.wrapX = upper.wrapX = loopX;
  lower.wrapY = upper.wrapY = loopY;
  // Only the lookup matters, as ById raises for a chipset the list lacks; prepare therefore runs
  // only after the ID has passed.
  if (chipsets) chipsets->ById(chipsetId);
  if (prepare) prepare(*this);
}

void TLcfMap::SaveToFile(const std::string& path) {
  // The count goes up before the record is turned into bytes, so the file holds the new value.
  ++saveCount;
  TTableRecord::SaveToFile(path);
}

void TLcfMap::LoadMap(const std::string& folder, int32_t id) {
  LoadFromFile(JoinPath(folder, MapFileName(id)));
  // The ID is set after the load, and so after the prepare step has run.
  SetID(id);
}

void TLcfMap::Resize(int32_t w, int32_t h) {
  // A refused size raises here, before either layer or the map's own width and height have
  // changed.
  lower.Resize(w, h);
  upper.Resize(w, h);
  width = w;
  height = h;
}

// Names follow event and page order, and a charset used by several pages appears once for each.
std::vector<std::string> TLcfMap::CharsetNames() const {
  std::vector<std::string> out;
  for (size_t e = 0; e < events.Count(); ++e) {
    const TLcfEventItem* ev = events.ItemAt(e);
    for (size_t p = 0; p < ev->pages.Count(); ++p)
      if (!ev->pages.ItemAt(p)->charsetName.empty()) out.push_back(ev->pages.ItemAt(p)->charsetName);
  }
  return out;
}

}  // namespace qav
