// Map unit files: size and looping, chipset, two tile layers, panorama, random
// generator settings and the map's events.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "player/data/AutotileEdges.h"
#include "player/data/DataFiles.h"
#include "player/data/FieldTable.h"
#include "player/data/LD_ChipSet.h"
#include "player/data/LD_Event.h"
#include "player/data/LD_MapTree.h"
#include "player/data/MapGeneratorTypes.h"

namespace qav {

// Largest width or height a map file may give (the editor's limit is far below).
inline constexpr int32_t kMaxMapSide = 2000;
inline constexpr const char* kInvalidMapSize = "無效的地圖尺寸。";

// One tile layer: width x height 16-bit tile IDs, row by row from the top.
class TLcfMapLayer {
public:
  explicit TLcfMapLayer(uint16_t fill) : fill_(fill) { Clear(); }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  uint16_t FillTile() const { return fill_; }
  // The tile at (x, y); a position outside is brought in by one width (height)
  // where the layer wraps; -1 when still outside.
  int32_t Tile(int32_t x, int32_t y) const;
  // Does nothing outside the layer.
  void SetTile(int32_t x, int32_t y, uint16_t tile);
  // A new array of the fill tile with the old content where the areas overlap.
  // Sides below 1 or above kMaxMapSide raise EReadError.
  void Resize(int32_t w, int32_t h);
  // 20 x 15 of the fill tile.
  void Clear();
  std::vector<uint16_t>& Tiles() { return tiles_; }
  const std::vector<uint16_t>& Tiles() const { return tiles_; }

  // Autotile joins (lower layer; AutotileJoin.cpp). FixTile recomputes one cell from
  // `tile`: its chip's first ID plus the edge variant its neighbours give (bits outside
  // `keep` come from `tile`'s own variant) and, for water, the deep corners. A position
  // outside, once wrapped, does nothing. `partners` are the chipset picture's blend partners.
  void FixTile(int32_t x, int32_t y, uint8_t keep, uint16_t tile, const TBlendPartners& partners);
  // Sets a cell and re-joins it and its eight neighbours.
  void PlaceTile(int32_t x, int32_t y, uint16_t tile, const TBlendPartners& partners);
  // FixTile with every bit kept on every cell, row by row: the state that placing each
  // cell's tile in any order would leave (joins depend only on the neighbours' chips).
  void JoinAll(const TBlendPartners& partners);
  // Random generation (MapGenerator.cpp): replaces every tile of the layer; the upper
  // layer (fill 10000) gets 2 x 2 objects, the lower one carved floor and walls. Returns
  // the anchors, every one of which ends on floor of the lower layer. A layer narrower
  // than 3 or lower than 4 tiles is left as it is (empty result).
  std::vector<TGeneratorPlace> GenerateLayer(const TGeneratorSettings& settings, const TGeneratorAnchors& anchors,
                                             const TBlendPartners& partners);

  bool wrapX = false;
  bool wrapY = false;

private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint16_t fill_;
  std::vector<uint16_t> tiles_;
};

// A record stored as its own file.
class TLcfBaseMapUnit : public TCatalogItem {
public:
  using TCatalogItem::TCatalogItem;
  virtual void LoadFromFile(const std::string& path);
  virtual void SaveToFile(const std::string& path);
  // The file's bytes: signature, then the chunk list.
  void LoadFromBytes(std::span<const uint8_t> bytes);
  std::vector<uint8_t> SaveToBytes() const;
  virtual const char* Signature() const = 0;
  // Deletes the temporary file of map `id` (if any) and takes that ID.
  void DiscardTemporaryMap(int32_t id);

  bool modified = false;  // run time only
};

inline constexpr uint8_t kLoopVertical = 1, kLoopHorizontal = 2, kLoopBoth = 3;

class TLcfMap : public TTableRecord<TLcfMap, TLcfBaseMapUnit> {
public:
  explicit TLcfMap(int32_t id = 0) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  const char* Signature() const override { return kMapUnitSignature; }
  // Layers (codes 71, 72) are sized by the map when read.
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  void Clear() override;
  // After the chunks: checks the size and sizes the layers from the final width
  // and height, whatever order the chunks came in.
  void LoadFromStream(TReadStream& s) override;
  // The base load, then the looping, the chipset check and the prepare step.
  void LoadFromFile(const std::string& path) override;
  // Raises the save count, then saves.
  void SaveToFile(const std::string& path) override;
  // LoadFromFile of folder + "Map%.4d.lmu", then SetID.
  void LoadMap(const std::string& folder, int32_t id);

  // Sets width and height and resizes both layers.
  void Resize(int32_t w, int32_t h);
  // Entry i (0..17) of the generator's tile IDs (code 62); 0 outside.
  uint16_t GeneratorTile(int i) const { return i >= 0 && i < 18 ? generatorTiles[i] : 0; }
  // The charset names of every page of every event, empty ones skipped.
  std::vector<std::string> CharsetNames() const;

  int32_t chipsetId;
  int32_t width;
  int32_t height;
  uint8_t looping;  // 0 none, 1 vertical, 2 horizontal, 3 both
  bool panorama;
  std::string panoramaName;
  bool panoramaLoopX, panoramaLoopY, panoramaScrollX;
  int32_t panoramaSpeedX;
  bool panoramaScrollY;
  int32_t panoramaSpeedY;
  bool generate;
  int32_t generatorMode;
  bool generator42;
  int32_t generator43, generator44, generator45, generator46, generator47;
  int32_t generatorWide;
  int32_t roomWidth, roomHeight;
  bool clearOuterRing, tallWalls, decoration1, decoration2, object2, object3;
  std::array<uint16_t, 18> tiles60{}, tiles61{}, generatorTiles{};
  TLcfMapLayer lower{0};
  TLcfMapLayer upper{10000};
  TLcfEvent events;
  int32_t saveCount;

  // When set, a load checks the chipset ID against it ("指定的地圖元件為無效。").
  const TLcfChipSet* chipsets = nullptr;
  // When set, a load ends with it: the map world prepares the chipset and charset
  // graphics here. Data tests leave it empty.
  std::function<void(TLcfMap&)> prepare;
};

}  // namespace qav
