// The popup sheet of a battler: rendered with the system graphic, drawn while its timer says so.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/SkinFixture.h"
#include "BattleFixture.h"
#include "player/battle/BattlePopup.h"

namespace qav::test {
namespace {

using Popup = BattleTest;

// The rectangle is clipped to the board first, so one that is partly outside is tested on its
// visible part, and one wholly outside gives false. Pixel value 0 counts as undrawn.
bool AnyDrawn(const TNimbraBoard& board, const TRect& r) {
  for (int y = std::max(0, r.Top); y < std::min(board.Height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(board.Width(), r.Right); ++x)
      if (board.Row(y)[x] != 0) return true;
  return false;
}

TEST_F(Popup, ANumberIsRenderedWithTheSystemPalette) {
  qav::testing::SkinFixture skin;
  Start();
  TNimbraSheet sheet;
  Actor(0).ShowNumber(123, 9);
  RenderPopup(Actor(0), skin.skin, sheet);
  EXPECT_EQ(sheet.Width(), kPopupWidth);
  EXPECT_EQ(sheet.Height(), kPopupHeight);
  EXPECT_TRUE(sheet.Transparent);
  EXPECT_EQ(sheet.Palette, skin.skin.SystemSheet().Palette);
  // The three digits must leave pixels in columns 0 to 23 and nothing in columns 30 to 63, so this
  // catches both a missing number and stray drawing beside it.
  EXPECT_FALSE(sheet.IsBlank(RectXYWH(0, 0, 24, 16)));
  EXPECT_TRUE(sheet.IsBlank(RectXYWH(30, 0, 34, 16)));
  // A word replaces the number.
  Actor(0).ShowText("Miss");
  RenderPopup(Actor(0), skin.skin, sheet);
  EXPECT_FALSE(sheet.IsBlank(RectXYWH(0, 0, 24, 16)));
}

TEST_F(Popup, DrawnRisingOnlyWhileTheTimerIsBelow128) {
  qav::testing::SkinFixture skin;
  Start();
  TLcfgUnitItem& b = Foe(0);
  b.currentX = 100, b.currentY = 100;
  b.ShowNumber(8, 0);
  TNimbraSheet sheet;
  RenderPopup(b, skin.skin, sheet);
  struct Case {
    int timer;
    bool drawn;
    int top;
  } cases[] = {{0, false, 0}, {128, false, 0}, {131, false, 0}, {127, true, 100}, {64, true, 92}, {1, true, 100}};
  // With the foe at y 100 the popup's top goes from 100 at timer 127 up to 92 at 64 and back to
  // 100 at 1. Timers of 128 and more draw nothing.
  for (const Case& c : cases) {
    TNimbraBoard board(320, 240);
    board.ClearBoard();
    // The timer is set by hand, so the one sheet rendered above serves every case.
    b.popupTimer = c.timer;
    DrawPopup(board, 0, 0, b, sheet);
    EXPECT_EQ(AnyDrawn(board, board.BoundsRect()), c.drawn) << c.timer;
    if (!c.drawn) continue;
    EXPECT_TRUE(AnyDrawn(board, TRect{82, c.top, 130, c.top + 16})) << c.timer;
    EXPECT_FALSE(AnyDrawn(board, TRect{0, 0, 82, 240})) << c.timer;
    EXPECT_FALSE(AnyDrawn(board, TRect{0, c.top + 16, 320, 240})) << c.timer;
  }
}

}  // namespace
}  // namespace qav::test
