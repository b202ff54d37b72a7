// The name input's windows and grid: the name being built and the two pages of
// characters, with the grid cursor's moves and the name's cut to whole characters.
#pragma once
#include <string>
#include <string_view>

#include "player/ui/GameWindows.h"

namespace qav {

inline constexpr int kNameGridColumns = 10, kNameGridRows = 9, kNamePages = 2;
// The cells of row 8 that switch the page and confirm the name.
inline constexpr int kNamePageColumn = 6, kNameConfirmColumn = 8, kNameLastRow = 8;
// The name holds at most six double-byte characters.
inline constexpr int kNameBytes = 12;

// The grid cell's text in the game's code page (Big5); empty for an empty cell or a
// place outside the grid.
std::string_view NameGridCell(int page, int column, int row);

struct TNameGridPlace {
  int column = 0;
  int row = 0;
};
// The grid cursor after one frame of repeated buttons: rows and columns wrap round; an
// empty cell moves the column once more by Right and by Left, whichever are held, and
// when still empty one column to the left.
TNameGridPlace MoveNameCursor(int page, TNameGridPlace at, bool down, bool up, bool right, bool left);

// The text cut before the first of its six 2-byte positions that does not start a
// double-byte character of `codePage`, and after six of them.
std::string CutName(std::string_view text, int codePage);

// The name being built, six 2-byte places with "＿" for the empty ones; its cursor stands
// after the last character and does not blink.
class TLcfNameViewWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Setup();
  void SetText(std::string_view text, int codePage);
  void DrawItem(int x, int y, int index) override;
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override;

  std::string Text;
};

// The character grid of the current page with its blinking cursor.
class TLcfNameInputWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Setup(int page);
  void SetPage(int page);
  // Moves the cursor to a cell and redraws it there.
  void MoveTo(TNameGridPlace place);
  void DrawItem(int x, int y, int index) override;
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override;
  // The grid's own moves from the repeated buttons (rows and columns wrap round).
  void MoveCursor() override;
  std::string_view Cell() const { return NameGridCell(Page, At.column, At.row); }

  int Page = 0;
  TNameGridPlace At;
};

}  // namespace qav
