// Sheets: pixels, palette, colour controls and index operations.
#include "player/graphics/NimbraSheet.h"

#include <algorithm>
#include <cstring>

#include "player/graphics/NimbraClip.h"
#include "player/graphics/NimbraImage.h"
#include "player/graphics/NimbraXyz.h"

namespace qav {

// --- TNimbraColorControl ---

void TNimbraColorControl::SetColors(int red, int green, int blue, int saturation, int flashRed, int flashGreen,
                                    int flashBlue, int flashLevel, bool update) {
  // Values already held end the call before any rebuild. Values stored earlier with update false
  // count as held too, so repeating them with update true rebuilds nothing.
  if (red == Red && green == Green && blue == Blue && saturation == Saturation && flashRed == FlashRed &&
      flashGreen == FlashGreen && flashBlue == FlashBlue && flashLevel == FlashLevel)
    return;
  Red = red;
  Green = green;
  Blue = blue;
  Saturation = saturation;
  FlashRed = flashRed;
  FlashGreen = flashGreen;
  FlashBlue = flashBlue;
  FlashLevel = flashLevel;
  // A control without a sheet only stores its values.
  if (update && owner_ != nullptr) owner_->RebuildColors();
}

// Passes the flash values already held, so tone and flash change separately while sharing one
// comparison and at most one rebuild.
void TNimbraColorControl::SetTone(int red, int green, int blue, int saturation, bool update) {
  SetColors(red, green, blue, saturation, FlashRed, FlashGreen, FlashBlue, FlashLevel, update);
}

void TNimbraColorControl::SetFlash(int red, int green, int blue, int level, bool update) {
  SetColors(Red, Green, Blue, Saturation, red, green, blue, level, update);
}

void TNimbraColorControl::ResetColors(bool update) { SetColors(100, 100, 100, 100, 0, 0, 0, 0, update); }

// The flash colour is not looked at, because at level 0 or below there is no flash for it to tint.
bool TNimbraColorControl::IsNeutral() const {
  return Red == 100 && Green == 100 && Blue == 100 && Saturation == 100 && FlashLevel <= 0;
}

// --- TNimbraSheet: life ---

TNimbraSheet::TNimbraSheet() { BindControls(); }

// The delegated constructor binds the controls before SetSize runs.
TNimbraSheet::TNimbraSheet(int width, int height) : TNimbraSheet() { SetSize(width, height); }

// The tables built before and the translated copy are left out and start empty here. Colors keeps
// its id, which stays right because equal ids mean equal colours.
TNimbraSheet::TNimbraSheet(const TNimbraSheet& other)
    : Palette(other.Palette),
      Colors(other.Colors),
      Transparent(other.Transparent),
      Opacity(other.Opacity),
      AutoSize(other.AutoSize),
      ColorControl(other.ColorControl),
      ScreenColorControl(other.ScreenColorControl),
      Brightness(other.Brightness),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_) {
  // The copied controls still point to the other sheet; without this, a tone change here would
  // rebuild that one.
  BindControls();
}

TNimbraSheet::TNimbraSheet(TNimbraSheet&& other) noexcept
    : Palette(other.Palette),
      Colors(other.Colors),
      Transparent(other.Transparent),
      Opacity(other.Opacity),
      AutoSize(other.AutoSize),
      ColorControl(other.ColorControl),
      ScreenColorControl(other.ScreenColorControl),
      Brightness(other.Brightness),
      width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)) {
  // The source keeps its palette and colours but becomes a 0 x 0 sheet, matching the pixel vector
  // it gave away.
  other.width_ = other.height_ = 0;
  other.PixelsChanged();
  // Gives the source's translated copy back to the byte count shared by all sheets.
  other.DropTranslation();
  BindControls();
}

// The vector would free its own memory, but the shared byte count goes down only through
// DropTranslation.
TNimbraSheet::~TNimbraSheet() { DropTranslation(); }

TNimbraSheet& TNimbraSheet::operator=(const TNimbraSheet& other) {
  // The copy is finished before this sheet is touched, so running out of memory while copying
  // leaves it as it was.
  if (this != &other) {
    TNimbraSheet copy(other);
    *this = std::move(copy);
  }
  return *this;
}

TNimbraSheet& TNimbraSheet::operator=(TNimbraSheet&& other) noexcept {
  // Moving a sheet onto itself would otherwise end with its own pixels cleared.
  if (this == &other) return *this;
  Palette = other.Palette;
  Colors = other.Colors;
  Transparent = other.Transparent;
  Opacity = other.Opacity;
  AutoSize = other.AutoSize;
  ColorControl = other.ColorControl;
  ScreenColorControl = other.ScreenColorControl;
  Brightness = other.Brightness;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = std::move(other.pixels_);
  other.width_ = other.height_ = 0;
  // A vector that was assigned from by move is not promised to be empty, and its length must agree
  // with the 0 x 0 size.
  other.pixels_.clear();
  PixelsChanged();
  DropTranslation();
  other.PixelsChanged();
  other.DropTranslation();
  // Assigning the controls above also overwrote their owner with the other sheet.
  BindControls();
  return *this;
}

void TNimbraSheet::BindControls() {
  ColorControl.owner_ = this;
  ScreenColorControl.owner_ = this;
}

// --- TNimbraSheet: pixels and palette ---

void TNimbraSheet::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // The early return above leaves the version alone, so asking for the same size keeps a
  // translated copy usable.
  PixelsChanged();
  DropTranslation();
  // Both factors are widened first, so the product is not worked out in int.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  width_ = width;
  height_ = height;
}

// The size stays. The translated copy is not dropped, only outdated by the new version, so its
// buffer can be refilled later.
void TNimbraSheet::ClearSheet() {
  PixelsChanged();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  Palette.fill({});
  Colors.Assign({});
}

void TNimbraSheet::FreePixels() {
  PixelsChanged();
  DropTranslation();
  pixels_.clear();
  // Clearing alone keeps the vector's capacity; this asks for the memory back.
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
}

void TNimbraSheet::SetPaletteEntry(int index, int red, int green, int blue) {
  // A bad index is ignored, while channels are clamped: 300 is stored as 255 and -5 as 0.
  if (index < 0 || index > 255) return;
  Palette[static_cast<size_t>(index)] = {static_cast<uint8_t>(std::clamp(red, 0, 255)),
                                         static_cast<uint8_t>(std::clamp(green, 0, 255)),
                                         static_cast<uint8_t>(std::clamp(blue, 0, 255))};
}

// --- loading ---

void TNimbraSheet::LoadFromBitmap(const NimbraBitmap& bitmap, int originX, int originY) {
  // Checked before anything changes, so a refused bitmap leaves size, pixels and palette alone.
  if (bitmap.BitsPerPixel != 8) throw InvalidGraphicError("Invalid pixel format");
  if (AutoSize) SetSize(bitmap.Width, bitmap.Height);
  // With a negative origin no pixels are copied, yet the palette is still taken.
  if (originX >= 0 && originY >= 0) {
    // A 480-wide bitmap read from column 460 into a 32-wide sheet gives min(20, 32) = 20 columns;
    // the rest of each row keeps its indices. An origin past the edge gives a count of zero or
    // less, which the loop refuses before it could become a huge size_t.
    const int columns = std::min(bitmap.Width - originX, width_);
    const int rows = std::min(bitmap.Height - originY, height_);
    for (int y = 0; y < rows && columns > 0; ++y)
      std::memcpy(Row(y), bitmap.Row(originY + y) + originX, static_cast<size_t>(columns));
  }
  Palette = bitmap.Palette;
  RebuildColors();
}

void TNimbraSheet::LoadFromFile(const std::string& path, int originX, int originY, bool raise) {
  ClearSheet();
  if (path.empty()) return;
  try {
    NimbraBitmap bitmap;
    LoadImageFile(bitmap, path);
    LoadFromBitmap(bitmap, originX, originY);
  } catch (const Error&) {
    // Removes whatever a failed load had already written. Exceptions not derived from Error pass
    // by without this second clearing.
    ClearSheet();
    if (raise) throw;
  }
}

void TNimbraSheet::LoadFromMemory(std::span<const uint8_t> bytes, int originX, int originY, bool raise) {
  ClearSheet();
  try {
    NimbraBitmap bitmap;
    LoadImageBytes(bitmap, bytes);
    LoadFromBitmap(bitmap, originX, originY);
  } catch (const Error&) {
    ClearSheet();
    if (raise) throw;
  }
}

void TNimbraSheet::LoadFromXyzResource(std::span<const uint8_t> bytes, bool raise) {
  ClearSheet();
  try {
    NimbraBitmap bitmap;
    TNimbraXyz::Load(bitmap, bytes);
    // A picture without pixels counts as a failure here, before AutoSize could shrink the sheet to
    // nothing.
    if (bitmap.IsEmpty()) throw InvalidGraphicError("Bitmap is empty");
    LoadFromBitmap(bitmap);
  } catch (const Error&) {
    ClearSheet();
    if (raise) throw;
  }
}

// --- index operations ---

void TNimbraSheet::Mirror() {
  for (int y = 0; y < height_; ++y) std::reverse(Row(y), Row(y) + width_);
}

uint8_t TNimbraSheet::IndexAt(int x, int y) const {
  // Lets SameRects compare rectangles that reach over the edges without reading outside the
  // pixels.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Row(y)[x];
}

bool TNimbraSheet::SameRects(const TRect& a, const TRect& b) const {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (IndexAt(a.Left + x, a.Top + y) != IndexAt(b.Left + x, b.Top + y)) return false;
  return true;
}

bool TNimbraSheet::IsBlank(const TRect& rect) const {
  // Clipping cannot change the answer, since everything outside counts as 0.
  for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y) {
    const uint8_t* row = Row(y);
    for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, width_); ++x)
      if (row[x] != 0) return false;
  }
  return true;
}

bool TNimbraSheet::IsSolid(const TRect& rect) const {
  if (rect.IsEmpty()) return true;
  // Any part outside counts as index 0, so a rectangle reaching over an edge cannot be solid.
  if (rect.Left < 0 || rect.Top < 0 || rect.Right > width_ || rect.Bottom > height_) return false;
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    const uint8_t* row = Row(y);
    if (std::find(row + rect.Left, row + rect.Right, uint8_t{0}) != row + rect.Right) return false;
  }
  return true;
}

void TNimbraSheet::FillIndex(const TRect& rect, uint8_t index) {
  const int left = std::max(rect.Left, 0), right = std::min(rect.Right, width_);
  // Keeps a negative width from turning into a huge memset length.
  if (left >= right) return;
  for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height_); ++y)
    std::memset(Row(y) + left, index, static_cast<size_t>(right - left));
}

void TNimbraSheet::CopyFrom(int x, int y, const TNimbraSheet& source, const TRect& sourceRect) {
  const ClippedCopy c = ClipCopy(sourceRect.Left, sourceRect.Top, x, y, sourceRect.Width(), sourceRect.Height(),
                                 source.width_, source.height_, width_, height_);
  // From here on every row and column of the block lies inside both sheets.
  if (c.Empty()) return;
  // The source may be this sheet with overlapping rectangles: copy it aside first.
  std::vector<uint8_t> rowBuffer;
  const bool self = &source == this;
  // Holds the whole block, not one row: moving a block down by one row would overwrite row 1 with
  // row 0 before row 1 was read.
  if (self) rowBuffer.resize(static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
  if (self) {
    for (int r = 0; r < c.h; ++r)
      std::memcpy(&rowBuffer[static_cast<size_t>(r) * c.w], source.Row(c.sy + r) + c.sx, static_cast<size_t>(c.w));
  }
  for (int r = 0; r < c.h; ++r) {
    const uint8_t* src = self ? &rowBuffer[static_cast<size_t>(r) * c.w] : source.Row(c.sy + r) + c.sx;
    uint8_t* dst = Row(c.dy + r) + c.dx;
    // The source's flag decides, not this sheet's; the slower loop leaves the target's index
    // wherever the source has 0.
    if (!source.Transparent) {
      std::memcpy(dst, src, static_cast<size_t>(c.w));
    } else {
      for (int i = 0; i < c.w; ++i)
        if (src[i] != 0) dst[i] = src[i];
    }
  }
}

}  // namespace qav
