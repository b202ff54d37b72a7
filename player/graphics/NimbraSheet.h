// Paletted pictures: TNimbraSheet holds palette indices and a derived table of 5-6-5
// colours built through two tone-and-flash controls (TNimbraColorControl) and brightness.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraTypes.h"

namespace qav {

class TNimbraSheet;

// A sheet's 256 colours (5-6-5). Anyone reads them; only the sheet writes them, and every
// write that changes them gives the table a new Id (unique among all sheets, so equal ids
// always mean equal colours). Drawing keeps sheets translated through a table by its id.
class TNimbraColorTable {
public:
  using const_iterator = const uint16_t*;
  using iterator = const_iterator;
  using value_type = uint16_t;

  uint16_t operator[](size_t i) const { return colors_[i]; }
  const uint16_t* data() const { return colors_.data(); }
  static constexpr size_t size() { return 256; }
  const uint16_t* begin() const { return colors_.data(); }
  const uint16_t* end() const { return colors_.data() + 256; }
  const std::array<uint16_t, 256>& Array() const { return colors_; }
  uint64_t Id() const { return id_; }
  friend bool operator==(const TNimbraColorTable& a, const TNimbraColorTable& b) { return a.colors_ == b.colors_; }

private:
  friend class TNimbraSheet;
  // Stores the colours; a new id only when they differ from the ones held.
  void Assign(const std::array<uint16_t, 256>& colors);

  std::array<uint16_t, 256> colors_{};
  uint64_t id_ = 0;
};

// Tone (percent per channel, 100 neutral), saturation (percent, 100 neutral) and a
// flash colour (0..31 per channel) with its level (0 none .. 32 pure flash colour).
// Belongs to one sheet; changes with update = true rebuild that sheet's colours.
class TNimbraColorControl {
public:
  explicit TNimbraColorControl(TNimbraSheet* owner = nullptr) : owner_(owner) {}

  int Red = 100;
  int Green = 100;
  int Blue = 100;
  int Saturation = 100;
  int FlashRed = 0;
  int FlashGreen = 0;
  int FlashBlue = 0;
  int FlashLevel = 0;

  // Stores the eight values; when any changed and update is true, the owner's
  // RebuildColors runs. Equal values do nothing at all.
  void SetColors(int red, int green, int blue, int saturation, int flashRed, int flashGreen, int flashBlue,
                 int flashLevel, bool update = true);
  void SetTone(int red, int green, int blue, int saturation, bool update = true);
  void SetFlash(int red, int green, int blue, int level, bool update = true);
  void ResetColors(bool update = true);

  bool IsNeutral() const;
  TNimbraSheet* Owner() const { return owner_; }

private:
  friend class TNimbraSheet;
  TNimbraSheet* owner_;
};

class TNimbraSheet {
public:
  TNimbraSheet();
  TNimbraSheet(int width, int height);
  TNimbraSheet(const TNimbraSheet& other);
  TNimbraSheet(TNimbraSheet&& other) noexcept;
  TNimbraSheet& operator=(const TNimbraSheet& other);
  TNimbraSheet& operator=(TNimbraSheet&& other) noexcept;
  ~TNimbraSheet();

  std::array<TNimbraRgb, 256> Palette{};
  TNimbraColorTable Colors;            // derived from Palette by RebuildColors
  bool Transparent = false;            // index 0 is never drawn
  int Opacity = 255;                   // 255 or more opaque; below, drawn pixels are blended
  bool AutoSize = false;               // loading resizes the sheet to the picture
  TNimbraColorControl ColorControl;
  TNimbraColorControl ScreenColorControl;
  int Brightness = 100;  // the board brightness Colors was last built for

  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect BoundsRect() const { return TRect{0, 0, width_, height_}; }
  // Writable access counts as a change of the pixels (drawings drop what they derived from
  // them), so write through the pointer before the sheet is drawn again. Reading only:
  // use the const overloads (std::as_const) to keep what drawing derived.
  uint8_t* Row(int y) {
    PixelsChanged();
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  std::span<uint8_t> Pixels() {
    PixelsChanged();
    return pixels_;
  }
  std::span<const uint8_t> Pixels() const { return pixels_; }

  // Same size: nothing happens (pixels kept). Otherwise width x height zero indices.
  // Negative sizes count as 0. The palette is not touched.
  void SetSize(int width, int height);
  // All indices, palette entries and colours to zero.
  void ClearSheet();
  // Frees the pixels; the size becomes 0 x 0.
  void FreePixels();
  // Stores one palette entry (index 0..255, channels 0..255); colours are not rebuilt.
  void SetPaletteEntry(int index, int red, int green, int blue);
  // Recomputes all 256 Colors from Palette, both controls and Brightness.
  void RebuildColors();
  // Turns the hue of palette entries 1..255 by the given degrees, then RebuildColors.
  void RotateHue(int degrees);

  // Copies an 8-bit bitmap from (originX, originY) into the sheet's top-left, takes its
  // palette and rebuilds the colours. AutoSize sizes the sheet to the bitmap first.
  // Throws InvalidGraphicError("Invalid pixel format") for any other depth.
  void LoadFromBitmap(const NimbraBitmap& bitmap, int originX = 0, int originY = 0);
  // ClearSheet, then (unless path is empty) LoadImageFile and LoadFromBitmap. Errors are
  // raised when raise is true; otherwise swallowed, leaving the sheet cleared.
  void LoadFromFile(const std::string& path, int originX, int originY, bool raise);
  void LoadFromFile(const std::string& path, bool raise) { LoadFromFile(path, 0, 0, raise); }
  // The same from a picture held in memory (a picture built into the program).
  void LoadFromMemory(std::span<const uint8_t> bytes, int originX, int originY, bool raise);
  void LoadFromMemory(std::span<const uint8_t> bytes, bool raise) { LoadFromMemory(bytes, 0, 0, raise); }
  // The same for an XYZ picture built into the program (the start-up logo); other
  // formats are refused with "Invalid XYZ Image".
  void LoadFromXyzResource(std::span<const uint8_t> bytes, bool raise);

  // Reverses every row (left-right flip).
  void Mirror();
  // Pixels outside the sheet count as index 0 in the three tests below.
  // True when both rectangles have the same size and the same indices (true when empty).
  bool SameRects(const TRect& a, const TRect& b) const;
  // True when every index in the rectangle is 0 (true for an empty rectangle).
  bool IsBlank(const TRect& rect) const;
  // True when no index in the rectangle is 0.
  bool IsSolid(const TRect& rect) const;
  // Fills the rectangle, clipped to the sheet, with one index.
  void FillIndex(const TRect& rect, uint8_t index);
  // Copies indices of `source` (rect `sourceRect`) to (x, y), clipped to both sheets;
  // a Transparent source skips its index 0. Palettes are not copied.
  void CopyFrom(int x, int y, const TNimbraSheet& source, const TRect& sourceRect);

  // The pixels already looked up in `colors` (one 5-6-5 colour per pixel, rows of Width()),
  // or null while that does not pay: made once the pixels drawn through the table (since it
  // or the pixels last changed) reached twice the sheet's size, so a table that changes
  // every frame costs no copies; only for sheets of at most
  // kTranslatedPixels pixels, while all copies together stay within kTranslatedBudget
  // bytes. `drawn` is the number of pixels the caller is about to draw.
  const uint16_t* Translated(const TNimbraColorTable& colors, size_t drawn) const;
  static constexpr size_t kTranslatedPixels = size_t{640} * 480;
  static constexpr size_t kTranslatedBudget = size_t{32} << 20;
  // Bytes held by the copies of all sheets.
  static size_t TranslatedBytes();

private:
  // Tables RebuildColors made before, most recent first, keyed by everything it reads, so a
  // sheet drawn at alternating brightnesses or tones builds each table once.
  struct ColorTable {
    std::array<int, 17> settings;
    std::array<TNimbraRgb, 256> palette;
    TNimbraColorTable colors;
  };
  static constexpr size_t kColorTables = 4;

  // A copy of the pixels through one colour table, valid for one state of the pixels.
  struct Translation {
    std::vector<uint16_t> pixels;
    uint64_t colorsId = 0;
    uint64_t version = 0;
    bool valid = false;
    // Pixels drawn since the table or the pixels last changed, while no copy is kept.
    uint64_t waitingColorsId = 0;
    uint64_t waitingVersion = 0;
    size_t waitingDrawn = 0;
  };

  void BindControls();
  void ComputeColors();
  uint8_t IndexAt(int x, int y) const;
  void PixelsChanged() { ++version_; }
  void DropTranslation() const;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<ColorTable> colorTables_;
  uint64_t version_ = 0;  // counts changes of the pixels
  mutable Translation translation_;
};

}  // namespace qav
