// One slot window of the save and load screen.
#include "player/scenes/SaveFileWindow.h"

#include <cstdio>
#include <string>

#include "player/data/DataBaseObj.h"
#include "player/core/Assets.h"
#include "player/state/SaveSlots.h"

namespace qav {

namespace {

constexpr int kGrey = 3;
constexpr int kFaceSize = 48;

std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

TLcfSaveFileWindow::TLcfSaveFileWindow(const TWindowEnvironment& environment) : TLcfWindow(environment) {
  for (TNimbraSheet& face : Faces) {
    face.SetSize(kFaceSize, kFaceSize);
    face.Transparent = true;
  }
}

void TLcfSaveFileWindow::Fill(int slot, bool saving) {
  const TLcfVocabulary& words = DataBase().vocabulary;
  const std::string& label = words.Text(vocab::kSaveSlot);
  Place(0, 0, 320, 64, false);
  ItemCount = 1;
  CursorWidth = 6 * static_cast<int>(label.size()) + 15;

  Slot = slot;
  const auto header = LoadSaveHeader(slot);
  SaveTime = header ? header->saveTime : 0.0;
  // A header with a time of 0 or below (or NaN) is not a save.
  if (!(SaveTime > 0)) SaveTime = 0.0;

  // Byte 1 is the 3-pixel space of the text drawing.
  DrawItemText(8, 8, label + '\x01' + Format("%2d", slot), saving || HoldsSave() ? 0 : kGrey, true);

  for (TNimbraSheet& face : Faces) face.ClearSheet();
  if (!HoldsSave()) return;
  DrawItemText(8, 24, header->leaderName, 0, true);
  DrawItemText(8, 40, words.Text(vocab::kLevelShort), 1, true);
  DrawItemText(20, 40, Format("%2d", header->leaderLevel), 0, true);
  DrawItemText(50, 40, words.Text(vocab::kHitPointsShort), 1, true);
  DrawItemText(62, 40, Format("%3d", header->leaderHp), 0, true);
  for (int i = 0; i < 4; ++i) {
    const std::string name = header->FaceName(i);
    if (name.empty()) continue;
    const int f = header->FaceIndex(i);
    if (f < 0) continue;
    // A face picture the game no longer carries leaves its place empty: the screen
    // still lets the player load or overwrite the slot.
    Faces[static_cast<size_t>(i)].LoadFromFile(FindAsset(name, "FaceSet", kImageExtensions), (f % 4) * kFaceSize,
                                               (f / 4) * kFaceSize, false);
  }
}

void TLcfSaveFileWindow::Paint(TNimbraBoard& board) {
  TLcfWindow::Paint(board);
  if (!IsReady()) return;
  for (int i = 0; i < 4; ++i) {
    TNimbraSheet& face = Faces[static_cast<size_t>(i)];
    board.Draw(X + 96 + 56 * i, Y + 8, face, face.BoundsRect());
  }
}

}  // namespace qav
