// Help line, gold box, item and skill lists.
#include "player/ui/GameListWindows.h"

#include <cstdio>

#include "player/ui/CodePage.h"

namespace qav {
namespace {

// Fills the ready-made windows with text that callers supply through functions, and lays that text
// out by fixed pixel columns. The list windows share one path: Open or Reload reads the rows into
// entries_, Refresh in the window base calls DrawItem for the visible ones, and Update passes the
// description under the cursor to the help line. Rows are a snapshot, so a change in the caller's
// data shows only after Reload or another setup. The skill window adds a status strip in the menu
// or an SP box in battle, painted after the list.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

// --- help line ---

void TLcfHelpWindow::SetText(std::string_view text) {
  const int codePage = Graphic().CodePage();
  std::string spaced;
  spaced.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    // Going by whole characters replaces only a blank that stands as a character of its own.
    TextChar c = CharAt(codePage, text, pos);
    if (c.Bytes == " ")
      spaced += '\x01';
    else
      spaced += c.Bytes;
    pos += c.Bytes.size();
  }
  // The list windows call this on each Update, so unchanged text must not cost a repaint. The
  // comparison uses the converted text, which is what text_ holds.
  if (spaced == text_) return;
  text_ = std::move(spaced);
  Refresh();
}

void TLcfHelpWindow::DrawItem(int, int, int index) {
  if (index == 0) DrawItemText(8, 8, text_, 0, true);
}

void TLcfHelpWindow::Discard() {
  TLcfWindow::Discard();
  // Without this, the same line set after the window is placed again would count as unchanged and
  // stay unpainted.
  text_.clear();
}

// --- gold box ---

TLcfGoldWindow::TLcfGoldWindow(const TWindowEnvironment& environment, std::function<int()> gold,
                               std::function<std::string()> currency)
    : TLcfWindow(environment), gold_(std::move(gold)), currency_(std::move(currency)) {}

void TLcfGoldWindow::DrawItem(int, int, int index) {
  if (index != 0 || !IsReady()) return;
  const std::string unit = currency_ ? currency_() : std::string();
  const int n = static_cast<int>(unit.size());
  // Six digits take 36 pixels, so the number ends exactly where the unit starts: with Width 88 and
  // a two-byte unit, it runs from 32 to 68. The unit then ends 8 pixels before the right edge.
  DrawItemText(Width - 6 * n - 44, 8, Format("%6d", gold_ ? gold_() : 0), 0, false);
  DrawItemText(Width - 6 * n - 8, 8, unit, 1, false);
}

void TLcfGoldWindow::Update() {
  // DrawItem draws nothing until the window is ready, so the change of state has to trigger the
  // repaint.
  const bool ready = IsReady();
  TLcfWindow::Update();
  if (IsReady() != ready) Refresh();
}

// --- lists ---

TLcfListWindowBase::TLcfListWindowBase(const TWindowEnvironment& environment)
    : TLcfWindow(environment), Help(environment) {}

void TLcfListWindowBase::Open(TListSource source, int x, int y, int width, int height) {
  source_ = std::move(source);
  // Place derives the column width from Columns, so this must come first.
  Columns = 2;
  // Without the animation the help line is fully open at once; Update below does not step it.
  Help.Place(0, 0, 320, 32, false);
  Place(x, y, width, height, true);
  entries_ = source_ ? source_() : std::vector<TListEntry>{};
  // Place has set ItemCount to the visible rows and cleared the cursor flags, so the real count
  // and the cursor come after it.
  ItemCount = static_cast<int>(entries_.size());
  SetCursorActive(true);
  Refresh();
}

void TLcfListWindowBase::OpenInBattle(TListSource source, const TBattleWindowLayout& layout) {
  int y = layout.Layout == 2 ? 64 : 160;
  int height = 80;
  if (layout.WindowSize != 0) {
    // The small window is 12 pixels lower and 12 shorter, which keeps the bottom edge: 160 + 80 =
    // 172 + 68 = 240.
    y += 12;
    height = 68;
  }
  Open(std::move(source), 0, y, 320, height);
}

void TLcfListWindowBase::Reload() {
  entries_ = source_ ? source_() : std::vector<TListEntry>{};
  ItemCount = static_cast<int>(entries_.size());
  // If the row under the cursor is gone, the cursor moves to the new last row; an empty list gives
  // 0.
  if (CursorIndex >= ItemCount) CursorIndex = std::max(0, ItemCount - 1);
  Refresh();
}

void TLcfListWindowBase::DrawRow(int x, int y, const TListEntry& entry, const std::string& value) {
  const int color = entry.Enabled ? 0 : 3;
  DrawItemText(x, y, entry.Name, color, false);
  DrawItemText(x + 120, y, value, color, false);
}

void TLcfListWindowBase::Update() {
  TLcfWindow::Update();
  if (!IsReady()) return;
  const bool inside = CursorIndex >= 0 && CursorIndex < static_cast<int>(entries_.size());
  // An empty list or a cursor outside the rows clears the help line.
  Help.SetText(inside ? entries_[static_cast<size_t>(CursorIndex)].Description : std::string());
}

void TLcfListWindowBase::Paint(TNimbraBoard& board) {
  Help.Paint(board);
  TLcfWindow::Paint(board);
}

void TLcfListWindowBase::Discard() {
  TLcfWindow::Discard();
  Help.Discard();
}

void TLcfItemWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const TListEntry& entry = entries_[static_cast<size_t>(index)];
  // The colon before the count is written in the game's own code page.
  std::string count(MarkText(Graphic().CodePage(), CodePageMark::Colon));
  count += Format("%2d", entry.Value);
  DrawRow(x, y, entry, count);
}

// --- skills ---

TLcfSkillWindow::TLcfSkillWindow(const TWindowEnvironment& environment)
    : TLcfListWindowBase(environment), Strip(environment), SpWindow(environment) {}

void TLcfSkillWindow::SetupInMenu(TListSource skills, std::function<TSkillActorStatus()> status, TStatusWords words) {
  inBattle_ = false;
  showSpBox_ = false;
  // The strip reads Status and Words while it refreshes, so both are set before PlaceAndRefresh.
  Strip.Status = std::move(status);
  Strip.Words = std::move(words);
  Strip.PlaceAndRefresh(0, 32, 320, 32, true);
  Open(std::move(skills), 0, 64, 320, 176);
}

void TLcfSkillWindow::SetupInBattle(TListSource skills, const TBattleWindowLayout& layout,
                                    std::function<TSkillActorStatus()> status) {
  inBattle_ = true;
  showSpBox_ = layout.Layout == 0;
  if (showSpBox_) {
    SpWindow.Status = std::move(status);
    if (layout.WindowSize == 0) {
      // TextY is read by the refresh inside PlaceAndRefresh and so must be set before it.
      SpWindow.TextY = 8;
      SpWindow.PlaceAndRefresh(260, 136, 60, 32, false);
    } else {
      SpWindow.TextY = 2;
      SpWindow.PlaceAndRefresh(260, 154, 60, 20, false);
    }
  }
  OpenInBattle(std::move(skills), layout);
}

void TLcfSkillWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const TListEntry& entry = entries_[static_cast<size_t>(index)];
  DrawRow(x, y, entry, Format("-%3d", entry.Value));
}

void TLcfSkillWindow::Paint(TNimbraBoard& board) {
  TLcfListWindowBase::Paint(board);
  if (!inBattle_) Strip.Paint(board);
  // The box overlaps the top of the list window (it ends at y = 168 where the list starts at 160),
  // so it has to be painted last.
  if (inBattle_ && showSpBox_) SpWindow.Paint(board);
}

void TLcfSkillWindow::Discard() {
  TLcfListWindowBase::Discard();
  Strip.Discard();
  SpWindow.Discard();
}

void TLcfSkillWindow::StatusStrip::DrawItem(int, int y, int index) {
  if (index != 0 || !Status) return;
  // One call supplies all the values, so the strip shows a single state of the actor.
  const TSkillActorStatus s = Status();
  DrawItemText(8, y, s.Name, 0, false);
  DrawItemText(88, y, Words.Level, 1, false);
  DrawItemText(100, y, Format("%2d", s.Level), 0, false);
  DrawItemText(132, y, s.Condition, s.ConditionColor, false);
  DrawItemText(186, y, Words.Hp, 1, false);
  DrawItemText(198, y, Format("%4d", s.Hp), s.HpColor, false);
  DrawItemText(222, y, Format("/%4d", s.MaxHp), 0, false);
  DrawItemText(258, y, Words.Sp, 1, false);
  DrawItemText(270, y, Format("%3d", s.Sp), s.SpColor, false);
  DrawItemText(288, y, Format("/%3d", s.MaxSp), 0, false);
}

// The text is drawn here and not in DrawItem because the small box, 20 pixels high, has no visible
// row: (20 - 16) / 16 = 0. For the same reason it is committed straight to the window sheet.
void TLcfSkillWindow::SpBox::Refresh() {
  TLcfWindow::Refresh();
  if (!Status) return;
  const TSkillActorStatus s = Status();
  DrawItemText(8, TextY, Format("%3d/%3d", s.Sp, s.MaxSp), 0, true);
}

int ShownSkillCost(int spCost, bool percentCost, int percent, int maxSp, bool halfCost) {
  if (percentCost) {
    // The product is widened to 64 bits before the division. Both divisions round down: 10 percent
    // of 55 is 5, and half of that is 2, while a fixed cost of 5 is halved to 3.
    const int cost = static_cast<int>(static_cast<int64_t>(maxSp) * percent / 100);
    return halfCost ? cost / 2 : cost;
  }
  return halfCost ? (spCost + 1) / 2 : spCost;
}

}  // namespace qav
