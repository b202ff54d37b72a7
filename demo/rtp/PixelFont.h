// A 5 x 7 capital-letter pixel font for titles and signs painted into pictures.
#pragma once
#include <string>

#include "demo/rtp/Canvas.h"

namespace qav::demo {

// Width in pixels of `text` drawn at `scale` (letters 5 wide, 1 apart, all scaled).
int TextWidth(const std::string& text, int scale);
// Draws `text` (A-Z, 0-9, space and . , ! ? - : ') with its top-left at x, y.
void DrawPixelText(Canvas& canvas, int x, int y, const std::string& text, int scale, uint8_t colour);

}  // namespace qav::demo
