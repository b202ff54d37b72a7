// The title scene.
#include "player/scenes/LS_Title.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_MapTree.h"
#include "player/input/MultiInput.h"
#include "player/core/Assets.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/scenes/Logo.h"
#include "player/state/SaveSlots.h"
#include "player/ui/UiRuntime.h"
#include "player/state/SaveData.h"

namespace qav {

namespace {

constexpr int kNewGameItem = 0, kContinueItem = 1, kQuitItem = 2;
constexpr int kGrey = 3;

void PlaySystemSound(TSystemSound which) {
  TLcfgSystem& system = GameState().system;
  system.StartSound(system.GetSound(which));
}

}  // namespace

void TLcfTitleScene::Reset() {
  TLcfScene::Reset();
  entered_ = false;
  firstTime_ = true;
  titleSheet_.FreePixels();
  window_.reset();
}

void TLcfTitleScene::Enter() {
  TRuntimeData& rt = Runtime();
  entered_ = true;
  titleSheet_.SetSize(320, 240);
  if (firstTime_ && rt.ShowLogo) {
    for (int i = 0; i < 10; ++i) DrawFrame();
    PaintStartupLogo(titleSheet_);
    ShowLogo();
    rt.ShowLogo = false;
  }
  CanContinue = AnySaveExists();
  titleSheet_.LoadFromFile(FindAsset(DataBase().system.titlePicture, "Title", kImageExtensions), true);
  if (rt.ShowTitle) GameState().system.StartMusic(GameState().system.GetMusic(TSystemMusic::Title), false);

  const TLcfVocabulary& words = DataBase().vocabulary;
  const std::string& newGame = words.Text(vocab::kNewGame);
  const std::string& cont = words.Text(vocab::kContinue);
  const std::string& quit = words.Text(vocab::kShutdown);
  const int width = 6 * static_cast<int>(std::max({newGame.size(), cont.size(), quit.size()})) + 16;
  const int x = 160 - width / 2;
  if (rt.ShowTitle && firstTime_) FadeIn(3);
  window_ = std::make_unique<TLcfWindow>(Ui().Windows);
  if (rt.ShowTitle) window_->Place(x, 148, width, 64, firstTime_);
  else window_->Place(x, 88, width, 64, false);
  window_->DrawItemText(8, 8, newGame, 0, true);
  window_->DrawItemText(8, 24, cont, CanContinue ? 0 : kGrey, true);
  window_->DrawItemText(8, 40, quit, 0, true);
  window_->SetCursorActive(true);
  if (!firstTime_) window_->SetCursor(kContinueItem);
  FadeIn(20);
}

// The logo fades in, stays for 20 frames and up to 60 more (Decision held ends it
// early), then fades out.
void TLcfTitleScene::ShowLogo() {
  TRuntimeData& rt = Runtime();
  FadeIn(10);
  rt.Draw->ResetTiming();
  for (int i = 0; i < 20; ++i) DrawFrame();
  for (int i = 0; i < 60; ++i) {
    rt.Input->Update();
    if (rt.Input->IsHeld(TInputButton::Decision)) break;
    DrawFrame();
  }
  rt.Input->Flush();
  FadeOut(10);
}

void TLcfTitleScene::Leave() {
  TNimbraDraw& draw = *Runtime().Draw;
  FadeOut(20);
  draw.Board.ClearBoard();
  draw.Present();
  Reset();
  firstTime_ = false;
}

void TLcfTitleScene::NewGame() {
  TRuntimeData& rt = Runtime();
  if (rt.NewGame) {
    rt.NewGame();
    return;
  }
  if (MapTree().startPositions.MapId(TLcfMapStartPosition::kParty) == 0) throw Error("尚未設定隊伍初期位置。");
}

void TLcfTitleScene::Update() {
  if (!entered_) Enter();
  window_->Update();
  TRuntimeData& rt = Runtime();
  if (!window_->IsReady() || !rt.Input->IsPressed(TInputButton::Decision)) return;
  TLcfgSystem& system = GameState().system;
  switch (window_->CursorIndex) {
    case kNewGameItem:
      PlaySystemSound(TSystemSound::Decision);
      system.FadeOutMusic(800);
      Leave();
      for (int i = 0; i < 48; ++i) rt.Draw->WaitFrame();
      system.HaltMusic();
      for (int i = 0; i < 16; ++i) rt.Draw->WaitFrame();
      system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Field);
      NewGame();
      if (TLcfScene* field = rt.Scenes[static_cast<size_t>(TSceneIndex::Field)]) field->FadeIn(3);
      break;
    case kContinueItem:
      if (!CanContinue) {
        PlaySystemSound(TSystemSound::Buzzer);
        break;
      }
      PlaySystemSound(TSystemSound::Decision);
      Leave();
      rt.SaveSceneLoads = true;
      system.SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
      break;
    case kQuitItem:
      PlaySystemSound(TSystemSound::Decision);
      system.FadeOutMusic(400);
      FadeOut(4);
      rt.Draw->Terminate();
      rt.Draw->PumpMessages();
      break;
    default: break;
  }
}

void TLcfTitleScene::Draw() {
  if (!entered_) return;
  TRuntimeData& rt = Runtime();
  TNimbraBoard& board = rt.Draw->Board;
  board.FillColor(board.BoundsRect(), Ui().Graphic->BackgroundColor());
  if (rt.ShowLogo || rt.ShowTitle) board.Draw(0, 0, titleSheet_, titleSheet_.BoundsRect());
  if (window_) window_->Paint(board);
}

}  // namespace qav
