// The window base: cursor movement and wrapping, scrolling slide, animation phases,
// background layer; and the help, gold and item windows.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "player/ui/CodePage.h"
#include "player/ui/GameListWindows.h"
#include "player/ui/GameWindows.h"

namespace qav {
namespace {

// Exercises the window base first, then the help, gold and item windows, mostly by placing a
// window, calling Update once per frame and reading its fields or painting it on a board. The rig
// supplies the skin, the input, a transparency flag and a counter of cursor sounds. The
// environment points back into the rig, so a rig must stay in place and outlive its windows.
// Press, OpenList and DrawnRows carry the steps that several tests share.
struct WindowRig {
  explicit WindowRig(int codePage = 950) : skin(codePage) {
    env.Graphic = &skin.skin;
    env.Input = &input;
    env.MessageTransparent = [this] { return transparent; };
    env.PlayCursorSound = [this] { ++sounds; };
  }
  testing::SkinFixture skin;
  TMultiInput input{nullptr};
  TWindowEnvironment env;
  bool transparent = false;
  int sounds = 0;
  // One frame with `button` repeated, then frames until a running slide ends.
  void Press(TLcfWindow& w, TInputButton button) {
    input.Repeated = InputBit(button);
    w.Update();
    // The key is cleared before the slide frames, or the cursor would move again while the list
    // scrolls. The loop is bounded so that a slide that never ends fails a check instead of
    // hanging.
    input.Repeated = 0;
    for (int i = 0; i < 10 && w.ScrollOffset != 0; ++i) w.Update();
  }
};

// An opened one-column list of `count` items showing `rows` rows, cursor active.
void OpenList(TLcfWindow& w, int count, int rows, int columns = 1) {
  w.Columns = columns;
  // The height is 16 pixels of margin plus 16 per row, so 6 rows need 112. Passing false leaves
  // out the unfolding, and the list reacts to keys from the first frame.
  w.Place(0, 0, 120, 16 + 16 * rows, false);
  w.ItemCount = count;
  w.SetCursorActive(true);
  w.Refresh();
}

TEST(Window, ShortListWrapsAndLongListStopsAndSlides) {
  WindowRig rig;
  TLcfWindow w(rig.env);
  // Four items fit into six rows, and only such a list wraps: Down leads from 3 to 0 and Up from 0
  // to 3. Wrapping moves sound like the others, hence five sounds for five presses.
  OpenList(w, 4, 6);
  for (int expected : {1, 2, 3, 0}) {
    rig.Press(w, TInputButton::Down);
    EXPECT_EQ(w.CursorIndex, expected);
  }
  rig.Press(w, TInputButton::Up);
  EXPECT_EQ(w.CursorIndex, 3);
  EXPECT_EQ(rig.sounds, 5);

  OpenList(w, 10, 6);
  // Five presses reach item 5, the last of the six visible rows, so the view has not moved yet.
  for (int i = 0; i < 5; ++i) rig.Press(w, TInputButton::Down);
  EXPECT_EQ(w.TopRow, 0);
  rig.input.Repeated = InputBit(TInputButton::Down);
  w.Update();  // to item 6: the view scrolls by one row with a slide
  rig.input.Repeated = 0;
  EXPECT_EQ(w.CursorIndex, 6);
  EXPECT_EQ(w.TopRow, 1);
  // The slide loses 4 pixels per frame, and the frame that moves the cursor already counts, so -12
  // is followed by -8, -4 and 0.
  EXPECT_EQ(w.ScrollOffset, -12);
  for (int expected : {-8, -4, 0}) {
    w.Update();
    EXPECT_EQ(w.ScrollOffset, expected);
  }
  // Three presses would reach item 9; the other two show that the cursor stays there. The top row
  // is then 9 - 6 + 1 = 4.
  for (int i = 0; i < 5; ++i) rig.Press(w, TInputButton::Down);
  EXPECT_EQ(w.CursorIndex, 9) << "no wrap past the end";
  EXPECT_EQ(w.TopRow, 4);
  for (int i = 0; i < 12; ++i) rig.Press(w, TInputButton::Up);
  EXPECT_EQ(w.CursorIndex, 0);
  EXPECT_EQ(w.TopRow, 0);
}

TEST(Window, TwoColumnDownReachesTheShortLastRow) {
  WindowRig rig;
  TLcfWindow w(rig.env);
  OpenList(w, 5, 6, 2);
  // The rows are 0 1, 2 3 and 4 alone. Down from 3 would lead to 5, which does not exist, so the
  // cursor goes to the last item instead.
  w.SetCursor(3);
  rig.Press(w, TInputButton::Down);
  EXPECT_EQ(w.CursorIndex, 4);
  rig.Press(w, TInputButton::Down);
  EXPECT_EQ(w.CursorIndex, 4);
  rig.Press(w, TInputButton::Up);
  EXPECT_EQ(w.CursorIndex, 2);
  rig.Press(w, TInputButton::Right);
  EXPECT_EQ(w.CursorIndex, 3);
}

// Rows of the board that the window changed in its middle column.
int DrawnRows(TLcfWindow& w) {
  // A row counts when its sampled pixel is no longer white, so this works only with skin colours
  // that are not white.
  TNimbraBoard board(200, 120);
  board.FillColor(board.BoundsRect(), 255, 255, 255);
  const uint16_t white = board.Row(0)[0];
  w.Paint(board);
  int rows = 0;
  for (int y = 0; y < board.Height(); ++y)
    if (board.Row(y)[w.X + w.Width / 2 + 20] != white) ++rows;
  return rows;
}

TEST(Window, OpensAndClosesByFoldingVertically) {
  WindowRig rig;
  TLcfWindow w(rig.env);
  w.Place(10, 10, 100, 80, true);
  // Phase 1 shows nothing and phase 8 the full height. Closing runs through the same heights
  // backwards but starts at 70, since its first phase is already one step folded.
  const int opening[] = {0, 12, 24, 36, 46, 58, 70, 80};
  for (int phase = 1; phase <= 8; ++phase) {
    EXPECT_EQ(w.OpenPhase, phase);
    EXPECT_EQ(DrawnRows(w), opening[phase - 1]) << "opening phase " << phase;
    w.Update();
  }
  EXPECT_TRUE(w.IsReady());
  w.Close();
  const int closing[] = {70, 58, 46, 36, 24, 12, 0};
  for (int phase = 1; phase <= 7; ++phase) {
    EXPECT_EQ(w.ClosePhase, phase);
    EXPECT_EQ(DrawnRows(w), closing[phase - 1]) << "closing phase " << phase;
    w.Update();
  }
  EXPECT_FALSE(w.IsOpen()) << "discarded after phase 8";
}

TEST(Window, LowWindowsHaveNoRowsAndNeverDivideByZero) {
  WindowRig rig;
  // Taking 16 pixels of margin from 20 leaves 4, less than one row, so even the tallest of these
  // windows has no visible rows. With items present and an active cursor, key presses, painting
  // and composing must still work, and the cursor stays at 0.
  for (int height : {0, 8, 20}) {
    TLcfWindow w(rig.env);
    w.Place(0, 0, 64, height, true);
    EXPECT_EQ(w.VisibleRows, 0);
    w.ItemCount = 3;
    w.SetCursorActive(true);
    for (int i = 0; i < 10; ++i) rig.Press(w, TInputButton::Down);
    TNimbraBoard board(80, 40);
    w.Paint(board);
    w.ComposeScrolled();
    EXPECT_EQ(w.CursorIndex, 0);
  }
}

TEST(Window, BackgroundLayerFollowsTheStyleAndNoBackground) {
  WindowRig rig;
  rig.skin.skin.WallpaperMode = 1;
  // Index 0 is the see-through colour. In mode 1 the wallpaper is tiled without scaling, so the
  // hole appears at window pixel (16, 16).
  rig.skin.skin.SystemSheet().Row(16)[16] = 0;  // a hole in the wallpaper
  const auto& colors = rig.skin.skin.SystemSheet().Colors;
  struct Case {
    bool semi, transparent;
    const char* hole;       // what shows through the wallpaper's hole
    const char* wallpaper;  // what an ordinary wallpaper pixel shows
  };
  const Case cases[] = {
      {false, false, "black", "wallpaper"},
      {false, true, "board", "wallpaper"},
      {true, false, "blend", "blend"},
      {true, true, "board", "board"},
  };
  for (const Case& c : cases) {
    rig.transparent = c.transparent;
    bool semi = c.semi;
    // The lambda refers to a variable of this loop pass, so the window that asks it must not
    // outlive the pass; it is declared later and destroyed first.
    rig.env.SemiTransparentWindows = [&semi] { return semi; };
    TLcfWindow w(rig.env);
    w.Place(0, 0, 64, 64, false);
    TNimbraBoard board(64, 64);
    board.FillColor(board.BoundsRect(), 255, 255, 255);
    const uint16_t white = board.Row(0)[0];
    w.Paint(board);
    auto seen = [&](uint16_t pixel, uint16_t wallpaper) -> std::string {
      // White is tested first: an untouched board pixel has to be recognised before the wallpaper
      // comparison, and whatever matches none of the known colours counts as a blend.
      if (pixel == white) return "board";
      if (pixel == 0) return "black";
      return pixel == wallpaper ? "wallpaper" : "blend";
    };
    EXPECT_EQ(seen(board.Row(16)[16], colors[0]), c.hole) << c.semi << c.transparent;
    EXPECT_EQ(seen(board.Row(17)[17], colors[testing::WallpaperIndex(17, 17)]), c.wallpaper) << c.semi << c.transparent;
    EXPECT_EQ(board.Row(2)[2], colors[101]) << "the border is always drawn";
  }
}

TEST(Window, ArrowsBlinkTwentyFramesOutOfForty) {
  WindowRig rig;
  TLcfWindow w(rig.env);
  // Ten items in three rows leave more below, which is what makes the down arrow appear.
  OpenList(w, 10, 3);
  // The down arrow's area of the synthetic skin is border index 100 at (40, 16).
  auto arrowShown = [&] {
    TNimbraBoard board(200, 100);
    w.Paint(board);
    return board.Row(w.Y + w.Height - 8 + 2)[w.X + w.Width / 2 - 8 + 2] == rig.skin.skin.SystemSheet().Colors[100];
  };
  int shown = 0;
  // Forty frames cover one whole blink period, so the count is 20 wherever in the period the
  // window starts.
  for (int frame = 0; frame < 40; ++frame) {
    shown += arrowShown();
    w.Update();
  }
  EXPECT_EQ(shown, 20);
}

TEST(HelpWindow, BlanksBecomeNarrowSpacesAndOnlyChangesRefresh) {
  WindowRig rig;
  TLcfHelpWindow help(rig.env);
  help.Place(0, 0, 320, 32, false);
  // Each blank turns into byte 0x01, which advances 3 pixels instead of 6, while the two-byte
  // characters around it must come through unchanged.
  help.SetText("A B\xA5\x5C \xAF\xE0");
  EXPECT_EQ(help.Text(), "A\x01" "B\xA5\x5C\x01\xAF\xE0");
  EXPECT_FALSE(help.ContentSheet.IsBlank(help.ContentSheet.BoundsRect()));
  help.Discard();
  EXPECT_EQ(help.Text(), "");
}

TEST(ItemWindow, RowsShowTheCountAfterTheCodePagesColonAndHelpFollowsTheCursor) {
  for (int codePage : {950, 932}) {
    WindowRig rig(codePage);
    TLcfItemWindow items(rig.env);
    std::vector<TListEntry> entries = {{"Herb", 12, true, "Heals"}, {"Rope", 3, false, "Climbs"}};
    items.SetupInMenu([&] { return entries; });
    EXPECT_EQ(items.Columns, 2);
    EXPECT_EQ(items.ItemCount, 2);

    // The count of item 0 as it should look: the colon and "12" in colour 0.
    TNimbraSheet expected(items.ContentSheet.Width(), items.ContentSheet.Height());
    const TRect r = items.ItemRect(0);
    rig.skin.skin.DrawText(expected, r.Left + 4, r.Top, "Herb", 0);
    rig.skin.skin.DrawText(expected, r.Left + 4 + 120, r.Top, std::string(MarkText(codePage, CodePageMark::Colon)) + "12", 0);
    // Only the first column is compared, because "Rope" stands in the same row and is not drawn on
    // the expected sheet.
    const TRect row = RectXYWH(0, r.Top, items.ColumnWidth, 16);
    TNimbraSheet drawn(row.Width(), row.Height()), want(row.Width(), row.Height());
    drawn.CopyFrom(0, 0, items.ContentSheet, row);
    want.CopyFrom(0, 0, expected, row);
    EXPECT_TRUE(std::equal(drawn.Pixels().begin(), drawn.Pixels().end(), want.Pixels().begin())) << codePage;

    // Eight frames take the window through its opening, so that the help text is up to date and
    // the next key is accepted.
    for (int i = 0; i < 8; ++i) items.Update();
    EXPECT_EQ(items.Help.Text(), "Heals");
    rig.Press(items, TInputButton::Right);
    EXPECT_EQ(items.Help.Text(), "Climbs");
  }
}

TEST(GoldWindow, AmountAppearsWhenTheOpeningEnds) {
  WindowRig rig;
  TLcfGoldWindow gold(rig.env, [] { return 1234; }, [] { return std::string("G"); });
  gold.PlaceAndRefresh(0, 0, 100, 32, true);
  EXPECT_TRUE(gold.ContentSheet.IsBlank(gold.ContentSheet.BoundsRect()));
  // Opening starts in phase 1, so seven frames reach phase 8, where the window is ready and its
  // content is drawn.
  for (int i = 0; i < 7; ++i) gold.Update();
  EXPECT_TRUE(gold.IsReady());
  EXPECT_FALSE(gold.ContentSheet.IsBlank(gold.ContentSheet.BoundsRect()));
  // "G" (one byte) ends 8 pixels before the right edge.
  EXPECT_FALSE(gold.ContentSheet.IsBlank(RectXYWH(100 - 14, 10, 6, 12)));
}

TEST(SkillCosts, FixedAndPercentageCostsAndTheHalfCostProperty) {
  EXPECT_EQ(ShownSkillCost(7, false, 0, 50, false), 7);
  // Halving rounds up, so 7 becomes 4, while the percentage rounds down: 25 percent of 50 is 12.5
  // and gives 12, and half of that is 6.
  EXPECT_EQ(ShownSkillCost(7, false, 0, 50, true), 4);
  EXPECT_EQ(ShownSkillCost(0, true, 25, 50, false), 12);
  EXPECT_EQ(ShownSkillCost(0, true, 25, 50, true), 6);
}

}  // namespace
}  // namespace qav
