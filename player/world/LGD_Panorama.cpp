// The panorama: image with a wrap margin, offsets in 1/32 pixel, parallax and auto-scroll.
#include "player/world/LGD_Panorama.h"

#include <algorithm>

#include "player/core/Assets.h"

namespace qav {

namespace {

// Holds the background picture and works out which part of it lies behind each board position.
// Load copies the image into a sheet whose first 16 columns and rows are repeated past the right
// and bottom edges, so DrawCell can cut a 16 x 16 piece starting anywhere inside the image.
// Configure has to come before a load; afterwards the camera, the follow calls and AutoScroll move
// the offsets, which the draw methods turn into pixels.
constexpr int kMargin = 16;

// The % operator keeps the sign of a; this brings the result into 0..m-1 for a positive m, so -1
// with m 320 gives 319.
int64_t FloorMod(int64_t a, int64_t m) {
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

const TFieldTable& TLcfgPanorama::Fields() {
  static const TFieldTable table{};
  return table;
}

void TLcfgPanorama::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  LoadPanorama();
}

// Only stores the settings: no image is loaded and no offset moves. In each pair the vertical
// value comes before the horizontal one, and swapped arguments would still compile.
void TLcfgPanorama::Configure(const std::string& n, bool u, int32_t mh, int32_t mw, int32_t sy, int32_t sx, bool px,
                              bool transparent, bool ly, bool lx, bool ay, bool ax, bool scy, bool scx) {
  name = n, use = u, mapHeight = mh, mapWidth = mw, speedY = sy, speedX = sx, parallax = px;
  sheet_.Transparent = transparent;
  loopY = ly, loopX = lx, autoY = ay, autoX = ax, scrollY = scy, scrollX = scx;
}

void TLcfgPanorama::LoadPanorama() { Load("Panorama", name); }
void TLcfgPanorama::LoadFrame(const std::string& file) { Load("Frame", file); }

void TLcfgPanorama::Load(const std::string& folder, const std::string& file) {
  if (!use) {
    width_ = height_ = 0;
    sheet_.SetSize(0, 0);
  } else if (file.empty()) {
    // No file name gives a 16 x 16 picture of index 0; the 32 x 32 sheet already includes its
    // margin.
    width_ = height_ = 16;
    sheet_.SetSize(32, 32);
    std::fill(sheet_.Pixels().begin(), sheet_.Pixels().end(), uint8_t{0});
  } else {
    TNimbraSheet image;
    image.AutoSize = true;
    if (auto path = FindAssetToLoad(file, folder, kImageExtensions)) image.LoadFromFile(*path, true);
    width_ = image.Width();
    height_ = image.Height();
    sheet_.SetSize(width_ + kMargin, height_ + kMargin);
    sheet_.Palette = image.Palette;
    sheet_.RebuildColors();
    for (int y = 0; y < height_; ++y) {
      std::copy_n(image.Row(y), width_, sheet_.Row(y));
      // The leftmost columns again on the right (fewer when the image is narrower).
      for (int x = 0; x < kMargin; ++x) sheet_.Row(y)[width_ + x] = image.Row(y)[x % std::max(width_, 1)];
    }
    for (int y = 0; y < kMargin; ++y)
      std::copy_n(sheet_.Row(y % std::max(height_, 1)), width_ + kMargin, sheet_.Row(height_ + y));
  }
  if (width_ == 0 || height_ == 0) offsetX_ = offsetY_ = 0;
  Parallax();
}

// Wraps into one picture width: at width 320 the span is 10240, so -32 becomes 10208. A zero span
// must not reach the division.
void TLcfgPanorama::SetOffsetX(int64_t a) {
  const int64_t span = int64_t{width_} * 32;
  offsetX_ = span == 0 ? 0 : static_cast<int32_t>(FloorMod(a, span));
}

void TLcfgPanorama::SetOffsetY(int64_t a) {
  const int64_t span = int64_t{height_} * 32;
  offsetY_ = span == 0 ? 0 : static_cast<int32_t>(FloorMod(a, span));
}

void TLcfgPanorama::FollowX(int32_t delta) {
  if (scrollX)
    SetOffsetX(int64_t{offsetX_} + delta);
  else
    Parallax();
}

void TLcfgPanorama::FollowY(int32_t delta) {
  if (scrollY)
    SetOffsetY(int64_t{offsetY_} + delta);
  else
    Parallax();
}

void TLcfgPanorama::Parallax() {
  if (!scrollX && !loopX) {
    // m is the map's hidden width in pixels, w the picture's; the smaller is spread over the
    // camera's path. A 40-tile map gives m = 320, a 480-pixel picture k = 160, and a camera at
    // 2560 the offset 160 * 2560 * 2 / 320 = 2560, or 80 pixels.
    const int64_t m = (int64_t{mapWidth} - 20) * 16;
    const int64_t w = std::max<int64_t>(0, width_ - 320);
    const int64_t k = std::min(m, w);
    SetOffsetX(m != 0 && parallax ? k * cameraX_ * 2 / m : 0);
  }
  if (!scrollY && !loopY) {
    const int64_t m = (int64_t{mapHeight} - 15) * 16;
    const int64_t h = std::max<int64_t>(0, height_ - 240);
    const int64_t k = std::min(m, h);
    SetOffsetY(m != 0 && parallax ? k * cameraY_ * 2 / m : 0);
  }
}

void TLcfgPanorama::AutoScroll() {
  // 2^|speed| per frame; speeds past 16 are held there so the step stays in range.
  if (scrollX && autoX && speedX != 0) {
    // Widened before negating, because the lowest int32_t has no positive counterpart. Speed 3
    // takes 8 units off the offset, a quarter pixel; speed -5 adds 32, one pixel.
    const int64_t step = int64_t{1} << std::min(speedX < 0 ? -int64_t{speedX} : int64_t{speedX}, int64_t{16});
    SetOffsetX(int64_t{offsetX_} + (speedX < 0 ? step : -step));
  }
  if (scrollY && autoY && speedY != 0) {
    const int64_t step = int64_t{1} << std::min(speedY < 0 ? -int64_t{speedY} : int64_t{speedY}, int64_t{16});
    SetOffsetY(int64_t{offsetY_} + (speedY < 0 ? step : -step));
  }
}

void TLcfgPanorama::DrawCell(TNimbraBoard& board, int x, int y, int shakeX, int shakeY) {
  if (!use || width_ <= 0 || height_ <= 0) return;
  const int sx = static_cast<int>(FloorMod(int64_t{offsetX_} / 32 + width_ + x - shakeX, width_));
  const int sy = static_cast<int>(FloorMod(int64_t{offsetY_} / 32 + height_ + y - shakeY, height_));
  board.Draw(x, y, sheet_, TRect{sx, sy, sx + 16, sy + 16});
}

void TLcfgPanorama::DrawArea(TNimbraBoard& board, int x, int y, int width, int height, int shakeX, int shakeY) {
  if (!use || width_ <= 0 || height_ <= 0) return;
  const int x0 = std::max(x, 0), x1 = std::min(x + width, board.Width());
  const int y0 = std::max(y, 0), y1 = std::min(y + height, board.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const int sx0 = static_cast<int>(FloorMod(int64_t{offsetX_} / 32 + width_ + x0 - shakeX, width_));
  int sy = static_cast<int>(FloorMod(int64_t{offsetY_} / 32 + height_ + y0 - shakeY, height_));
  // Only the first strip starts inside the picture; later ones start at its edge. Likewise across:
  // from column 319 of a 320-pixel picture, a 320-pixel area takes 1 column, then 319.
  for (int dy = y0; dy < y1; sy = 0) {
    const int h = std::min(y1 - dy, height_ - sy);
    int sx = sx0;
    for (int dx = x0; dx < x1; sx = 0) {
      const int w = std::min(x1 - dx, width_ - sx);
      board.Draw(dx, dy, sheet_, TRect{sx, sy, sx + w, sy + h});
      dx += w;
    }
    dy += h;
  }
}

}  // namespace qav
