// The command list, party status and target windows, quit question and teleport list.
#include "player/scenes/MenuWindows.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_MapTree.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Lays out and draws the main menu's windows from the live game state and the database's
// vocabulary. A Setup places its window and sets the item count, and the DrawItem methods then
// fill in the rows or member blocks by index. Faces are not part of DrawItem: the two party
// windows add them in Paint, after the window itself. Windows that own further windows pass Paint,
// Update and Discard on to them.
constexpr int kBlock = 58;  // pixels per member block
constexpr int kLabel = 1, kDisabled = 3;

const std::string& Word(int code) { return DataBase().vocabulary.Text(code); }

// Counts 6 pixels per byte, so a double-byte character takes 12, plus 8 pixels of border on either
// side: 10 bytes give 76.
int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * 6 + 16; }

}  // namespace

// --- command list ---

void TLcfMenuCommandWindow::Setup(std::vector<TRow> rows) {
  const int count = static_cast<int>(rows.size());
  // Four rows give a height of 4 * 16 + 16 = 80, the extra 16 being the border above and below.
  Place(0, 0, 88, count * 16 + 16, false);
  Redraw(std::move(rows));
}

void TLcfMenuCommandWindow::Redraw(std::vector<TRow> rows) {
  // DrawItem reads Rows, so the new rows and their count are stored before the refresh.
  Rows = std::move(rows);
  ItemCount = static_cast<int>(Rows.size());
  Refresh();
  DrawCursorItem(CursorIndex, true);
}

void TLcfMenuCommandWindow::DrawItem(int x, int y, int index) {
  if (index < 0 || index >= static_cast<int>(Rows.size())) return;
  const TRow& row = Rows[static_cast<size_t>(index)];
  DrawItemText(x, y, row.Text, row.Enabled ? 0 : kDisabled, false);
}

// --- party status ---

TLcfgPlayerItem* TLcfMenuStatusWindow1::MemberAt(int index) const {
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  return party ? party->Member(index) : nullptr;
}

// A member with row 0 stands 8 pixels further left than the others; an empty place counts as not
// in row 0.
int TLcfMenuStatusWindow1::FaceX(int index) const {
  const TLcfgPlayerItem* a = MemberAt(index);
  return a && a->row == 0 ? 4 : 12;
}

void TLcfMenuStatusWindow1::Setup() {
  cursorLeft_ = 64;
  cursorWidth_ = 160;
  Place(88, 0, 232, 240, false);
  // The count is taken once here, so a change in the party's size needs another Setup.
  ItemCount = GameState().partyInfo.MemberCount();
  Refresh();
}

// The bar is 48 high in a block of 58, which leaves 10 pixels between members: index 2 starts at
// 58 * 2 + 8 = 124.
TRect TLcfMenuStatusWindow1::CursorRect(int index) const {
  return RectXYWH(cursorLeft_, kBlock * index + 8, cursorWidth_, 48);
}

// The position passed in is ignored, because a member block holds three text lines at fixed
// offsets from its own top.
void TLcfMenuStatusWindow1::DrawItem(int, int, int index) {
  const TLcfgPlayerItem* a = MemberAt(index);
  if (!a) return;
  const int y = kBlock * index;
  DrawItemText(64, y + 8, a->GetName(), 0, false);
  DrawItemText(152, y + 8, a->GetTitle(), 0, false);
  DrawItemText(64, y + 24, Word(vocab::kLevelShort), kLabel, false);
  DrawItemText(76, y + 24, FormatNumber("%2d", a->level), 0, false);
  DrawItemText(106, y + 24, a->TopStateName(), a->TopStateColor(), false);
  DrawItemText(158, y + 24, Word(vocab::kHitPointsShort), kLabel, false);
  DrawItemText(170, y + 24, FormatNumber("%4d", a->hp), a->HpColor(), false);
  DrawItemText(194, y + 24, FormatNumber("/%4d", a->MaxHp()), 0, false);
  DrawItemText(158, y + 40, Word(vocab::kMagicPointsShort), kLabel, false);
  DrawItemText(170, y + 40, FormatNumber("%4d", a->sp), a->SpColor(), false);
  DrawItemText(194, y + 40, FormatNumber("/%4d", a->MaxSp()), 0, false);
  // At the highest level dashes of the same width replace the numbers, and the experience for a
  // next level is not asked for.
  const bool top = a->level >= a->MaxLevel();
  DrawItemText(64, y + 40, top ? "-------/-------" : FormatNumbers("%7d/%7d", a->experience, a->ExpForNextLevel()),
               0, false);
}

void TLcfMenuStatusWindow1::Paint(TNimbraBoard& board) {
  TLcfWindow::Paint(board);
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  if (!IsReady() || !party) return;
  for (int i = 0; i < std::min(party->MemberCount(), kMaxMembers); ++i) party->DrawFace(i, X + FaceX(i), Y + kBlock * i + 8);
}

// --- target choice ---

TLcfMenuStatusWindow2::TLcfMenuStatusWindow2(const TWindowEnvironment& environment)
    : TLcfMenuStatusWindow1(environment), NameWindow(environment), AmountWindow(environment) {}

// The three windows fill the screen's width without overlap: the header windows take 0 to 136 and
// the party 136 to 320. Each Setup starts again in the One mode.
void TLcfMenuStatusWindow2::Setup() {
  cursorLeft_ = 64;
  cursorWidth_ = 112;
  mode_ = TTargetMode::One;
  Place(136, 0, 184, 240, false);
  ItemCount = GameState().partyInfo.MemberCount();
  Refresh();
  NameWindow.Place(0, 0, 136, 32, false);
  AmountWindow.Place(0, 32, 136, 32, false);
}

void TLcfMenuStatusWindow2::ShowHeader(const std::string& name, const std::string& label, const std::string& amount,
                                       int amountX) {
  NameWindow.Refresh();
  NameWindow.DrawItemText(8, 8, name, 0, true);
  AmountWindow.Refresh();
  AmountWindow.DrawItemText(8, 8, label, kLabel, true);
  AmountWindow.DrawItemText(amountX, 8, amount, 0, true);
}

void TLcfMenuStatusWindow2::SetMode(TTargetMode mode, int fixedIndex) {
  mode_ = mode;
  DrawCursorItem(CursorIndex, false);
  // The inner max keeps the upper bound at 0 for an empty party, since std::clamp needs bounds in
  // order. With three members a fixed index of 5 becomes 2. The One and All modes start at 0.
  CursorIndex = mode == TTargetMode::Fixed ? std::clamp(fixedIndex, 0, std::max(ItemCount - 1, 0)) : 0;
  Refresh();
  SetCursorActive(true);
}

TRect TLcfMenuStatusWindow2::CursorRect(int index) const {
  // One bar covers the whole party and ends with the last block: four members give 58 * 4 - 10 =
  // 222, from 8 to 230. An empty party would give -10, so the height is held at 0.
  if (mode_ == TTargetMode::All) return RectXYWH(cursorLeft_, 8, cursorWidth_, std::max(kBlock * ItemCount - 10, 0));
  return TLcfMenuStatusWindow1::CursorRect(index);
}

void TLcfMenuStatusWindow2::DrawItem(int, int, int index) {
  const TLcfgPlayerItem* a = MemberAt(index);
  if (!a) return;
  const int y = kBlock * index;
  DrawItemText(64, y + 8, a->GetName(), 0, false);
  DrawItemText(64, y + 24, Word(vocab::kLevelShort), kLabel, false);
  DrawItemText(76, y + 24, FormatNumber("%2d", a->level), 0, false);
  DrawItemText(110, y + 24, Word(vocab::kHitPointsShort), kLabel, false);
  DrawItemText(122, y + 24, FormatNumber("%4d", a->hp), a->HpColor(), false);
  DrawItemText(146, y + 24, FormatNumber("/%4d", a->MaxHp()), 0, false);
  DrawItemText(64, y + 40, a->TopStateName(), a->TopStateColor(), false);
  DrawItemText(116, y + 40, Word(vocab::kMagicPointsShort), kLabel, false);
  // SP has three digits where HP has four, so it starts 6 pixels further right and both slashes
  // stand at x 146.
  DrawItemText(128, y + 40, FormatNumber("%3d", a->sp), a->SpColor(), false);
  DrawItemText(146, y + 40, FormatNumber("/%3d", a->MaxSp()), 0, false);
}

// In the All and Fixed modes the buttons do not move the cursor, so it stays where SetMode put it.
void TLcfMenuStatusWindow2::MoveCursor() {
  if (mode_ == TTargetMode::One) TLcfMenuStatusWindow1::MoveCursor();
}

void TLcfMenuStatusWindow2::Paint(TNimbraBoard& board) {
  NameWindow.Paint(board);
  AmountWindow.Paint(board);
  // The base window's Paint is called directly, because TLcfMenuStatusWindow1::Paint would also
  // draw the faces, shifted by row. Here they stand at one fixed x.
  TLcfWindow::Paint(board);
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  if (!IsReady() || !party) return;
  for (int i = 0; i < std::min(party->MemberCount(), kMaxMembers); ++i) party->DrawFace(i, X + 8, Y + kBlock * i + 8);
}

// The header windows are separate members that the parent class does not know, so this call and
// Update must be handed on to them here.
void TLcfMenuStatusWindow2::Discard() {
  TLcfMenuStatusWindow1::Discard();
  NameWindow.Discard();
  AmountWindow.Discard();
}

void TLcfMenuStatusWindow2::Update() {
  TLcfMenuStatusWindow1::Update();
  NameWindow.Update();
  AmountWindow.Update();
}

// --- quit question ---

TLcfEndWindow::TLcfEndWindow(const TWindowEnvironment& environment) : TLcfWindow(environment), Question(environment) {}

void TLcfEndWindow::Setup() {
  const std::string& question = Word(vocab::kQuitQuestion);
  const std::string& yes = Word(vocab::kQuitYes);
  const std::string& no = Word(vocab::kQuitNo);
  const int qWidth = TextWidth(question);
  // Centred on x 160, half the screen's width: a question of 20 bytes is 136 wide and starts at
  // 92.
  Question.Place(160 - qWidth / 2, 72, qWidth, 32, false);
  Question.DrawItemText(8, 8, question, 0, true);
  // The wider answer sets the width, so that both fit.
  const int width = std::max(TextWidth(yes), TextWidth(no));
  Place(160 - width / 2, 120, width, 48, false);
  DrawItemText(8, 8, yes, 0, true);
  DrawItemText(8, 24, no, 0, true);
  // Row 0 is yes and row 1 is no. Their text was drawn directly above, so this window has no
  // DrawItem of its own.
  ItemCount = 2;
  SetCursorActive(true);
}

void TLcfEndWindow::Paint(TNimbraBoard& board) {
  Question.Paint(board);
  TLcfWindow::Paint(board);
}

void TLcfEndWindow::Discard() {
  TLcfWindow::Discard();
  Question.Discard();
}

void TLcfEndWindow::Update() {
  TLcfWindow::Update();
  Question.Update();
}

// --- teleport targets ---

void TLcfTeleportWindow::Setup() {
  // Setup can run again for the same window, so the old names go first.
  names_.clear();
  const TLcfgTeleport& list = GameState().teleport;
  // Entry 0 is left out, so row 0 shows entry 1; TargetIndex adds the same 1 back.
  for (size_t i = 1; i < list.Count(); ++i) {
    const TLcfMapTreeItem* node = MapTree().Find(list.Item(i).mapId);
    // A map missing from the tree still gets a row, with an empty name. Skipping it would shift
    // the later rows against TargetIndex.
    names_.push_back(node ? node->name : std::string());
  }
  Columns = 2;
  Place(0, 160, 320, 80, true);
  ItemCount = static_cast<int>(names_.size());
  SetCursorActive(true);
  Refresh();
}

void TLcfTeleportWindow::DrawItem(int x, int y, int index) {
  if (index >= 0 && index < static_cast<int>(names_.size())) DrawItemText(x, y, names_[static_cast<size_t>(index)], 0, false);
}

}  // namespace qav
