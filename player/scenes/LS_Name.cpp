// The name input scene: opening with the actor's face and name, picking characters,
// confirming, and the way back to the field.
#include "player/scenes/LS_Name.h"

#include "player/core/Assets.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/input/MultiInput.h"
#include "player/party/LGD_Player.h"
#include "player/party/SceneStarts.h"
#include "player/scenes/MenuText.h"
#include "player/state/SaveData.h"
#include "player/ui/GR_System.h"
#include "player/ui/UiRuntime.h"

namespace qav {
namespace {

// Lets the player build an actor's name from grid cells and writes it back on confirmation. The
// first Update calls Open, which takes the actor, the grid page and the starting text from
// NameStart; afterwards Decide acts on the grid's current cell. The text being edited lives in
// NameView and reaches the actor only on confirmation, after which Leave resets the scene and
// returns to the field.
constexpr int kFaceSize = 48;
constexpr double kScreenFade = 20;

bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }

int CodePage() {
  const TLcfSystemGraphic* skin = Ui().Windows.Graphic;
  // Without a system graphic, code page 950 is used.
  return skin ? skin->CodePage() : 950;
}

// The actor being named; null for an id the game does not hold.
TLcfgPlayerItem* NamedActor(int32_t id) { return GameState().actors.Find(id); }

}  // namespace

TLcfNameScene::TLcfNameScene() : FaceFrame(Ui().Windows), NameView(Ui().Windows), Grid(Ui().Windows) {
  Face.SetSize(kFaceSize, kFaceSize);
  Face.Transparent = true;
}

void TLcfNameScene::Reset() {
  TLcfScene::Reset();
  open_ = false;
  FaceFrame.Discard();
  NameView.Discard();
  Grid.Discard();
  Face.ClearSheet();
  actorId_ = 0;
}

void TLcfNameScene::Open() {
  const TNameStart start = NameStart();
  actorId_ = start.actorId;
  TLcfgPlayerItem* actor = NamedActor(actorId_);
  Face.ClearSheet();
  if (actor && !actor->FaceGraphic().empty()) {
    // The face sheet is read as four faces per row: index 5 gives column 1 and row 1, so the part
    // starts at (48, 48). A negative index leaves the face empty.
    const int f = actor->FaceIndex();
    if (f >= 0)
      Face.LoadFromFile(FindAsset(actor->FaceGraphic(), "FaceSet", kImageExtensions), (f % 4) * kFaceSize,
                        (f / 4) * kFaceSize, false);
  }
  TRuntimeData& rt = Runtime();
  rt.Draw->Board.ClearBoard();
  rt.Draw->Present();
  open_ = true;
  FaceFrame.PlaceAndRefresh(32, 8, 64, 64, false);
  NameView.Setup();
  Grid.Setup(start.page == 1 ? 1 : 0);
  NameView.SetText(start.fromCurrentName && actor ? actor->GetName() : std::string(), CodePage());
  FadeIn(kScreenFade);
}

void TLcfNameScene::Leave() {
  FadeOut(kScreenFade);
  TRuntimeData& rt = Runtime();
  rt.Draw->Board.ClearBoard();
  rt.Draw->Present();
  // Reset clears the text and the actor id, so Decide must store the name before it calls Leave.
  // It also drops open_, which makes the next visit open anew.
  Reset();
  GameState().system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Field);
}

void TLcfNameScene::Decide() {
  const TNameGridPlace at = Grid.At;
  if (at.row == kNameLastRow && at.column == kNameConfirmColumn) {
    PlayDecisionSound();
    TLcfgPlayerItem* actor = NamedActor(actorId_);
    // An empty name is not accepted: confirming it brings back the actor's present name and stays
    // on the screen.
    if (NameView.Text.empty()) {
      NameView.SetText(actor ? actor->GetName() : std::string(), CodePage());
      return;
    }
    if (actor) actor->SetName(NameView.Text);
    Leave();
    return;
  }
  if (at.row == kNameLastRow && at.column == kNamePageColumn) {
    PlayDecisionSound();
    Grid.SetPage(1 - Grid.Page);
    return;
  }
  // A further cell needs two free bytes, so a text of exactly kNameBytes - 2 still takes one and a
  // longer text gets the buzzer.
  if (NameView.Text.size() > kNameBytes - 2) {
    PlayBuzzer();
    return;
  }
  PlayDecisionSound();
  NameView.SetText(NameView.Text + std::string(Grid.Cell()), CodePage());
  // Once the name is full, the cursor jumps to the confirm cell.
  if (NameView.Text.size() >= kNameBytes) Grid.MoveTo({kNameConfirmColumn, kNameLastRow});
}

void TLcfNameScene::Update() {
  if (!open_) Open();
  FaceFrame.Update();
  NameView.Update();
  Grid.Update();
  if (Pressed(TInputButton::Decision)) {
    Decide();
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    // Cancel takes off two bytes, the same step that Decide reserves for a cell; a text shorter
    // than that stays as it is.
    if (NameView.Text.size() > 1) NameView.SetText(NameView.Text.substr(0, NameView.Text.size() - 2), CodePage());
  }
}

void TLcfNameScene::Draw() {
  if (!open_) return;
  TNimbraBoard& board = Runtime().Draw->Board;
  if (const TLcfSystemGraphic* skin = Ui().Windows.Graphic)
    board.FillColor(board.BoundsRect(), skin->BackgroundColor());
  else
    board.ClearBoard();
  FaceFrame.Paint(board);
  NameView.Paint(board);
  Grid.Paint(board);
  board.Draw(40, 16, Face, Face.BoundsRect());
}

}  // namespace qav
