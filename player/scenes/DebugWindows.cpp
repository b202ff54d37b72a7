// The debug scene's range list, entry list and digit editor.
#include "player/scenes/DebugWindows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Builds the text of the debug lists and of the digit editor. Each window keeps its selection in
// plain fields, and the drawing methods work everything out again from them, so Setup and Redraw
// store the fields before they call Refresh. Names come from the database and states from the
// running game. The editor changes only its own Value.
constexpr int kRows = 10;

int32_t EntryCount(int mode) {
  // A mode other than kDebugSwitches counts as variables, here and in the name lookup.
  const size_t n = mode == kDebugSwitches ? DataBase().switches.Count() : DataBase().variables.Count();
  return static_cast<int32_t>(n);
}

std::string EntryName(int mode, int32_t n) {
  if (mode == kDebugSwitches) {
    const TLcfSwitchItem* s = DataBase().switches.Find(n);
    return s ? s->name : std::string();
  }
  const TLcfVariableItem* v = DataBase().variables.Find(n);
  return v ? v->name : std::string();
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // Longer results are cut to 63 characters; entry names are appended outside this buffer, so they
  // keep their full length.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

// --- ranges ---

void TLcfDebugLeftWindow::Setup(int mode, int page, int row) {
  Mode = mode;
  Page = page;
  Place(0, 32, 96, 176, false);
  ItemCount = kRows;
  Refresh();
  SetCursor(row);
  SetCursorActive(true);
}

void TLcfDebugLeftWindow::DrawItem(int x, int y, int index) {
  // Page 2, index 3 gives 231, shown as 0231-0240. The matching Group in the entry list is 10 *
  // Page + index, here 23.
  const int first = 100 * Page + 10 * index + 1;
  // Byte 1 is a narrow space of the window font.
  const char* format = Mode == kDebugSwitches ? "S\001[\001%.4d-%.4d\001]" : "V\001[\001%.4d-%.4d\001]";
  DrawItemText(x, y, Format(format, first, first + 9), 0, false);
}

// --- entries ---

void TLcfDebugRightWindow::Setup(int mode, int group, int row) {
  Mode = mode;
  Group = group;
  Place(96, 32, 224, 176, false);
  ItemCount = kRows;
  Refresh();
  SetCursor(row);
}

void TLcfDebugRightWindow::Redraw(int mode, int group) {
  Mode = mode;
  Group = group;
  Refresh();
  DrawCursorItem(CursorIndex, true);
}

int32_t TLcfDebugRightWindow::EntryAt(int row) const {
  // Entries count from 1, which leaves 0 free to mean no entry: group 23, row 4 is entry 235.
  const int32_t n = Group * 10 + row + 1;
  return row >= 0 && row < kRows && n <= EntryCount(Mode) ? n : 0;
}

void TLcfDebugRightWindow::DrawItem(int x, int y, int index) {
  const int32_t n = EntryAt(index);
  if (n == 0) return;
  DrawItemText(x, y, Format("%.4d:", n) + EntryName(Mode, n), 0, false);
  const TLcfgSystem& system = GameState().system;
  if (Mode == kDebugSwitches)
    DrawItemText(180, y, system.GetSwitch(n) ? "[ ON ]" : "[\001OFF\001]", 0, false);
  else
    DrawItemText(168, y, Format("%8d", system.GetVariable(n)), 0, false);
}

// --- digits ---

void TLcfDebugValueWindow::Setup(int32_t value) {
  Value = value;
  Columns = 8;
  Place(120, 104, 110, 32, false);
  ColumnWidth = 12;
  CursorWidth = 6;
  ItemCount = 8;
  Refresh();
  SetCursor(7);
  SetCursorActive(true);
}

std::string TLcfDebugValueWindow::Text() const {
  // Widened first, because the magnitude of INT32_MIN does not fit in 32 bits.
  const long long magnitude = std::llabs(static_cast<long long>(Value));
  std::string text(1, Value < 0 ? '-' : '+');
  // Pads to at least seven digits, so -42 becomes "-0000042" and fills the eight columns exactly.
  text += Format("%.7lld", magnitude);
  return text;
}

void TLcfDebugValueWindow::DrawItem(int x, int y, int index) {
  const std::string text = Text();
  if (index >= 0 && static_cast<size_t>(index) < text.size()) DrawItemText(x, y, text.substr(static_cast<size_t>(index), 1), 0, false);
}

void TLcfDebugValueWindow::Step(bool up) {
  std::string text = Text();
  const size_t column = static_cast<size_t>(CursorIndex);
  if (column == 0) {
    text[0] = text[0] == '-' ? '+' : '-';
  } else if (column < text.size()) {
    const int digit = text[column] - '0';
    // Adding 9 modulo 10 steps down without a negative remainder. Neighbouring digits stay as they
    // are: there is no carry or borrow.
    text[column] = static_cast<char>('0' + (digit + (up ? 1 : 9)) % 10);
  }
  // A value of more than seven digits keeps its further digits (they have no column).
  const long long magnitude = std::atoll(text.c_str() + 1);
  // Stepping the first digit of 2147483647 up gives 3147483647, which is clamped back to
  // INT32_MAX.
  Value = static_cast<int32_t>(std::clamp<long long>(text[0] == '-' ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
  Refresh();
  DrawCursorItem(CursorIndex, true);
}

}  // namespace qav
