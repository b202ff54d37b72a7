// The save and load screen: fifteen slot windows in a sliding column under a help line.
#include "player/scenes/LS_SaveFile.h"

#include <algorithm>
#include <string>

#include "platform/Errors.h"
#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/state/SaveData.h"
#include "player/state/SaveSlots.h"
#include "player/ui/UiRuntime.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

constexpr int kSlotHeight = 64;
constexpr int kColumnTop = 40;  // y of the top slot window when no slide runs
constexpr int kSlideStep = 8;
constexpr int kLastTopSlot = kSaveFileSlots - 2;

void PlaySystemSound(TSystemSound which) {
  TLcfgSystem& system = GameState().system;
  system.StartSound(system.GetSound(which));
}

void SetScene(TSceneIndex index) { GameState().system.SceneIndex = static_cast<uint8_t>(index); }

// A save or a load that failed: the player hears of it and plays on.
void Notice(const std::string& message) {
  if (TNimbraDraw* draw = Runtime().Draw) draw->ShowNotice(message);
}

}  // namespace

void TLcfSaveFileScene::Reset() {
  TLcfScene::Reset();
  open_ = false;
  help_.reset();
  for (auto& w : slots_) w.reset();
  saving_ = false;
  fromMenu_ = false;
  Runtime().SaveSceneLoads = false;
  Runtime().SaveSceneFromMenu = false;
  topSlot_ = cursorSlot_ = 1;
  counter_ = offset_ = 0;
}

const TLcfSaveFileWindow* TLcfSaveFileScene::SlotWindow(int slot) const {
  if (slot < 1 || slot > kSaveFileSlots) return nullptr;
  return slots_[static_cast<size_t>(slot - 1)].get();
}

void TLcfSaveFileScene::Open(int cursorSlot) {
  TRuntimeData& rt = Runtime();
  saving_ = !rt.SaveSceneLoads;
  fromMenu_ = saving_ && rt.SaveSceneFromMenu;
  rt.Draw->Board.ClearBoard();
  rt.Draw->Present();

  const TLcfVocabulary& words = DataBase().vocabulary;
  help_ = std::make_unique<TLcfHelpWindow>(Ui().Windows);
  help_->Place(0, 0, 320, 32, false);
  help_->SetText(words.Text(saving_ ? vocab::kSavePrompt : vocab::kLoadPrompt));

  for (int slot = 1; slot <= kSaveFileSlots; ++slot) {
    auto& w = slots_[static_cast<size_t>(slot - 1)];
    w = std::make_unique<TLcfSaveFileWindow>(Ui().Windows);
    w->Fill(slot, saving_);
  }

  if (cursorSlot >= 1 && cursorSlot <= kSaveFileSlots) {
    cursorSlot_ = cursorSlot;
  } else if (saving_) {
    cursorSlot_ = std::clamp(static_cast<int>(GameState().system.lastSaveSlot), 1, kSaveFileSlots);
  } else {
    // The latest save; the first of equal times; slot 1 when every slot is empty.
    cursorSlot_ = 1;
    for (int slot = 2; slot <= kSaveFileSlots; ++slot)
      if (Window(slot).SaveTime > Window(cursorSlot_).SaveTime) cursorSlot_ = slot;
  }
  topSlot_ = std::clamp(cursorSlot_ - 2, 1, kLastTopSlot);
  Window(cursorSlot_).SetCursorActive(true);
  counter_ = offset_ = 0;
  open_ = true;
  FadeIn(20);
}

void TLcfSaveFileScene::Close() {
  TRuntimeData& rt = Runtime();
  FadeOut(20);
  rt.Draw->Board.ClearBoard();
  rt.Draw->Present();
  open_ = false;
  help_.reset();
  for (auto& w : slots_) w.reset();
  counter_ = offset_ = 0;
  // Only the title asks for load mode; the from-menu flag stays for the menu to see
  // that it returns from here (it clears the flag itself).
  rt.SaveSceneLoads = false;
}

void TLcfSaveFileScene::Update() {
  if (!open_) Open();
  help_->Update();
  for (auto& w : slots_) w->Update();
  ++counter_;
  if (offset_ > 0) offset_ = std::max(0, offset_ - kSlideStep);
  if (offset_ < 0) offset_ = std::min(0, offset_ + kSlideStep);
  if (offset_ == 0) MoveCursor();

  const TMultiInput& input = *Runtime().Input;
  if (input.IsPressed(TInputButton::Decision)) {
    Decide();
  } else if (input.IsPressed(TInputButton::Cancel)) {
    PlaySystemSound(TSystemSound::Cancel);
    const bool saving = saving_;
    Close();
    if (saving)
      Leave();
    else
      SetScene(TSceneIndex::Title);
  }
}

void TLcfSaveFileScene::MoveCursor() {
  const TMultiInput& input = *Runtime().Input;
  if (input.IsRepeated(TInputButton::Down) && cursorSlot_ < kSaveFileSlots) {
    PlaySystemSound(TSystemSound::Cursor);
    Window(cursorSlot_).SetCursorVisible(false);
    ++cursorSlot_;
    Window(cursorSlot_).SetCursorActive(true);
    if (cursorSlot_ - 3 >= topSlot_) {
      ++topSlot_;
      offset_ = -kSlotHeight;
    }
  }
  if (offset_ == 0 && input.IsRepeated(TInputButton::Up) && cursorSlot_ > 1) {
    PlaySystemSound(TSystemSound::Cursor);
    Window(cursorSlot_).SetCursorVisible(false);
    --cursorSlot_;
    Window(cursorSlot_).SetCursorActive(true);
    if (cursorSlot_ < topSlot_) {
      --topSlot_;
      offset_ = kSlotHeight;
    }
  }
}

void TLcfSaveFileScene::Decide() {
  if (saving_) {
    SaveToCursorSlot();
  } else if (Window(cursorSlot_).HoldsSave()) {
    LoadCursorSlot();
  } else {
    PlaySystemSound(TSystemSound::Buzzer);
  }
}

void TLcfSaveFileScene::SaveToCursorSlot() {
  TLcfgSystem& system = GameState().system;
  PlaySystemSound(TSystemSound::Decision);
  const int32_t lastSaveSlot = system.lastSaveSlot, saveCount = system.saveCount;
  system.lastSaveSlot = cursorSlot_;
  ++system.saveCount;
  try {
    SaveGame(cursorSlot_);
  } catch (const AssertionError&) {
    throw;
  } catch (const Error& e) {
    // The slot's previous file is intact (the save writes beside it and renames); the
    // game goes on as it was, on this screen, so the player can try another slot.
    system.lastSaveSlot = lastSaveSlot;
    system.saveCount = saveCount;
    Notice(e.what());
    return;
  }
  Close();
  Leave();
}

void TLcfSaveFileScene::Leave() { SetScene(fromMenu_ ? TSceneIndex::Menu : TSceneIndex::Field); }

void TLcfSaveFileScene::LoadCursorSlot() {
  TRuntimeData& rt = Runtime();
  const int slot = cursorSlot_;
  TLcfgSystem& system = GameState().system;
  const TLcfMusic playing = system.CurrentMusic;
  const bool silent = system.MusicStopped;
  PlaySystemSound(TSystemSound::Decision);
  system.FadeOutMusic(800);
  Close();
  for (int i = 0; i < 48; ++i) rt.Draw->WaitFrame();
  system.HaltMusic();
  for (int i = 0; i < 16; ++i) rt.Draw->WaitFrame();
  bool loaded = false;
  try {
    loaded = LoadGame(slot);
  } catch (const AssertionError&) {
    throw;
  } catch (const Error& e) {
    // A damaged save: the load left the game as it was. The music that played comes
    // back, the screen opens again on the same slot, and the player hears why.
    if (!silent) system.StartMusic(playing, true);
    rt.SaveSceneLoads = true;
    Open(slot);
    std::string message = "Cannot load the game from ";
    message += SaveFilePath(slot);
    message += ": ";
    message += e.what();
    Notice(message);
    return;
  }
  if (!loaded) {
    // The file went away after the list was read: nothing was loaded, so there is no
    // game to show; the title takes over again.
    SetScene(TSceneIndex::Title);
    return;
  }
  SetScene(TSceneIndex::Field);
  // The saved music starts again from its beginning, even when the same piece plays.
  TLcfMusic music = GameState().system.CurrentMusic;
  music.fadeIn = 0;
  GameState().system.StartMusic(music, true);
  GameState().map.RefreshPages();
  if (TLcfScene* field = rt.Scenes[static_cast<size_t>(TSceneIndex::Field)]) field->FadeIn(3);
}

void TLcfSaveFileScene::Draw() {
  if (!open_) return;
  TNimbraBoard& board = Runtime().Draw->Board;
  for (int slot = 1; slot <= kSaveFileSlots; ++slot) {
    TLcfSaveFileWindow& w = Window(slot);
    w.Y = kSlotHeight * (slot - topSlot_) + kColumnTop - offset_;
    w.Paint(board);
  }
  help_->Paint(board);
  TLcfSystemGraphic& skin = *Ui().Graphic;
  const TNimbraRgb background = skin.BackgroundColor();
  board.FillColor(RectXYWH(0, 32, 320, 8), background);
  board.FillColor(RectXYWH(0, 232, 320, 8), background);
  if ((counter_ / 20) % 2 == 0) {
    if (topSlot_ > 1) skin.DrawUpArrow(board, 152, 32);
    if (topSlot_ < kLastTopSlot) skin.DrawDownArrow(board, 152, 232);
  }
}

}  // namespace qav
