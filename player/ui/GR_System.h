// TLcfSystemGraphic: the window skin "System", the battle skin "System2", the frame
// picture and the EXFONT glyphs, with every drawing primitive built on them.
#pragma once
#include <string>
#include <string_view>

#include "platform/Glyphs.h"
#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

inline constexpr int kTextColors = 20;

class TLcfSystemGraphic {
public:
  // Text is drawn in the glyph source's code page; the source must outlive this object.
  explicit TLcfSystemGraphic(platform::GlyphSource& glyphs);

  // Loads the skins through the asset lookup (errors raised); the frame sheet only
  // when frameName is not empty.
  void LoadSkin(const std::string& systemName, const std::string& system2Name, const std::string& frameName);

  TNimbraRgb BackgroundColor() const;
  void SetFont(int setting) { fontSetting_ = setting; }
  int FontSetting() const { return fontSetting_; }
  int CodePage() const { return glyphs_.CodePage(); }
  // Non-zero tiles the wallpaper, 0 stretches it.
  int WallpaperMode = 0;

  // Drawing on the screen board (the board's brightness applies).
  void DrawUpArrow(TNimbraBoard& board, int x, int y);
  void DrawDownArrow(TNimbraBoard& board, int x, int y);
  void DrawShipShadow(TNimbraBoard& board, int x, int y, int strength);
  void DrawTimer(TNimbraBoard& board, int x, int y, int frames);
  void DrawShopIcon(TNimbraBoard& board, int x, int y, int frame, int kind);
  void DrawGauge(TNimbraBoard& board, int x, int y, int gauge, int fillWidth);
  void DrawGaugeShadow(TNimbraBoard& board, int x, int y, int fillWidth);
  void DrawBattleCursor(TNimbraBoard& board, int x, int y, int counter);
  void DrawTargetCursor(TNimbraBoard& board, int x, int y, int counter);
  void DrawBattleNumber(TNimbraBoard& board, int x, int y, int value);
  void DrawFrameOverlay(TNimbraBoard& board);

  // Drawing into a window's sheet (palette indices copied unchanged).
  void DrawWindow(TNimbraSheet& sheet, int x, int y, int width, int height);
  void DrawWallpaper(TNimbraSheet& sheet, int x, int y, int width, int height);
  void DrawBorder(TNimbraSheet& sheet, int x, int y, int width, int height);
  void DrawCursor(TNimbraSheet& sheet, const TRect& rect, int frame);
  // Draws text (bytes of the code page) with its glyphs 2 pixels below y; returns
  // the x after the last character.
  int DrawText(TNimbraSheet& sheet, int x, int y, std::string_view text, int color);

  TNimbraSheet& SystemSheet() { return system_; }
  const TNimbraSheet& SystemSheet() const { return system_; }
  TNimbraSheet& BattleSheet() { return battle_; }
  TNimbraSheet& FrameSheet() { return frame_; }
  const TNimbraSheet& GlyphSheet() const { return glyphSheet_; }
  platform::GlyphSource& Glyphs() { return glyphs_; }

private:
  void PaintGlyph(TNimbraSheet& sheet, int x, int y, const platform::GlyphMask& glyph, int color, uint8_t shadow);
  bool IsClosingPunctuation(std::string_view character);

  platform::GlyphSource& glyphs_;
  TNimbraSheet system_{160, 80};
  TNimbraSheet glyphSheet_{156, 48};
  TNimbraSheet battle_{80, 96};
  TNimbraSheet gauge_{80, 16};
  TNimbraSheet frame_{320, 240};
  int fontSetting_ = 0;
};

}  // namespace qav
