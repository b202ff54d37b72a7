// Chipsets: terrain and passability tables by tile type, and the tile ID mapping.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr int kLowerTileTypes = 162;
inline constexpr int kUpperTileTypes = 144;

// Passability flag bits.
inline constexpr uint8_t kPassDirections = 0x0F;  // one bit per direction
inline constexpr uint8_t kPassAbove = 0x10;       // drawn above characters
inline constexpr uint8_t kPassWall = 0x20;        // lower layer: wall-type edges
inline constexpr uint8_t kPassCounter = 0x40;     // upper layer: a counter

// Lower-table index of a lower tile ID (-1 for none), upper-table index of an upper
// tile ID (10000 and above, held to 0..143; -1 below 10000).
int LowerTileIndex(int32_t tileId);
int UpperTileIndex(int32_t tileId);

class TLcfChipSetItem : public TTableRecord<TLcfChipSetItem, TCatalogItem> {
public:
  explicit TLcfChipSetItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  // When writing, the three tables are described only when they differ from
  // their cleared state.
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  void Clear() override;

  // Table entries by index (0 outside the range).
  int32_t Terrain(int index) const;
  uint8_t LowerFlags(int index) const;
  uint8_t UpperFlags(int index) const;
  // The same by tile ID through the mapping above.
  int32_t TerrainOfTile(int32_t tileId) const { return Terrain(LowerTileIndex(tileId)); }
  uint8_t LowerFlagsOfTile(int32_t tileId) const { return LowerFlags(LowerTileIndex(tileId)); }
  uint8_t UpperFlagsOfTile(int32_t tileId) const { return UpperFlags(UpperTileIndex(tileId)); }

  std::string name;
  std::string picture;  // folder ChipSet
  std::array<uint16_t, kLowerTileTypes> terrain;
  std::array<uint8_t, kLowerTileTypes> lowerFlags;
  std::array<uint8_t, kUpperTileTypes> upperFlags;
  int32_t waterAnimation;  // 0 frames 1,2,3,2; otherwise 1,2,3
  int32_t waterSpeed;      // 0 a step every 24 frames, otherwise every 12
};

class TLcfChipSet : public TCatalogOf<TLcfChipSetItem> {
public:
  TLcfChipSet() : TCatalogOf("指定的地圖元件為無效。") {}
};

}  // namespace qav
