// Joining lower-layer autotiles to their neighbours: FixTile and PlaceTile of a layer.
#include <algorithm>
#include <cstddef>

#include "player/data/AutotileEdges.h"
#include "player/data/LD_Map.h"

namespace qav {

namespace {

// Neighbour offsets in edge-mask bit order: NW, NE, SE, SW, W, N, E, S.
constexpr int32_t kDx[8] = {-1, 1, 1, -1, -1, 0, 1, 0};
constexpr int32_t kDy[8] = {-1, -1, 1, 1, 0, -1, 0, 1};
constexpr int kNW = 0, kNE = 1, kSE = 2, kSW = 3, kW = 4, kN = 5, kE = 6, kS = 7;

int32_t PartnerOf(int32_t chip, const TBlendPartners& partners) {
  return chip >= 0 && chip < static_cast<int32_t>(partners.size()) ? partners[static_cast<size_t>(chip)] : -1;
}

// Whether neighbour chip q shows an edge toward a cell of chip p: outside cells and water
// or animated chips among themselves never do.
inline bool Differs(int32_t p, int32_t q, const TBlendPartners& partners) {
  return (q != -1) & (q != p) & (PartnerOf(q, partners) != p) & ((p >= 6) | (q >= 6));
}

// Deep-corner bits of water chip p (1 NW, 2 NE, 4 SW, 8 SE) from the neighbours' chips and
// the cell's edge mask.
int32_t DeepCorners(int32_t p, uint8_t mask, const int32_t (&chips)[8]) {
  struct Corner {
    int diagonal, sideA, sideB, bit;
  };
  static constexpr Corner kCorners[4] = {{kNW, kN, kW, 1}, {kNE, kN, kE, 2}, {kSW, kS, kW, 4}, {kSE, kS, kE, 8}};
  int32_t bits = 0;
  for (const Corner& c : kCorners) {
    bool all;
    if (p == 2)
      all = chips[c.diagonal] < 2 && chips[c.sideA] < 2 && chips[c.sideB] < 2;
    else
      all = (mask & (1u << c.diagonal)) == 0 && chips[c.sideA] == 2 && chips[c.sideB] == 2;
    if (all) bits |= c.bit;
  }
  return bits;
}

// The joined tile of a cell that is to hold `t` (variant 49 already read as 0), with its
// neighbours' chips in mask bit order.
inline int32_t JoinedTile(int32_t t, uint8_t keep, const int32_t (&chips)[8], const TBlendPartners& partners) {
  const int32_t p = ChipOfTile(t);
  int32_t next = FirstTileOfChip(p);
  if (p >= 18) return next;  // plain tiles have no edges
  uint8_t mask = 0;
  for (int i = 0; i < 8; ++i) mask |= static_cast<uint8_t>(Differs(p, chips[i], partners) << i);
  const uint8_t old = VariantMask(t % 50);
  mask = static_cast<uint8_t>((mask & keep) | (old & ~keep));
  next += MaskVariant(mask);
  if (p < 3) next += 50 * DeepCorners(p, mask, chips);
  return next;
}

int32_t ReadAsVariantZero(int32_t t) { return t < 5000 && t % 50 == 49 ? t - 49 : t; }

}  // namespace

void TLcfMapLayer::FixTile(int32_t x, int32_t y, uint8_t keep, uint16_t tile, const TBlendPartners& partners) {
  if (wrapX) {
    if (x < 0) x += width_;
    else if (x >= width_) x -= width_;
  }
  if (wrapY) {
    if (y < 0) y += height_;
    else if (y >= height_) y -= height_;
  }
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  const int32_t t = ReadAsVariantZero(tile);
  int32_t chips[8];
  if (ChipOfTile(t) < 18) {
    const bool inside = x > 0 && y > 0 && x + 1 < width_ && y + 1 < height_;
    const uint16_t* cell = tiles_.data() + static_cast<size_t>(y) * width_ + x;
    for (int i = 0; i < 8; ++i)
      chips[i] = ChipOfTile(inside ? cell[kDy[i] * width_ + kDx[i]] : Tile(x + kDx[i], y + kDy[i]));
  }
  const int32_t next = JoinedTile(t, keep, chips, partners);
  uint16_t& current = tiles_[static_cast<size_t>(y) * width_ + x];
  if (current != next) current = static_cast<uint16_t>(next);
}

void TLcfMapLayer::PlaceTile(int32_t x, int32_t y, uint16_t tile, const TBlendPartners& partners) {
  FixTile(x, y, 255, tile, partners);
  // Each neighbour re-joins only the bits that face the placed cell (and the corners beside them).
  struct Neighbour {
    int32_t dx, dy;
    uint8_t keep;
  };
  static constexpr Neighbour kOrder[8] = {{-1, -1, 4}, {0, -1, 140}, {1, -1, 8}, {-1, 0, 70},
                                          {1, 0, 25},  {-1, 1, 2},   {0, 1, 35}, {1, 1, 1}};
  for (const Neighbour& n : kOrder) {
    const int32_t current = Tile(x + n.dx, y + n.dy);
    if (current < 0) continue;
    FixTile(x + n.dx, y + n.dy, n.keep, static_cast<uint16_t>(current), partners);
  }
}

void TLcfMapLayer::JoinAll(const TBlendPartners& partners) {
  // The chip of every cell once, framed by one cell on each side that holds the wrapped
  // neighbour or -1 (outside), so that the cells read no tile twice and test no edge.
  // Plain chips (18 and up) all join alike toward an autotile, so they are kept as 18.
  const size_t pw = static_cast<size_t>(width_) + 2;
  std::vector<int8_t> chips(pw * (static_cast<size_t>(height_) + 2), -1);
  for (int32_t y = 0; y < height_; ++y) {
    int8_t* row = chips.data() + (static_cast<size_t>(y) + 1) * pw;
    const uint16_t* tiles = tiles_.data() + static_cast<size_t>(y) * width_;
    for (int32_t x = 0; x < width_; ++x) row[x + 1] = static_cast<int8_t>(std::min(ChipOfTile(tiles[x]), 18));
    if (wrapX) {
      row[0] = row[width_];
      row[width_ + 1] = row[1];
    }
  }
  if (wrapY) {
    std::copy_n(chips.data() + static_cast<size_t>(height_) * pw, pw, chips.data());
    std::copy_n(chips.data() + pw, pw, chips.data() + (static_cast<size_t>(height_) + 1) * pw);
  }
  const ptrdiff_t stride = static_cast<ptrdiff_t>(pw);
  const ptrdiff_t offsets[8] = {-stride - 1, -stride + 1, stride + 1, stride - 1, -1, -stride, 1, stride};
  // differs[p][q + 1]: whether a neighbour of chip q (-1..18) shows an edge toward chip p.
  uint8_t differs[18][20];
  for (int32_t p = 0; p < 18; ++p)
    for (int32_t q = -1; q <= 18; ++q) differs[p][q + 1] = Differs(p, q, partners) ? 1 : 0;
  for (int32_t y = 0; y < height_; ++y) {
    const int8_t* centre = chips.data() + (static_cast<size_t>(y) + 1) * pw + 1;
    uint16_t* tiles = tiles_.data() + static_cast<size_t>(y) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      if (centre[x] >= 18) continue;  // a plain tile stays as it is
      const int8_t* c = centre + x;
      const int32_t around[8] = {c[offsets[0]], c[offsets[1]], c[offsets[2]], c[offsets[3]],
                                 c[offsets[4]], c[offsets[5]], c[offsets[6]], c[offsets[7]]};
      const int32_t p = centre[x];
      const uint8_t* edge = differs[p];
      uint8_t mask = 0;
      for (int i = 0; i < 8; ++i) mask |= static_cast<uint8_t>(edge[around[i] + 1] << i);
      int32_t next = FirstTileOfChip(p) + MaskVariant(mask);
      if (p < 3) next += 50 * DeepCorners(p, mask, around);
      if (tiles[x] != next) tiles[x] = static_cast<uint16_t>(next);
    }
  }
}

}  // namespace qav
