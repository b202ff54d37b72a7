// The start-up logo: a 320 x 240 picture made by the program itself.
#pragma once
#include "player/graphics/NimbraSheet.h"

namespace qav {

// Paints the logo into `sheet` (resized to 320 x 240) with its own palette.
void PaintStartupLogo(TNimbraSheet& sheet);

}  // namespace qav
