// TLcfChipSetGraphic: the current chipset's tile sheet, its chip tables, and drawing of
// any map tile by its tile id (autotiles from 8x8 quarters, animated water and tiles).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "player/data/AutotileEdges.h"
#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"
#include "player/world/TileLayerCache.h"

namespace qav {

class TLcfChipSetItem;

inline constexpr int kChipCount = 162;
inline constexpr int kUpperCount = 144;

class TLcfChipSetGraphic {
public:
  struct Chip {
    uint8_t x = 0;  // source origin in 8-pixel units
    uint8_t y = 0;
    bool empty = false;
    bool opaque = false;
    int blendPartner = -1;  // chips 6..17 only
  };
  struct Upper {
    uint8_t x = 0;
    uint8_t y = 0;
    bool empty = false;
  };

  TLcfChipSetGraphic();

  // Remembers the record (not owned) and loads its picture.
  void SetChipSet(const TLcfChipSetItem* chipSet);
  const TLcfChipSetItem* ChipSet() const { return chipSet_; }
  // Loads ChipSet/<name> unless it is the loaded one; raises the loader's errors.
  void LoadImage(const std::string& name);
  // Recomputes the chip and upper tables from the sheet's pixels.
  void ComputeTables();

  // Draws tile `tileId` with its top-left at (x, y); `frame` is the system frame counter.
  // Ids that name no tile (negative, 3150..3999, 4600..4999, plain tiles past the table,
  // 20000 and above) draw nothing.
  void DrawTile(TNimbraBoard& board, int x, int y, int32_t tileId, int64_t frame, int size = 16);
  // Copies the indices of tile `tileId` (side 16) into `target` at (x, y), whose 16 x 16
  // cell must hold index 0; true when the tile draws anything there. Drawing the target
  // through this sheet's colours (TNimbraBoard::DrawThrough) then equals DrawTile.
  bool ComposeTile(TNimbraSheet& target, int x, int y, int32_t tileId, int64_t frame);
  // The animation frame tile `tileId` shows at system frame `frame` (0 for still tiles).
  int TileFrame(int32_t tileId, int64_t frame) const;
  // The visible lower and upper layers, composed (kept here so they live as long as the
  // sheet).
  TTileLayerCache& LowerLayer() { return lowerLayer_; }
  TTileLayerCache& UpperLayer() { return upperLayer_; }
  // Counts loads and table changes, so composed layers know when to start again.
  uint64_t Generation() const { return generation_; }
  // The opaque flag of a lower tile's chip; false for ids that name no chip.
  bool IsOpaque(int32_t tileId) const;
  // Chips 0..17: the stored partner (0 for chips 0..5); anything else -1.
  int BlendPartner(int chip) const;
  // BlendPartner of chips 0..17, as the map generator joins autotiles with them.
  TBlendPartners BlendPartners() const;
  void SetTransparent(bool transparent) { sheet_.Transparent = transparent; }
  void SetOpacityLevel(int level) { sheet_.Opacity = 255 - 30 * level; }

  TNimbraSheet& Sheet() { return sheet_; }
  const std::string& ImageName() const { return imageName_; }
  const Chip& ChipAt(int chip) const { return chips_[static_cast<size_t>(chip)]; }
  const Upper& UpperAt(int index) const { return uppers_[static_cast<size_t>(index)]; }

private:
  struct Painter;
  void PaintTile(const Painter& p, int x, int y, int32_t tileId, int64_t frame);
  void DrawQuarters(const Painter& p, int x, int y, int originX, int originY, const uint8_t (&quarters)[8]);
  void DrawBlock(const Painter& p, int x, int y, int sourceX, int sourceY);

  const TLcfChipSetItem* chipSet_ = nullptr;
  std::string imageName_;
  bool loaded_ = false;
  uint64_t generation_ = 0;
  TTileLayerCache lowerLayer_;
  TTileLayerCache upperLayer_;
  TNimbraSheet sheet_;
  std::array<Chip, kChipCount> chips_{};
  std::array<Upper, kUpperCount> uppers_{};
};

}  // namespace qav
