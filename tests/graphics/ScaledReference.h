// The scaled drawings of TNimbraBoard written the plain way: every destination pixel
// mapped on its own and written through the per-pixel ink. The fast drawings must give
// exactly these pixels.
#pragma once
#include "player/graphics/NimbraBoard.h"

namespace qav::reference {

void StretchDraw(TNimbraBoard& board, const TRect& dest, TNimbraSheet& sheet, const TRect& sourceRect);
void ZoomDraw(TNimbraBoard& board, double centreX, double centreY, TNimbraSheet& sheet, const TRect& sourceRect,
              double halfWidth, double halfHeight, double zoom);
void RotateDraw(TNimbraBoard& board, double x, double y, TNimbraSheet& sheet, const TRect& sourceRect, double anchorX,
                double anchorY, int angle, double zoom);
void WaveDraw(TNimbraBoard& board, int centreX, int centreY, TNimbraSheet& sheet, const TRect& sourceRect,
              double halfWidth, double halfHeight, int amplitude, int period, int phase, double zoom);

}  // namespace qav::reference
