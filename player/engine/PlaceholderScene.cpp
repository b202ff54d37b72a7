// A stand-in for a scene that has not been built yet: a test pattern that answers the keys.
#include "player/engine/PlaceholderScene.h"

#include "player/input/MultiInput.h"
#include "player/core/Helpers.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"

namespace qav {

// Shows a fixed pattern of colour bars, a grey ramp and stripes, with a small square that the
// direction input moves. After a Reset the first Update only brings the picture up; later ones
// move the square or start the base scene's flash and transitions, which run all their frames
// inside that one call.
void TPlaceholderScene::Reset() {
  TLcfScene::Reset();
  entered_ = false;
  x_ = 152;
  y_ = 112;
  nextTransition_ = 1;
}

void TPlaceholderScene::Update() {
  if (!entered_) {
    entered_ = true;
    ShowWithTransition(0);
    return;
  }
  TMultiInput& in = *Runtime().Input;
  switch (in.Direction) {
    case 2: y_ += 2; break;
    case 4: x_ -= 2; break;
    case 6: x_ += 2; break;
    case 8: y_ -= 2; break;
    default: break;
  }
  // The square is 16 pixels wide and high, so 320 - 16 = 304 and 240 - 16 = 224 keep it wholly on
  // the board.
  x_ = Clamp(x_, 0, 304);
  y_ = Clamp(y_, 0, 224);
  if (in.IsPressed(TInputButton::Decision)) {
    FlashScreen();
  } else if (in.IsPressed(TInputButton::Cancel)) {
    int type = nextTransition_;
    // Cycles through 1 to 19: 18 gives 19, and 19 gives 0 + 1 = 1, so type 0 does not come up
    // here.
    nextTransition_ = nextTransition_ % 19 + 1;
    EraseWithTransition(type);
    ShowWithTransition(type);
  }
}

void TPlaceholderScene::Draw() {
  TNimbraBoard& b = Runtime().Draw->Board;
  b.ClearBoard();
  static const TNimbraRgb kBars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                      {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
  for (int i = 0; i < 8; ++i) b.FillColor(RectXYWH(40 * i, 0, 40, 160), kBars[i]);
  for (int i = 0; i < 32; ++i) {
    // Spreads 32 steps over the full range: 0 gives 0, 16 gives 131 and 31 gives 255.
    int v = i * 255 / 31;
    b.FillColor(RectXYWH(10 * i, 160, 10, 40), TNimbraRgb{static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)});
  }
  for (int i = 0; i < 16; ++i)
    b.FillColor(RectXYWH(20 * i, 200, 20, 40), (i % 2) ? TNimbraRgb{32, 32, 96} : TNimbraRgb{96, 32, 32});
  // The orange square drawn next is inset by 2, which leaves this black one as an outline.
  b.FillColor(RectXYWH(x_, y_, 16, 16), TNimbraRgb{0, 0, 0});
  b.FillColor(RectXYWH(x_ + 2, y_ + 2, 12, 12), TNimbraRgb{255, 128, 0});
}

}  // namespace qav
