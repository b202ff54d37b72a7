// The window base: layout, cursor, scrolling slide, animation and painting.
#include "player/ui/GameWindows.h"

#include <algorithm>

namespace qav {
namespace {

// Keeps a window as separate sheets: the clean frame, the item texts, and the picture composed
// from both that Paint shows. Place sizes the sheets and resets the state, so item count and
// cursor are set after it; Refresh then draws the items through DrawItem. The text sheet is a ring
// with one row more than the view, which lets a scroll draw a single new row and slide to it.
// Update must run once per frame: it steps the opening, closing and sliding, reads the keys and
// blinks the cursor.
bool Call(const std::function<bool()>& f) { return f && f(); }

}  // namespace

TLcfWindow::TLcfWindow(const TWindowEnvironment& environment) : env_(environment) {}

// Gives the place on the window, relative to TopRow. With two columns of 160, 16-pixel rows, top
// margin 8 and TopRow 1, item 5 is at left 164, top 24.
TRect TLcfWindow::CursorRect(int index) const {
  const int left = (index % Columns) * ColumnWidth + LeftMargin - 4;
  const int top = (index / Columns - TopRow) * RowHeight + TopMargin;
  return TRect{left, top, left + CursorWidth + 8, top + CursorHeight};
}

// Gives the place in the content ring, which does not depend on TopRow, so drawn rows stay put
// during a scroll. With 4 visible rows, row 5 uses slot 5 % 5 = 0.
TRect TLcfWindow::ItemRect(int index) const {
  const int left = (index % Columns) * ColumnWidth + LeftMargin - 4;
  const int top = ((index / Columns) % (VisibleRows + 1)) * RowHeight + TopMargin;
  return TRect{left, top, left + CursorWidth + 8, top + CursorHeight};
}

void TLcfWindow::DrawItem(int, int, int) {}

bool TLcfWindow::RowInView(int index) const {
  const int row = index / Columns;
  return index >= 0 && row >= TopRow && row < TopRow + VisibleRows;
}

void TLcfWindow::Place(int x, int y, int width, int height, bool animate) {
  const bool compact = Call(env_.CompactRows);
  X = x;
  Y = y;
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  // Columns divides here and in the rectangle methods, so it must be at least 1.
  Columns = std::max(Columns, 1);
  ColumnWidth = Width / Columns;
  RowHeight = compact ? 15 : 16;
  // A window too low for one row has none (and the ring keeps one row).
  VisibleRows = std::max(0, (Height - 16) / RowHeight);
  LeftMargin = 8;
  TopMargin = compact ? 3 : 8;
  CursorWidth = ColumnWidth - 16;
  CursorHeight = compact ? 14 : 16;
  // A window with one item per visible row can keep this default; others set their count after
  // Place.
  ItemCount = VisibleRows;
  CursorIndex = TopRow = CursorCounter = FrameCounter = 0;
  CursorVisible = CursorActive = false;
  NoBackground = Call(env_.MessageTransparent);

  WindowSheet.SetSize(Width, Height);
  CleanSheet.SetSize(Width, Height);
  // The extra row is the ring's spare slot, which receives the row about to scroll in.
  ContentSheet.SetSize(Width, Height + RowHeight);
  BackgroundSheet.SetSize(Width, Height);
  WindowSheet.Transparent = true;

  TLcfSystemGraphic& skin = Graphic();
  WindowSheet.FillIndex(WindowSheet.BoundsRect(), 0);
  WindowSheet.Palette = skin.SystemSheet().Palette;
  WindowSheet.RebuildColors();
  // The wallpaper goes to a sheet of its own with opacity 160, so the border and texts on the
  // window sheet are not faded with it.
  if (Call(env_.SemiTransparentWindows)) {
    skin.DrawBorder(WindowSheet, 0, 0, Width, Height);
    BackgroundSheet.Palette = skin.SystemSheet().Palette;
    BackgroundSheet.Opacity = 160;
    BackgroundSheet.RebuildColors();
    skin.DrawWallpaper(BackgroundSheet, 0, 0, Width, Height);
  } else {
    skin.DrawWindow(WindowSheet, 0, 0, Width, Height);
  }
  // CopyFrom would skip index 0 of the transparent window sheet: copy it whole.
  std::copy(WindowSheet.Pixels().begin(), WindowSheet.Pixels().end(), CleanSheet.Pixels().begin());
  ContentSheet.FillIndex(ContentSheet.BoundsRect(), 0);
  ContentSheet.Transparent = true;

  // Phase 1 starts the opening from the collapsed state; 8 is its finished state.
  OpenPhase = animate ? 1 : 8;
  // Cancels a Close that Update has not yet advanced.
  if (ClosePhase == 1) ClosePhase = 0;
}

void TLcfWindow::PlaceAndRefresh(int x, int y, int width, int height, bool animate) {
  Place(x, y, width, height, animate);
  Refresh();
}

void TLcfWindow::Refresh() {
  std::copy(CleanSheet.Pixels().begin(), CleanSheet.Pixels().end(), WindowSheet.Pixels().begin());
  ContentSheet.FillIndex(ContentSheet.BoundsRect(), 0);
  const int first = TopRow * Columns;
  for (int index = first; index < first + VisibleRows * Columns; ++index) {
    if (index < ItemCount) {
      const TRect r = ItemRect(index);
      DrawItem(r.Left + 4, r.Top, index);
    }
    // Also runs for empty places past ItemCount. The cursor is left out here; Update draws it
    // again.
    DrawCursorItem(index, false);
  }
}

void TLcfWindow::DrawCursorItem(int index, bool withCursor) {
  // Items outside the view have no place on the window (their ring row may hold
  // another item); painting them would write over the border.
  if (!RowInView(index) || !IsOpen()) return;
  const TRect r = CursorRect(index);
  // The clean sheet is made opaque for this copy so that its index 0 pixels also overwrite the
  // window; otherwise parts of an old cursor would remain.
  const bool opaque = CleanSheet.Transparent;
  CleanSheet.Transparent = false;
  WindowSheet.CopyFrom(r.Left, r.Top, CleanSheet, r);
  CleanSheet.Transparent = opaque;
  // An active cursor changes picture every 10 counts; a visible but inactive one stays on picture
  // 1.
  if (withCursor && CursorVisible) Graphic().DrawCursor(WindowSheet, r, CursorActive ? (CursorCounter / 10) % 2 : 1);
  // The content goes last, and its index 0 is transparent, so the text stands on top of the
  // cursor.
  WindowSheet.CopyFrom(r.Left, r.Top, ContentSheet, ItemRect(index));
}

void TLcfWindow::SetCursor(int index) {
  // The old item is cleaned before TopRow can change, while its rectangle still matches the
  // window.
  DrawCursorItem(CursorIndex, false);
  // With no items, the inner minimum is at most -1 and the outer maximum makes it 0.
  CursorIndex = std::max(0, std::min(index, ItemCount - 1));
  const int row = CursorIndex / Columns;
  if (row < TopRow)
    SetTopRow(row);
  else if (row >= TopRow + VisibleRows)
    SetTopRow(std::max(0, row - VisibleRows + 1));
}

void TLcfWindow::SetTopRow(int row) {
  TopRow = row;
  Refresh();
}

void TLcfWindow::SetCursorVisible(bool visible) {
  CursorVisible = visible;
  // An active cursor is also a visible one: hiding ends the activity here, and SetCursorActive
  // shows the cursor when it activates it.
  if (!visible) CursorActive = false;
  CursorCounter = 0;
  DrawCursorItem(CursorIndex, true);
}

void TLcfWindow::SetCursorActive(bool active) {
  CursorActive = active;
  if (active) CursorVisible = true;
  CursorCounter = 0;
  DrawCursorItem(CursorIndex, true);
}

void TLcfWindow::ScrollDown() {
  for (int c = 0; c < Columns; ++c) {
    // This is the first row below the view; its slot is the spare one, so no visible row is
    // overwritten.
    const int index = c + (TopRow + VisibleRows) * Columns;
    const TRect r = ItemRect(index);
    ContentSheet.FillIndex(r, 0);
    if (index < ItemCount) DrawItem(r.Left + 4, r.Top, index);
  }
  ++TopRow;
  // TopRow is already the new one, so the offset of one row back makes the slide start from the
  // old picture.
  ScrollOffset = -RowHeight;
}

void TLcfWindow::ScrollUp() {
  for (int c = 0; c < Columns; ++c) {
    // The row above the view shares its slot with the row just below it: with 4 visible rows and
    // TopRow 3, rows 2 and 7 both use slot 2.
    const int index = c + (TopRow - 1) * Columns;
    const TRect r = ItemRect(index);
    ContentSheet.FillIndex(r, 0);
    if (index >= 0 && index < ItemCount) DrawItem(r.Left + 4, r.Top, index);
  }
  --TopRow;
  ScrollOffset = RowHeight;
}

void TLcfWindow::MoveCursor() {
  if (VisibleRows <= 0) return;
  const bool down = KeyRepeated(TInputButton::Down);
  const bool up = KeyRepeated(TInputButton::Up);
  if (Columns > 1) {
    const int last = ItemCount - 1;
    // Down reaches the last row even when it is shorter than the others.
    if (down && ItemCount > 0 && CursorIndex / Columns < last / Columns)
      CursorIndex = std::min(CursorIndex + Columns, last);
    if (up && CursorIndex >= Columns) CursorIndex = std::max(CursorIndex - Columns, 0);
    if (KeyRepeated(TInputButton::Right)) CursorIndex = std::min(CursorIndex + 1, std::max(last, 0));
    if (KeyRepeated(TInputButton::Left)) CursorIndex = std::max(CursorIndex - 1, 0);
  } else if (UseCustomInput) {
    CustomInput();
  } else if (ItemCount > 0) {
    // A list longer than the view stops at its ends, because wrapping would need a jump of several
    // rows and the slides below move one. A list that fits the view wraps around.
    if (ItemCount > VisibleRows) {
      if (down) CursorIndex = std::min(CursorIndex + 1, ItemCount - 1);
      if (up) CursorIndex = std::max(CursorIndex - 1, 0);
    } else {
      if (down) CursorIndex = (CursorIndex + 1) % ItemCount;
      if (up) CursorIndex = (CursorIndex + ItemCount - 1) % ItemCount;
    }
  }
  CursorIndex = std::max(CursorIndex, 0);
  if (CursorIndex < TopRow * Columns)
    ScrollUp();
  else if (CursorIndex >= (TopRow + VisibleRows) * Columns)
    ScrollDown();
}

void TLcfWindow::ComposeScrolled() {
  std::copy(CleanSheet.Pixels().begin(), CleanSheet.Pixels().end(), WindowSheet.Pixels().begin());
  const int a = VisibleRows;
  const int h = RowHeight;
  const int ring = (a + 1) * h;
  // Position of the view's top inside the ring, wrapped into it: a slide that has
  // just left ring row 0 starts from the ring's last row.
  int p = (TopRow % (a + 1)) * h + ScrollOffset;
  p = ((p % ring) + ring) % ring;
  // The view may cross the ring's end: with 4 rows of 16, TopRow 3 and offset -4, p is 44, so 36
  // rows of pixels come from there and the other 28 from the ring's start.
  const int h1 = std::min(ring - p, h * a);
  WindowSheet.CopyFrom(0, TopMargin, ContentSheet, RectXYWH(0, p + TopMargin, Width, h1));
  if (h * a - h1 > 0) WindowSheet.CopyFrom(0, TopMargin + h1, ContentSheet, RectXYWH(0, TopMargin, Width, h * a - h1));
}

void TLcfWindow::Discard() {
  CursorVisible = CursorActive = false;
  OpenPhase = ClosePhase = 0;
  WindowSheet.FreePixels();
  CleanSheet.FreePixels();
  ContentSheet.FreePixels();
  BackgroundSheet.FreePixels();
}

void TLcfWindow::Close() {
  if (!IsOpen()) return;
  // The repaint takes the cursor out of the closing picture, and it must come before the phases
  // change because DrawCursorItem works only while IsOpen holds.
  Refresh();
  CursorVisible = CursorActive = false;
  OpenPhase = 0;
  ClosePhase = 1;
}

void TLcfWindow::Update() {
  ++FrameCounter;
  if (ClosePhase >= 1 && ClosePhase <= 8) {
    ++ClosePhase;
  } else if (OpenPhase >= 1 && OpenPhase <= 7) {
    ++OpenPhase;
  }
  if (ClosePhase >= 8) {
    // A non-zero OpenPhase means Place ran again during the closing, so the sheets belong to the
    // new window and must be kept.
    if (OpenPhase == 0) Discard();
    ClosePhase = 0;
  }
  if (!IsReady() || !CursorVisible) return;
  // Keys are not read during a slide, so a second scroll cannot start before the first has ended.
  if (ScrollOffset == 0) {
    if (CursorActive) {
      const int old = CursorIndex;
      MoveCursor();
      if (CursorIndex != old) {
        if (env_.PlayCursorSound) env_.PlayCursorSound();
        // TopRow may have moved by now; if the old item left the view, this call does nothing.
        DrawCursorItem(old, false);
        CursorCounter = 0;
      }
    }
    // Matches the 10-count picture change in DrawCursorItem; a counter of 0 also draws the cursor
    // at once after a move.
    if (CursorCounter % 10 == 0) DrawCursorItem(CursorIndex, true);
    ++CursorCounter;
  }
  if (ScrollOffset != 0) {
    // The slide closes by 4 pixels per update and stops at 0, so a 15-pixel row (11, 7, 3, 0)
    // takes four updates, like one of 16.
    ScrollOffset = ScrollOffset > 0 ? std::max(0, ScrollOffset - 4) : std::min(0, ScrollOffset + 4);
    if (ScrollOffset == 0) {
      ComposeScrolled();
      CursorCounter = 0;
      DrawCursorItem(CursorIndex, false);
    }
  }
}

int TLcfWindow::CollapsedRows() const {
  // Closing: phase / 14 of the height, never past one half (phase 7 is collapsed).
  if (ClosePhase > 0) return Height * std::min(ClosePhase, 7) / 14;
  if (OpenPhase == 0) return (Height + 1) / 2;
  // Opening: (1 - (phase - 1) / 7) / 2 of the height.
  const int phase = std::clamp(OpenPhase, 1, 8);
  return Height * (8 - phase) / 14;
}

void TLcfWindow::Paint(TNimbraBoard& board) {
  if (!IsOpen()) return;
  if (ScrollOffset != 0) ComposeScrolled();
  const int shrink = CollapsedRows();
  const TRect dest{X, Y + shrink, X + Width, Y + Height - shrink};
  const bool collapsed = (ClosePhase >= 7) || (ClosePhase == 0 && OpenPhase <= 1);
  if (!collapsed && !dest.IsEmpty()) {
    if (!NoBackground) board.StretchDraw(dest, BackgroundSheet, BackgroundSheet.BoundsRect());
    board.StretchDraw(dest, WindowSheet, WindowSheet.BoundsRect());
  }
  // The arrows show for 20 updates and hide for 20.
  if ((FrameCounter / 20) % 2 == 0) {
    TLcfSystemGraphic& skin = Graphic();
    if (TopRow > 0) skin.DrawUpArrow(board, X + Width / 2 - 8, Y);
    if ((TopRow + VisibleRows) * Columns < ItemCount) skin.DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
  }
}

void TLcfWindow::DrawItemText(int x, int y, std::string_view text, int color, bool commit) {
  Graphic().DrawText(ContentSheet, x, y, text, color);
  // Only with TopRow 0 do the content ring and the window share coordinates, so only then can the
  // text be copied to the same place. The strip is one pixel wider than the text to take in the
  // shadow.
  if (commit && TopRow == 0) {
    const int length = static_cast<int>(text.size());
    WindowSheet.CopyFrom(x, y + 2, ContentSheet, RectXYWH(x, y + 2, 6 * length + 1, 13));
  }
}

}  // namespace qav
