// The skin pictures and the drawing primitives cut from them: window, border,
// cursor, arrows, icons, gauges and battle numbers.
#include "player/ui/GR_System.h"

#include <string>

#include "player/core/Assets.h"
#include "player/core/PlayLog.h"
#include "player/ui/ExFont.h"

namespace qav {
namespace {

// Cuts fixed rectangles out of the skin sheets and puts them on the screen board or into a
// window's sheet. LoadSkin fills the sheets that these methods read, so it has to run before they
// can show a skin. The board methods draw with the source sheet's own transparency and opacity,
// while the window methods copy palette indices, so a target sheet needs the system skin's palette
// to show the right colours. Both groups share the system sheet, so a method that changes its
// opacity must put it back before returning.
constexpr int kPiece = 8;

// Pieces along a side of length n between its two corners.
int InnerPieces(int n) { return (n + 7) / 8 - 2; }

}  // namespace

TLcfSystemGraphic::TLcfSystemGraphic(platform::GlyphSource& glyphs) : glyphs_(glyphs) {
  system_.Transparent = true;
  battle_.Transparent = true;
  gauge_.Transparent = true;
  // These pixels are also part of battle_; a sheet of their own lets the shadow gauge have opacity
  // 96 while battle_ keeps its normal opacity.
  gauge_.Opacity = 96;
  frame_.Transparent = true;
  // The built-in glyph sheet: index 1 white on index 0.
  for (int y = 0; y < kExFontHeight; ++y)
    for (int x = 0; x < kExFontWidth; ++x) glyphSheet_.Row(y)[x] = ExFontPixel(x, y) ? 1 : 0;
  glyphSheet_.SetPaletteEntry(1, 255, 255, 255);
  glyphSheet_.RebuildColors();
}

namespace {

// A skin's file; a missing one is replaced by our package's standard skin (with a
// warning) unless assets are strict or that is missing too.
std::string SkinPath(const std::string& name, const char* folder, const char* standard) {
  // Strict mode goes straight to the requested name, so the standard skin is not tried.
  if (StrictAssets()) return FindAsset(name, folder, kImageExtensions);
  TAssetLookup found = LookupAsset(name, folder, kImageExtensions);
  if (found.place != TAssetPlace::Missing) return found.path;
  TAssetLookup fallback = LookupAsset(standard, folder, kImageExtensions);
  // With the standard skin missing too, the requested name is looked up again, so the outcome
  // concerns the skin that was asked for and not the substitute.
  if (fallback.place == TAssetPlace::Missing) return FindAsset(name, folder, kImageExtensions);
  ReportMissingAsset(folder, name);
  return fallback.path;
}

}  // namespace

void TLcfSystemGraphic::LoadSkin(const std::string& systemName, const std::string& system2Name,
                                 const std::string& frameName) {
  system_.LoadFromFile(SkinPath(systemName, "System", kStandardSystemSkin), true);
  // The path is resolved once for both loads below, so a missing file is also reported once.
  const std::string system2 = SkinPath(system2Name, "System2", kStandardBattleSkin);
  battle_.LoadFromFile(system2, true);
  gauge_.LoadFromFile(system2, 0, 64, true);
  // An empty name leaves the frame sheet as it is, while a name that is not found clears it, so
  // the previous frame picture does not stay behind.
  if (!frameName.empty()) {
    if (auto path = FindAssetToLoad(frameName, "Frame", kImageExtensions))
      frame_.LoadFromFile(*path, true);
    else
      frame_.ClearSheet();
  }
}

// The colour comes from the single skin pixel at (0, 32), looked up in the skin's palette.
TNimbraRgb TLcfSystemGraphic::BackgroundColor() const { return system_.Palette[system_.Row(32)[0]]; }

void TLcfSystemGraphic::DrawUpArrow(TNimbraBoard& board, int x, int y) {
  board.Draw(x, y, system_, RectXYWH(40, 8, 16, 8));
}

void TLcfSystemGraphic::DrawDownArrow(TNimbraBoard& board, int x, int y) {
  board.Draw(x, y, system_, RectXYWH(40, 16, 16, 8));
}

void TLcfSystemGraphic::DrawShipShadow(TNimbraBoard& board, int x, int y, int strength) {
  // Integer division: a strength of 255 gives opacity 63, and one below 4 gives 0.
  system_.Opacity = strength / 4;
  board.Draw(x, y, system_, RectXYWH(128, 32, 16, 16));
  // Both 16 x 16 pictures go to the same spot, the second over the first.
  board.Draw(x, y, system_, RectXYWH(144, 32, 16, 16));
  // The arrows, icons and timer draw from this same sheet and would turn faint if the opacity
  // stayed lowered.
  system_.Opacity = 255;
}

void TLcfSystemGraphic::DrawShopIcon(TNimbraBoard& board, int x, int y, int frame, int kind) {
  board.Draw(x, y, system_, RectXYWH(128 + 8 * frame, 8 * kind, 8, 8));
}

// x is the left edge of the 25-pixel middle part; the 16-pixel caps lie outside it, so the gauge
// covers x - 16 to x + 40. The fill is not clamped here, so callers keep fillWidth within 25. A
// partial fill uses the picture at column 48 and a full one that at column 64.
void TLcfSystemGraphic::DrawGauge(TNimbraBoard& board, int x, int y, int gauge, int fillWidth) {
  TNimbraSheet& sheet = battle_;
  // Gauge rows are 16 pixels high and start at y = 32, so gauge 1 is cut from y = 48.
  const int row = 32 + 16 * gauge;
  board.Draw(x - 16, y, sheet, RectXYWH(0, row, 16, 16));
  board.StretchDraw(RectXYWH(x, y, 25, 16), sheet, RectXYWH(16, row, 16, 16));
  board.Draw(x + 25, y, sheet, RectXYWH(32, row, 16, 16));
  if (fillWidth > 0)
    board.StretchDraw(RectXYWH(x, y, fillWidth, 16), sheet, RectXYWH(fillWidth < 25 ? 48 : 64, row, 16, 16));
}

// Same geometry and fill rule as DrawGauge, so both line up when given the same x and y.
void TLcfSystemGraphic::DrawGaugeShadow(TNimbraBoard& board, int x, int y, int fillWidth) {
  // The gauge sheet holds the rows from y = 64 of "System2": the first gauge row.
  board.Draw(x - 16, y, gauge_, RectXYWH(0, 0, 16, 16));
  board.StretchDraw(RectXYWH(x, y, 25, 16), gauge_, RectXYWH(16, 0, 16, 16));
  board.Draw(x + 25, y, gauge_, RectXYWH(32, 0, 16, 16));
  if (fillWidth > 0)
    board.StretchDraw(RectXYWH(x, y, fillWidth, 16), gauge_, RectXYWH(fillWidth < 25 ? 48 : 64, 0, 16, 16));
}

namespace {
// Frames 0, 1, 2, 1, twenty frames each.
int CursorFrame(int counter) {
  // Steps 1 and 3 share the middle frame: counter 70 gives 70 / 20 = 3, hence frame 1.
  const int p = (counter / 20) % 4;
  return p == 0 ? 0 : p == 2 ? 2 : 1;
}
}  // namespace

void TLcfSystemGraphic::DrawBattleCursor(TNimbraBoard& board, int x, int y, int counter) {
  board.Draw(x, y, battle_, RectXYWH(16 * CursorFrame(counter), 0, 16, 16));
}

void TLcfSystemGraphic::DrawTargetCursor(TNimbraBoard& board, int x, int y, int counter) {
  board.Draw(x, y, battle_, RectXYWH(16 * CursorFrame(counter), 16, 16, 16));
}

void TLcfSystemGraphic::DrawBattleNumber(TNimbraBoard& board, int x, int y, int value) {
  for (char c : std::to_string(value)) {
    // A minus sign is skipped without moving x, so -15 is drawn as 15 with its first digit still
    // at x.
    if (c < '0' || c > '9') continue;
    board.Draw(x, y, battle_, RectXYWH(8 * (c - '0'), 80, 8, 16));
    x += 8;
  }
}

void TLcfSystemGraphic::DrawFrameOverlay(TNimbraBoard& board) { board.Draw(0, 0, frame_, frame_.BoundsRect()); }

void TLcfSystemGraphic::DrawWallpaper(TNimbraSheet& sheet, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Clipping is done pixel by pixel inside the loops, so a window that starts off the sheet keeps
  // its pattern aligned to (x, y).
  for (int i = 0; i < height; ++i) {
    const int ty = y + i;
    if (ty < 0 || ty >= sheet.Height()) continue;
    uint8_t* row = sheet.Row(ty);
    // Stretching maps the height onto 32 source rows: with height 80, row 40 reads source row 16
    // and the last row reads 31. Tiling simply repeats every 32 rows.
    const int sy = WallpaperMode != 0 ? i % 32 : i * 32 / height;
    const uint8_t* source = system_.Row(sy);
    for (int j = 0; j < width; ++j) {
      const int tx = x + j;
      if (tx < 0 || tx >= sheet.Width()) continue;
      row[tx] = source[WallpaperMode != 0 ? j % 32 : j * 32 / width];
    }
  }
}

void TLcfSystemGraphic::DrawBorder(TNimbraSheet& sheet, int x, int y, int width, int height) {
  // Below one piece in either direction, the far corners would start before x or y.
  if (width < kPiece || height < kPiece) return;
  const int bottom = y + height - kPiece;
  const int right = x + width - kPiece;
  // The count rounds up, so a side that is no multiple of 8 is fully covered: width 20 gives (20 +
  // 7) / 8 - 2 = 1 piece at x + 8, which runs 4 pixels into the right corner at x + 12.
  for (int k = 1; k <= InnerPieces(width); ++k) {
    const int sx = k % 2 ? 48 : 40;
    sheet.CopyFrom(x + 8 * k, y, system_, RectXYWH(sx, 0, 8, 8));
    sheet.CopyFrom(x + 8 * k, bottom, system_, RectXYWH(sx, 24, 8, 8));
  }
  for (int k = 1; k <= InnerPieces(height); ++k) {
    const int sy = k % 2 ? 16 : 8;
    sheet.CopyFrom(x, y + 8 * k, system_, RectXYWH(32, sy, 8, 8));
    sheet.CopyFrom(right, y + 8 * k, system_, RectXYWH(56, sy, 8, 8));
  }
  // Corners come last because they must cover the overlap of the last side pieces.
  sheet.CopyFrom(x, y, system_, RectXYWH(32, 0, 8, 8));
  sheet.CopyFrom(right, y, system_, RectXYWH(56, 0, 8, 8));
  sheet.CopyFrom(x, bottom, system_, RectXYWH(32, 24, 8, 8));
  sheet.CopyFrom(right, bottom, system_, RectXYWH(56, 24, 8, 8));
}

void TLcfSystemGraphic::DrawWindow(TNimbraSheet& sheet, int x, int y, int width, int height) {
  // The wallpaper writes every pixel of its area, so it has to go down before the border.
  DrawWallpaper(sheet, x, y, width, height);
  DrawBorder(sheet, x, y, width, height);
}

void TLcfSystemGraphic::DrawCursor(TNimbraSheet& sheet, const TRect& rect, int frame) {
  const int w = rect.Width();
  const int h = rect.Height();
  if (w < kPiece || h < kPiece) return;
  // The two cursor pictures lie side by side at x = 64 and x = 96; only the lowest bit of frame
  // chooses between them.
  const int ox = 64 + 32 * (frame & 1);
  const int right = rect.Right - kPiece;
  const int bottom = rect.Bottom - kPiece;
  const int columns = InnerPieces(w);
  const int rows = InnerPieces(h);
  auto piece = [&](int dx, int dy, int sx, int sy) { sheet.CopyFrom(dx, dy, system_, RectXYWH(ox + sx, sy, 8, 8)); };
  for (int l = 1; l <= columns; ++l) {
    const int sx = l % 2 ? 16 : 8;
    piece(rect.Left + 8 * l, rect.Top, sx, 0);
    piece(rect.Left + 8 * l, bottom, sx, 24);
  }
  for (int k = 1; k <= rows; ++k) {
    const int sy = k % 2 ? 16 : 8;
    piece(rect.Left, rect.Top + 8 * k, 0, sy);
    piece(right, rect.Top + 8 * k, 24, sy);
    // Unlike the border, the cursor has a filled inside, built from the same alternating pieces in
    // both directions.
    for (int l = 1; l <= columns; ++l) piece(rect.Left + 8 * l, rect.Top + 8 * k, l % 2 ? 16 : 8, sy);
  }
  // As in DrawBorder, the corners go on top of pieces that overrun when a side is no multiple of
  // 8.
  piece(rect.Left, rect.Top, 0, 0);
  piece(right, rect.Top, 24, 0);
  piece(rect.Left, bottom, 0, 24);
  piece(right, bottom, 24, 24);
}

}  // namespace qav
