// The debug scene's windows: the ranges of ten switches or variables, the ten entries of
// one range, and the sign-and-digits editor of a variable's value.
#pragma once
#include <cstdint>
#include <string>

#include "player/ui/GameWindows.h"

namespace qav {

// Debug modes: what the lists show.
inline constexpr int kDebugSwitches = 0, kDebugVariables = 1;

// The ten ranges of one page (a hundred switches or variables), at (0, 32), 96 x 176.
class TLcfDebugLeftWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Places the window and draws page `page` of `mode` with the cursor on `row`.
  void Setup(int mode, int page, int row);
  void DrawItem(int x, int y, int index) override;

  int Mode = kDebugSwitches;
  int Page = 0;
};

// The ten entries of a range with their names and states, at (96, 32), 224 x 176.
class TLcfDebugRightWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Places the window for range `group` (entries group x 10 + 1 ..) with the cursor on
  // `row`, hidden.
  void Setup(int mode, int group, int row);
  // Shows range `group` of `mode`, keeping the cursor.
  void Redraw(int mode, int group);
  void DrawItem(int x, int y, int index) override;
  // The switch or variable on row `row`; 0 when that row is past the database's count.
  int32_t EntryAt(int row) const;

  int Mode = kDebugSwitches;
  int Group = 0;
};

// A sign and seven digits, one per 12-pixel column, at (120, 104), 110 x 32.
class TLcfDebugValueWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Places the window with `value`, the cursor on the last column.
  void Setup(int32_t value);
  void DrawItem(int x, int y, int index) override;
  // Down or Up on the cursor's column: the sign flips on column 0; a digit goes one
  // lower or higher, 9 and 0 wrapping round.
  void Step(bool up);
  // The text shown: "-" or "+", then seven digits.
  std::string Text() const;

  int32_t Value = 0;
};

}  // namespace qav
