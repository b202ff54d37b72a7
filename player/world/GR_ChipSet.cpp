// Chipset tables and tile drawing.
#include "player/world/GR_ChipSet.h"

#include "player/data/LD_ChipSet.h"
#include "player/core/Assets.h"
#include "platform/Errors.h"
#include "player/world/TileQuarters.h"

namespace qav {

namespace {

// Turns map tile ids into pixels from one 480 x 256 chipset sheet. Setting a chipset loads its
// picture, and ComputeTables then reads the pixels to record where each chip lies, whether it is
// empty or opaque, and its blend partner. PaintTile chooses source blocks by id range and sends
// them through a Painter, which draws on a board for DrawTile or copies indices into a sheet for
// ComposeTile. Loads and table changes raise the generation number, which tells composed layers to
// start again. A chipset must be set before a tile is painted.
constexpr int kSheetWidth = 480;
constexpr int kSheetHeight = 256;

// Origins count in units of 8 pixels: {6, 8} is pixel (48, 64).
constexpr uint8_t kAnimatedOrigin[3][2] = {{6, 8}, {8, 8}, {10, 8}};
constexpr uint8_t kTerrainOrigin[12][2] = {{0, 16}, {6, 16}, {0, 24}, {6, 24}, {12, 0}, {18, 0},
                                           {12, 8}, {18, 8}, {12, 16}, {18, 16}, {12, 24}, {18, 24}};

TRect Block(int x8, int y8, int width, int height) { return RectXYWH(x8 * 8, y8 * 8, width, height); }

}  // namespace

TLcfChipSetGraphic::TLcfChipSetGraphic() { sheet_.SetSize(kSheetWidth, kSheetHeight); }

void TLcfChipSetGraphic::SetChipSet(const TLcfChipSetItem* chipSet) {
  chipSet_ = chipSet;
  // Raised here as well because LoadImage returns early when two records share a picture, while
  // water timing still comes from the new record.
  ++generation_;
  if (chipSet_) LoadImage(chipSet_->picture);
}

void TLcfChipSetGraphic::LoadImage(const std::string& name) {
  // imageName_ starts out empty, so without loaded_ a first request for an empty name would pass
  // as done and the tables would not be computed.
  if (loaded_ && name == imageName_) return;
  imageName_ = name;
  loaded_ = true;
  sheet_.SetSize(kSheetWidth, kSheetHeight);
  // Clearing first keeps the old picture's tiles from showing when the name is empty or no file is
  // found.
  sheet_.ClearSheet();
  if (!name.empty())
    if (auto path = FindAssetToLoad(name, "ChipSet", kImageExtensions)) sheet_.LoadFromFile(*path, true);
  ComputeTables();
}

void TLcfChipSetGraphic::ComputeTables() {
  ++generation_;
  // Water: the whole water area decides one flag shared by the three kinds.
  bool waterOpaque = sheet_.IsSolid(RectXYWH(0, 0, 96, 64)) && sheet_.IsSolid(RectXYWH(0, 64, 48, 64));
  // Chip numbers run 0..2 for water, 3..5 for animated tiles, 6..17 for terrains and 18..161 for
  // plain tiles.
  for (int k = 0; k < 3; ++k) chips_[static_cast<size_t>(k)] = Chip{0, 0, false, waterOpaque, 0};
  for (int k = 0; k < 3; ++k) {
    Chip& c = chips_[static_cast<size_t>(3 + k)];
    c = Chip{kAnimatedOrigin[k][0], kAnimatedOrigin[k][1], false, false, 0};
    c.opaque = sheet_.IsSolid(RectXYWH(48 + 16 * k, 64, 16, 64));
  }
  for (int k = 0; k < 12; ++k) {
    Chip& c = chips_[static_cast<size_t>(6 + k)];
    c = Chip{kTerrainOrigin[k][0], kTerrainOrigin[k][1], false, false, -1};
    c.opaque = sheet_.IsSolid(Block(c.x, c.y, 48, 64));
    // The partner is the first terrain whose top-left block equals this terrain's
    // middle block (the one 16 pixels to the right of the origin).
    TRect middle = Block(c.x + 2, c.y, 16, 16);
    // The search includes the terrain itself, and blendPartner stays -1 when no block matches.
    for (int j = 0; j < 12; ++j) {
      if (sheet_.SameRects(Block(kTerrainOrigin[j][0], kTerrainOrigin[j][1], 16, 16), middle)) {
        c.blendPartner = 6 + j;
        break;
      }
    }
  }
  for (int n = 0; n < 144; ++n) {
    Chip& c = chips_[static_cast<size_t>(18 + n)];
    // Each group of 96 tiles is six wide and sixteen high, and the next group lies 12 units to the
    // right. Tile 100 gets x = 24 + 12 + 8 = 44 and y = 0, which is pixel (352, 0).
    c = Chip{static_cast<uint8_t>(24 + (n / 96) * 12 + (n % 6) * 2), static_cast<uint8_t>(((n % 96) / 6) * 2), false,
             false, -1};
    c.empty = sheet_.IsBlank(Block(c.x, c.y, 16, 16));
    c.opaque = sheet_.IsSolid(Block(c.x, c.y, 16, 16));
  }
  for (int n = 0; n < 144; ++n) {
    // The 48 skips eight rows of six that belong to lower tiles 96..143, so upper tile 0 sits at
    // units (36, 16), pixel (288, 128). As 48 divides by 6, n % 6 and m % 6 are equal.
    int m = n + 48;
    Upper& u = uppers_[static_cast<size_t>(n)];
    u = Upper{static_cast<uint8_t>(36 + (m / 96) * 12 + (n % 6) * 2), static_cast<uint8_t>(((m % 96) / 6) * 2), false};
    u.empty = sheet_.IsBlank(Block(u.x, u.y, 16, 16));
  }
}

bool TLcfChipSetGraphic::IsOpaque(int32_t tileId) const {
  int chip = -1;
  // Ranges of ids share one chip: 4120 gives 6 + 120 / 50 = 8, while plain ids map one to one,
  // 5000 to chip 18.
  if (tileId >= 0 && tileId < 3000) chip = tileId / 1000;
  else if (tileId >= 3000 && tileId < 3150) chip = 3 + (tileId - 3000) / 50;
  else if (tileId >= 4000 && tileId < 4600) chip = 6 + (tileId - 4000) / 50;
  else if (tileId >= 5000 && tileId <= 99999) chip = tileId - 4982;
  // A plain id past the table names no chip: it is simply not opaque.
  if (chip < 0 || chip >= kChipCount) return false;
  return chips_[static_cast<size_t>(chip)].opaque;
}

int TLcfChipSetGraphic::BlendPartner(int chip) const {
  if (chip < 0 || chip > 17) return -1;
  return chip < 6 ? 0 : chips_[static_cast<size_t>(chip)].blendPartner;
}

TBlendPartners TLcfChipSetGraphic::BlendPartners() const {
  TBlendPartners partners{};
  for (size_t chip = 0; chip < partners.size(); ++chip) partners[chip] = static_cast<int16_t>(BlendPartner(static_cast<int>(chip)));
  return partners;
}

// Where a tile's blocks and quarters go: drawn onto a board (scaled when the tile's side is
// not 16), or copied as indices into a sheet.
struct TLcfChipSetGraphic::Painter {
  TNimbraBoard* board = nullptr;
  TNimbraSheet* target = nullptr;
  int size = 16;
  // Mutable because the painter is passed as const down the draw calls, and ComposeTile reads the
  // flag afterwards.
  mutable bool painted = false;

  void Put(TNimbraSheet& sheet, int x, int y, const TRect& source, int side) const {
    painted = true;
    // A target sheet gets an unscaled copy whatever side says, so composing relies on size staying
    // 16.
    if (target != nullptr) target->CopyFrom(x, y, sheet, source);
    else if (side == source.Width()) board->Draw(x, y, sheet, source);
    else board->StretchDraw(RectXYWH(x, y, side, side), sheet, source);
  }
};

void TLcfChipSetGraphic::DrawBlock(const Painter& p, int x, int y, int sourceX, int sourceY) {
  p.Put(sheet_, x, y, Block(sourceX, sourceY, 16, 16), p.size);
}

void TLcfChipSetGraphic::DrawQuarters(const Painter& p, int x, int y, int originX, int originY, const uint8_t (&q)[8]) {
  // Four quarters that form one whole block are copied at once.
  if (q[2] == q[0] + 1 && q[3] == q[1] && q[4] == q[0] && q[5] == q[1] + 1 && q[6] == q[0] + 1 && q[7] == q[1] + 1) {
    DrawBlock(p, x, y, originX + q[0], originY + q[1]);
    return;
  }
  int half = p.size / 2;
  // The order is top-left, top-right, bottom-left, bottom-right. At size 32 each 8-pixel quarter
  // is stretched to 16.
  for (int i = 0; i < 4; ++i) {
    TRect source = Block(originX + q[2 * i], originY + q[2 * i + 1], 8, 8);
    p.Put(sheet_, x + (i % 2) * half, y + (i / 2) * half, source, half);
  }
}

void TLcfChipSetGraphic::DrawTile(TNimbraBoard& board, int x, int y, int32_t tileId, int64_t frame, int size) {
  Painter p;
  p.board = &board;
  p.size = size;
  PaintTile(p, x, y, tileId, frame);
}

bool TLcfChipSetGraphic::ComposeTile(TNimbraSheet& target, int x, int y, int32_t tileId, int64_t frame) {
  Painter p;
  p.target = &target;
  // Copied as plain bytes, index 0 included: the cell starts out as 0, and a composed layer
  // is drawn with the sheet's own transparency, so an empty block still draws nothing.
  const bool transparent = sheet_.Transparent;
  // This also switches off PaintTile's shortcut for empty chips, so an empty chip is copied and
  // counts as painted.
  sheet_.Transparent = false;
  PaintTile(p, x, y, tileId, frame);
  sheet_.Transparent = transparent;
  return p.painted;
}

int TLcfChipSetGraphic::TileFrame(int32_t tileId, int64_t frame) const {
  if (frame < 0 || tileId < 0) return -1;
  if (tileId < 3000) {
    if (!chipSet_) return -1;
    // Without waterAnimation the frames run 0, 1, 2, 1; with it they run 0, 1, 2. At frame 80 with
    // waterSpeed 0 and waterAnimation 0, step is 80 / 24 = 3, which is shown as 1.
    int64_t step = frame / (chipSet_->waterSpeed != 0 ? 12 : 24);
    int shown = chipSet_->waterAnimation != 0 ? static_cast<int>(step % 3) : static_cast<int>(step % 4);
    return shown == 3 ? 1 : shown;
  }
  if (tileId < 4000) return static_cast<int>((frame / 6) % 4);
  return 0;
}

void TLcfChipSetGraphic::PaintTile(const Painter& p, int x, int y, int32_t tileId, int64_t frame) {
  if (!chipSet_) Fail("GR_ChipSet", "a tile is drawn before a chipset is set");
  if (tileId < 0 || frame < 0) return;
  if (tileId < 3000) {
    // Id 1234 splits into kind 1, variant 34 and corners 234 / 50 = 4; bit 2 of corners stands for
    // the bottom-left quarter.
    int kind = tileId / 1000, variant = tileId % 50, corners = (tileId % 1000) / 50;
    uint8_t q[8];
    // The quarters are changed below, so they are copied out of the shared table.
    for (int i = 0; i < 8; ++i) q[i] = kWaterQuarters[variant][i];
    for (int i = 0; i < 4; ++i) {
      uint8_t& qx = q[2 * i];
      uint8_t& qy = q[2 * i + 1];
      // Kind 1 has its own quarters six units to the right, but only for rows 0..7.
      if (kind == 1 && qy < 8) qx = static_cast<uint8_t>(qx + 6);
      if (kind == 2) {
        if (variant == 49) {
          qx = static_cast<uint8_t>(i % 2);
          qy = static_cast<uint8_t>(12 + i / 2);
        } else if (qy == 8) {
          qy = 14;
        } else if (qy == 9) {
          qy = 15;
        }
      }
      // Runs last, so a set corner bit replaces whatever quarter the variant chose.
      if (corners & (1 << i)) {
        qx = static_cast<uint8_t>(i % 2);
        qy = static_cast<uint8_t>((kind == 2 ? 12 : 10) + i / 2);
      }
    }
    const int shown = TileFrame(tileId, frame);
    // Animation frames lie side by side, 2 units (16 pixels) apart. The guards above keep shown
    // within 0..2.
    for (int i = 0; i < 4; ++i) q[2 * i] = static_cast<uint8_t>(q[2 * i] + 2 * shown);
    DrawQuarters(p, x, y, 0, 0, q);
  } else if (tileId < 4000) {
    if (tileId >= 3150) return;
    int kind = (tileId - 3000) / 50;
    const int shown = TileFrame(tileId, frame);
    DrawBlock(p, x, y, kAnimatedOrigin[kind][0], kAnimatedOrigin[kind][1] + 2 * shown);
  } else if (tileId < 5000) {
    if (tileId >= 4600) return;
    int kind = (tileId - 4000) / 50;
    uint8_t q[8];
    for (int i = 0; i < 8; ++i) q[i] = kTerrainQuarters[tileId % 50][i];
    DrawQuarters(p, x, y, kTerrainOrigin[kind][0], kTerrainOrigin[kind][1], q);
  } else if (tileId < 10000) {
    int chip = tileId - 4982;
    // Plain ids past the table come from damaged data: they draw nothing.
    if (chip >= kChipCount) return;
    const Chip& c = chips_[static_cast<size_t>(chip)];
    // Skipping is right only while index 0 is see-through; otherwise the empty block must still
    // cover what lies below.
    if (c.empty && sheet_.Transparent) return;
    DrawBlock(p, x, y, c.x, c.y);
  } else if (tileId < 20000) {
    // Upper ids past the table are clamped to its last entry: 15000 draws the same tile as 10143.
    int index = std::min(tileId - 10000, kUpperCount - 1);
    const Upper& u = uppers_[static_cast<size_t>(index)];
    if (u.empty && sheet_.Transparent) return;
    DrawBlock(p, x, y, u.x, u.y);
  }
}

}  // namespace qav
