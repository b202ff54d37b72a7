// The status screen's windows.
#include "player/scenes/MenuStatusWindows.h"

#include "player/data/DataBaseObj.h"
#include "player/engine/RuntimeData.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Draws the status screen for one member in four windows. The main window holds row, level, name,
// class, title and condition, and owns the windows for points, parameters and equipment, to which
// it passes updating, painting and discarding. The texts are drawn once in Setup, so a changed
// value shows only after another Setup; the face is drawn again with every paint.
constexpr int kLabel = 1;

const std::string& Word(int code) { return DataBase().vocabulary.Text(code); }

}  // namespace

void TLcfStatusViewHpWindow::Show(const TLcfgPlayerItem& a) {
  Place(124, 0, 196, 64, false);
  DrawItemText(8, 8, Word(vocab::kHitPoints), kLabel, true);
  DrawItemText(98, 8, FormatNumber("%4d", a.hp), a.HpColor(), true);
  DrawItemText(122, 8, FormatNumber("/%7d", a.MaxHp()), 0, true);
  DrawItemText(8, 24, Word(vocab::kMagicPoints), kLabel, true);
  DrawItemText(98, 24, FormatNumber("%4d", a.sp), a.SpColor(), true);
  DrawItemText(122, 24, FormatNumber("/%7d", a.MaxSp()), 0, true);
  DrawItemText(8, 40, Word(vocab::kExperience), kLabel, true);
  // At the highest level there is no next one to count towards, so dashes of the same width, seven
  // on each side, replace the numbers.
  const bool top = a.level >= a.MaxLevel();
  DrawItemText(92, 40, top ? "-------/-------" : FormatNumbers("%7d/%7d", a.experience, a.ExpForNextLevel()), 0, true);
}

void TLcfStatusViewAbirityWindow::Show(const TLcfgPlayerItem& a) {
  Place(124, 64, 196, 80, false);
  // Has to keep the order of ParametersOf, which supplies the values by index.
  const int words[4] = {vocab::kAttack, vocab::kDefence, vocab::kSpirit, vocab::kAgility};
  const TParameterSet values = ParametersOf(a);
  for (int k = 0; k < 4; ++k) {
    DrawItemText(8, 8 + 16 * k, Word(words[k]), kLabel, true);
    DrawItemText(98, 8 + 16 * k, FormatNumber("%4d", values[static_cast<size_t>(k)]), 0, true);
  }
}

TLcfStatusViewWindow::TLcfStatusViewWindow(const TWindowEnvironment& environment)
    : TLcfWindow(environment), HpWindow(environment), AbirityWindow(environment), EquipWindow(environment) {}

void TLcfStatusViewWindow::Setup(int memberIndex) {
  // Kept as an index rather than a pointer, because Paint needs it to ask the party for the face.
  member_ = memberIndex;
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  const TLcfgPlayerItem* a = party ? party->Member(memberIndex) : nullptr;
  Place(0, 0, 124, 208, false);
  // Without a member the main window stays blank and the other three aren't filled.
  if (!a) return;
  DrawItemText(92, 8, MenuWord(a->row == 0 ? TMenuWord::FrontRow : TMenuWord::BackRow), 0, true);
  DrawItemText(62, 40, Word(vocab::kLevel), kLabel, true);
  DrawItemText(98, 40, FormatNumber("%2d", a->level), 0, true);
  const TLcfJobItem* job = a->CurrentClass();
  const std::string lines[4][2] = {
      {MenuWord(TMenuWord::Name), a->GetName()},
      {MenuWord(TMenuWord::Class), job ? job->name : std::string()},
      {MenuWord(TMenuWord::Title), a->GetTitle()},
      {MenuWord(TMenuWord::Condition), a->TopStateName()},
  };
  // Each pair takes 32 lines with the value 16 below its label: the condition (k = 3) has its
  // label at 64 + 96 = 160 and its value at 176. Only the condition takes a colour from the actor.
  for (int k = 0; k < 4; ++k) {
    DrawItemText(8, 64 + 32 * k, lines[k][0], kLabel, true);
    DrawItemText(20, 80 + 32 * k, lines[k][1], k == 3 ? a->TopStateColor() : 0, true);
  }
  HpWindow.Show(*a);
  AbirityWindow.Show(*a);
  EquipWindow.Setup(a, 124, 144);
}

void TLcfStatusViewWindow::Update() {
  TLcfWindow::Update();
  HpWindow.Update();
  AbirityWindow.Update();
  EquipWindow.Update();
}

void TLcfStatusViewWindow::Paint(TNimbraBoard& board) {
  TLcfWindow::Paint(board);
  HpWindow.Paint(board);
  AbirityWindow.Paint(board);
  EquipWindow.Paint(board);
  const TLcfgPartyInfo* party = &GameState().partyInfo;
  // The face isn't part of the window's drawn text, so its place is worked out from the window's
  // own position and it waits until the window is ready.
  if (IsReady() && party) party->DrawFace(member_, X + 8, Y + 8);
}

void TLcfStatusViewWindow::Discard() {
  TLcfWindow::Discard();
  HpWindow.Discard();
  AbirityWindow.Discard();
  EquipWindow.Discard();
}

}  // namespace qav
