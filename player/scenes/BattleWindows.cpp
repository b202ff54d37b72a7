// The battle's windows.
#include "player/scenes/BattleWindows.h"

#include <algorithm>
#include <cstdio>

#include "platform/Errors.h"
#include "player/battle/LGD_Monster.h"
#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/PartyLink.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Shows the battle's commands, party status, enemies and messages in windows that each keep what
// they list and redraw it on a change. Setup places a window, takes its row count from the data
// and draws it. Party and troop are held by reference: the status window reads its members again
// every eight frames while it is open, but the enemy list changes only through Relist. The
// database's layout number decides whether the status appears as text rows or as painted columns
// with faces.
constexpr int kDisabled = 3, kLabel = 1;
constexpr int kGaugeStep = kGaugeMax / 25;  // one of the gauge's 25 pixels

// Right-aligns with spaces so that digits line up between rows: 57 at width 4 gives two spaces and
// 57. A longer number is not cut.
std::string Padded(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

}  // namespace

TBattleLook BattleLook() {
  const TLcfBattle& b = DataBase().battle;
  TBattleLook look;
  // A layout outside the range becomes the nearest valid one, so the drawing code can treat
  // whatever is neither 0 nor 2 as layout 1.
  look.layout = std::clamp(b.layout, 0, 2);
  look.small = b.windowSize == 1;
  return look;
}

// ---- rows ----

void TLcfBattleRowsWindow::Setup(std::vector<TRow> rows, int x, int y, int width, int height) {
  Place(x, y, width, height, false);
  rows_ = std::move(rows);
  ItemCount = static_cast<int>(rows_.size());
  Refresh();
}

// A row outside the list is ignored here, and Enabled reports such a row as disabled.
void TLcfBattleRowsWindow::SetEnabled(int row, bool enabled) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_[static_cast<size_t>(row)].enabled = enabled;
  Refresh();
}

bool TLcfBattleRowsWindow::Enabled(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<size_t>(row)].enabled;
}

void TLcfBattleRowsWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  const TRow& row = rows_[static_cast<size_t>(index)];
  DrawItemText(x, y, row.text, row.enabled ? 0 : kDisabled, false);
}

// Rows and commandIds grow together, so the cursor's row indexes both. An actor with commands 1, 4
// and then 0 gets three rows with the IDs 1, 4 and 0, the last being the row command.
void TLcfCommandWindow2::SetupFor(int id, bool escapeUsable, int x, int y, int width, int height) {
  actorId = id;
  commandIds.clear();
  std::vector<TRow> rows;
  const TLcfgPlayerItem& actor = GameState().actors.Actor(id);
  for (int i = 0; i < 6; ++i) {
    const int command = actor.Command(i);
    if (command < 1) break;
    const TLcfBattleCMDItem& record = DataBase().battle.commands.ById(command);
    const bool escape = record.type == static_cast<int32_t>(TBattleCommandType::Escape);
    rows.push_back({record.name, !escape || escapeUsable});
    commandIds.push_back(command);
  }
  rows.push_back({DataBase().vocabulary.Text(vocab::kMenuRow), true});
  // 0 cannot be mistaken for a battle command, because the loop above stops at any ID below 1.
  commandIds.push_back(0);
  Setup(std::move(rows), x, y, width, height);
}

// ---- party status ----

TLcfBattleStatusWindow::TLcfBattleStatusWindow(const TWindowEnvironment& environment, const TLcfgPartyInfo& party)
    : TLcfWindow(environment), party_(party) {}

// Faces are loaded under the member's party index, the same number PaintGaugeColumns passes to
// DrawFace, so they must be loaded again when the party's order changes.
void TLcfBattleStatusWindow::Setup(int x, int y, int width, int height, bool gauges) {
  withGauges = gauges;
  // The gauge layout shows the members' faces.
  if (gauges && BattleLook().layout == 2)
    for (int i = 0; i < party_.MemberCount() && i < 4; ++i)
      if (const TLcfgPlayerItem* a = party_.Member(i)) PartyScreen().LoadFace(i, a->FaceGraphic(), a->FaceIndex());
  Place(x, y, width, height, false);
  ItemCount = party_.MemberCount();
  lastFlashed = -1;
  Refresh();
}

void TLcfBattleStatusWindow::DrawItem(int x, int y, int index) {
  const TLcfgPlayerItem* a = party_.Member(index);
  if (!a) return;
  const int layout = BattleLook().layout;
  if (withGauges && layout == 2) return;  // the gauge layout draws columns instead
  DrawItemText(x, y, a->GetName(), 0, false);
  DrawItemText(x + 76, y, a->TopStateName(), a->TopStateColor(), false);
  // Layout 0 stops after the current HP; Paint puts its gauge at 176, where the other layout
  // writes the maximum HP.
  if (layout == 0) {
    DrawItemText(x + 132, y, Padded(a->hp, 4), a->HpColor(), false);
    return;
  }
  const TLcfVocabulary& v = DataBase().vocabulary;
  DrawItemText(x + 132, y, v.Text(vocab::kHitPointsShort), kLabel, false);
  DrawItemText(x + 198, y, v.Text(vocab::kMagicPointsShort), kLabel, false);
  DrawItemText(x + 144, y, Padded(a->hp, 4), a->HpColor(), false);
  std::string maxHp = "/";  // appended, not "lit" + string: GCC 12's false restrict warning at -O3
  maxHp += Padded(a->MaxHp(), 4);
  DrawItemText(x + 168, y, maxHp, 0, false);
  DrawItemText(x + 210, y, Padded(a->sp, 3), a->SpColor(), false);
}

void TLcfBattleStatusWindow::Update() {
  TLcfWindow::Update();
  // Texts follow HP and states every 8 frames.
  if (IsOpen() && FrameCounter % 8 == 0) {
    ItemCount = party_.MemberCount();
    Refresh();
    if (CursorVisible) DrawCursorItem(CursorIndex, true);
  }
}

// The base window's Update is not called here, so the frame counter has to be advanced by hand for
// the eight-frame redraw to come round.
void TLcfBattleStatusWindow::FollowParty() {
  ++FrameCounter;
  if (IsOpen() && FrameCounter % 8 == 0) {
    ItemCount = party_.MemberCount();
    Refresh();
  }
}

void TLcfBattleStatusWindow::Paint(TNimbraBoard& board) {
  if (!IsOpen()) return;
  const int layout = BattleLook().layout;
  if (layout == 2 && withGauges) {
    PaintGaugeColumns(board);
    return;
  }
  TLcfWindow::Paint(board);
  if (!withGauges) return;
  // Gauges are painted straight onto the board over the window, so they move with every Paint
  // while the texts wait for their next redraw.
  for (int i = 0; i < party_.MemberCount(); ++i) {
    const TLcfgPlayerItem* a = party_.Member(i);
    if (!a) continue;
    const int y = Y + TopMargin + i * RowHeight;
    const int fill = std::clamp(a->gauge / kGaugeStep, 0, 25);
    if (layout == 0)
      Graphic().DrawGauge(board, X + 176, y, 2, fill);
    else
      Graphic().DrawGaugeShadow(board, X + 212, y, fill);
  }
}

// Each member gets a column 80 pixels wide with three lines: HP, SP and the active-time gauge.
// Values are read at every call, so nothing here waits for a Refresh.
void TLcfBattleStatusWindow::PaintGaugeColumns(TNimbraBoard& board) {
  TLcfSystemGraphic& skin = Graphic();
  for (int i = 0; i < party_.MemberCount() && i < 4; ++i) {
    const TLcfgPlayerItem* a = party_.Member(i);
    if (!a) continue;
    const int x = X + 80 * i;
    const int y = Y + TopMargin + RowHeight;
    // The product is taken in 64 bits so that large HP cannot overflow, and a maximum of 0 gives
    // an empty bar. 130 of 200 HP fills 16 of 25 pixels.
    const int hpFill = a->MaxHp() > 0 ? static_cast<int>(int64_t{a->hp} * 25 / a->MaxHp()) : 0;
    const int spFill = a->MaxSp() > 0 ? static_cast<int>(int64_t{a->sp} * 25 / a->MaxSp()) : 0;
    PartyScreen().DrawFace(i, x, y);
    // Right-aligns numbers of up to four digits, 8 pixels each, to end at x + 72: 7 starts at x +
    // 64, 57 at x + 56 and 1234 at x + 40.
    auto digitsX = [x](int value) {
      const int n = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
      return x + 40 + 8 * (4 - n);
    };
    skin.DrawGauge(board, x + 48, y, 0, std::clamp(hpFill, 0, 25));
    skin.DrawBattleNumber(board, digitsX(a->hp), y, a->hp);
    skin.DrawGauge(board, x + 48, y + RowHeight, 1, std::clamp(spFill, 0, 25));
    // SP never starts left of its bar at x + 48, so a four-digit value begins there instead of at
    // x + 40.
    skin.DrawBattleNumber(board, std::max(digitsX(a->sp), x + 48), y + RowHeight, a->sp);
    skin.DrawGauge(board, x + 48, y + 2 * RowHeight, 2, std::clamp(a->gauge / kGaugeStep, 0, 25));
  }
  if (CursorVisible && CursorActive && CursorIndex >= 0 && CursorIndex < party_.MemberCount())
    if (const TLcfgPlayerItem* a = party_.Member(CursorIndex))
      skin.DrawBattleCursor(board, a->currentX, a->currentY - 40, FrameCounter);
}

// ---- enemy list ----

TLcfBattleMonsterWindow::TLcfBattleMonsterWindow(const TWindowEnvironment& environment, TLcfgMonster& troop)
    : TLcfWindow(environment), stateWindow(environment), troop_(troop) {}

void TLcfBattleMonsterWindow::Setup(int x, int y, int width, int height) {
  Place(x, y, width, height, false);
  Relist();
}

// The chosen troop index is read before the list is cleared and looked up again afterwards, so the
// cursor stays on the same enemy when others fall. If the chosen one fell, the cursor keeps its
// row: with 0, 1 and 3 listed and 1 gone, row 1 now means enemy 3. Past the end it moves to the
// last row, or to 0 when the list is empty.
void TLcfBattleMonsterWindow::Relist() {
  const int chosen = Chosen();
  indexes.clear();
  for (size_t i = 0; i < troop_.Count(); ++i) {
    TLcfgMonsterItem& e = troop_.ByIndex(i);
    if (!e.IsAlive()) continue;
    // RefreshStates reads the display states from the front, so they are put in order here.
    e.SortDisplayStates();
    indexes.push_back(static_cast<int>(i));
  }
  ItemCount = static_cast<int>(indexes.size());
  if (IsOpen()) Refresh();
  Choose(chosen);
  if (CursorIndex >= ItemCount) CursorIndex = std::max(0, ItemCount - 1);
}

int TLcfBattleMonsterWindow::Chosen() const {
  if (CursorIndex < 0 || CursorIndex >= static_cast<int>(indexes.size())) return -1;
  return indexes[static_cast<size_t>(CursorIndex)];
}

// An index that is not listed, such as the -1 Chosen gives for an empty list, leaves the cursor
// where it is.
void TLcfBattleMonsterWindow::Choose(int index) {
  for (size_t i = 0; i < indexes.size(); ++i)
    if (indexes[i] == index) CursorIndex = static_cast<int>(i);
}

void TLcfBattleMonsterWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(indexes.size())) return;
  const TLcfgMonsterItem* e = troop_.ItemAt(static_cast<size_t>(indexes[static_cast<size_t>(index)]));
  if (e) DrawItemText(x, y, e->GetName(), 0, false);
}

bool TLcfBattleMonsterWindow::RefreshStates() {
  const int chosen = Chosen();
  TLcfgMonsterItem* e = chosen >= 0 ? troop_.ItemAt(static_cast<size_t>(chosen)) : nullptr;
  // On false the state window keeps its old contents, so the caller has to act on the result.
  if (!e || e->displayStates[0] == 0) return false;
  if (!stateWindow.IsOpen()) stateWindow.Place(0, 0, 320, 32, false);
  stateWindow.Refresh();
  for (size_t i = 0; i < e->displayStates.size(); ++i) {
    const TLcfStatusItem* state = DataBase().states.Find(e->displayStates[i]);
    if (!state) break;
    // State names stand 54 pixels apart, at x 8, 62, 116 and so on; the first ID without a record
    // ends the line.
    stateWindow.DrawItemText(8 + 54 * static_cast<int>(i), stateWindow.TopMargin, state->name, state->color, true);
  }
  return true;
}

// ---- battle message ----

void TLcfBattleMessageWindow::Clear() {
  Place(0, 0, 320, 32, false);
  ItemCount = 0;
  lines_ = {};
  Refresh();
}

void TLcfBattleMessageWindow::SetLine(int line, const std::string& text) {
  if (line < 0 || line > 3) Fail("LS_Battle", "a battle message line outside 0..3");
  lines_[static_cast<size_t>(line)] = text;
  if (!IsOpen()) Place(0, 0, 320, 32, false);
  Refresh();
  // Lines 1 to 3 lie below the window's 32 pixels: only line 0 is drawn.
  DrawItemText(8, 8, lines_[0], 0, true);
}

}  // namespace qav
