// The main menu scene: opening, the command list, member choice, row change, battle
// mode, save hand-over, the quit question and the sub-screen changes.
#include "player/scenes/LS_Menu.h"

#include <iterator>

#include "player/data/DataBaseObj.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/MenuText.h"
#include "player/ui/UiRuntime.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

// Runs the menu as one scene in which screen_ decides which windows are set up, updated and
// painted. The first Update opens it on the main screen; from there ChangeScreen fades out,
// discards the windows, sets up the next screen and fades in. A command on the main screen either
// acts at once or waits in pendingCommand_ until a member is chosen, whose party position then
// goes to member_ for the sub-screens. Closing discards the windows and hands control to the field
// through the scene index.
constexpr double kScreenFade = 20;

int PartySize() { return GameState().partyInfo.MemberCount(); }

bool Pressed(TInputButton b) { return Runtime().Input && Runtime().Input->IsPressed(b); }

void SetScene(TSceneIndex index) { GameState().system.SceneIndex = static_cast<uint8_t>(index); }

}  // namespace

// The gold window gets two callables instead of values, so the party's gold and the currency word
// are read when the window asks for them, not when the scene is built.
TLcfMenuScene::TLcfMenuScene()
    : CommandWindow(Ui().Windows),
      GoldWindow(
          Ui().Windows, [] { return GameState().partyInfo.gold; },
          [] { return DataBase().vocabulary.Text(vocab::kCurrency); }),
      StatusWindow(Ui().Windows),
      TargetWindow(Ui().Windows),
      ItemWindow(Ui().Windows),
      SkillWindow(Ui().Windows),
      TeleportWindow(Ui().Windows),
      EquipWindow(Ui().Windows),
      EndWindow(Ui().Windows),
      StatusView(Ui().Windows),
      SortWindow(Ui().Windows) {}

void TLcfMenuScene::Reset() {
  TLcfScene::Reset();
  Clear();
}

// Also ends a member choice. screen_, member_ and the remembered cursor rows stay, which lets
// ChangeScreen call this midway. Because opened_ drops, the next Update starts the menu afresh
// unless the caller puts the flag back.
void TLcfMenuScene::Clear() {
  CommandWindow.Discard();
  GoldWindow.Discard();
  StatusWindow.Discard();
  TargetWindow.Discard();
  ItemWindow.Discard();
  SkillWindow.Discard();
  TeleportWindow.Discard();
  EquipWindow.Discard();
  EndWindow.Discard();
  StatusView.Discard();
  SortWindow.Discard();
  opened_ = false;
  choosingMember_ = false;
}

TLcfgPlayerItem* TLcfMenuScene::MemberActor() const {
  return GameState().partyInfo.Member(member_);
}

// ---- opening and closing ----

void TLcfMenuScene::Open() {
  TRuntimeData& rt = Runtime();
  Clear();
  rt.Draw->Board.ClearBoard();
  rt.Draw->Present();
  screen_ = TMenuScreen::Main;
  member_ = 0;
  commandRow_ = 0;
  SetupScreen();
  // The save scene leaves this flag set when it closes. It has to be cleared here, or a later save
  // that was not started from the menu would still lead back to the menu.
  if (rt.SaveSceneFromMenu) {
    CommandWindow.SetCursor(0);
    rt.SaveSceneFromMenu = false;
  }
  opened_ = true;
  FadeIn(kScreenFade);
}

void TLcfMenuScene::Close(double fadeStep) {
  FadeOut(fadeStep);
  Runtime().Draw->Board.ClearBoard();
  Clear();
  SetScene(TSceneIndex::Field);
}

void TLcfMenuScene::LeaveForField(double fadeStep) { Close(fadeStep); }

void TLcfMenuScene::ChangeScreen(TMenuScreen screen) {
  FadeOut(kScreenFade);
  // The cursor must be read before Clear discards the window. It is stored only when leaving the
  // main screen, so a trip from the items to a target and back keeps the command row.
  if (screen_ == TMenuScreen::Main) commandRow_ = CommandWindow.CursorIndex;
  // Clear drops opened_; if it were not restored, the next Update would run Open and put the
  // player back on the main screen.
  const bool wasOpen = opened_;
  Clear();
  opened_ = wasOpen;
  screen_ = screen;
  SetupScreen();
  if (screen == TMenuScreen::Main) CommandWindow.SetCursor(commandRow_);
  FadeIn(kScreenFade);
}

void TLcfMenuScene::SetupScreen() {
  switch (screen_) {
    case TMenuScreen::Main:
      DrawCommands();
      CommandWindow.SetCursorActive(true);
      GoldWindow.PlaceAndRefresh(0, 208, 88, 32, false);
      StatusWindow.Setup();
      break;
    case TMenuScreen::Items: SetupItems(); break;
    case TMenuScreen::ItemTarget: SetupItemTarget(); break;
    case TMenuScreen::Skills: SetupSkills(); break;
    case TMenuScreen::SkillTarget: SetupSkillTarget(); break;
    case TMenuScreen::Teleport: SetupTeleport(); break;
    case TMenuScreen::Equip: SetupEquip(); break;
    case TMenuScreen::Quit: EndWindow.Setup(); break;
    case TMenuScreen::Status: SetupStatus(); break;
    case TMenuScreen::Order: SetupOrder(); break;
  }
}

// ---- the command list ----

namespace {

// Databases of the editor's older version hold no menu command list (one empty entry):
// those games get the classic menu of items, skills, equipment and save.
bool HasMenuList(const TLcfSystem& system) {
  // One known command is enough for the list to count, and then it is used whole. An entry that
  // matches no case in DrawCommands and DecideCommand gets an empty text and answers with the
  // buzzer.
  for (int i = 0; i < system.MenuCommandCount(); ++i)
    if (system.MenuCommand(i) >= kMenuItems && system.MenuCommand(i) <= kMenuBattleMode) return true;
  return false;
}

constexpr int kClassicMenu[] = {kMenuItems, kMenuSkills, kMenuEquipment, kMenuSave};

// The quit row is not counted, since DrawCommands appends it: the classic menu gives 4 here but
// shows 5 rows.
int CommandCount() {
  const TLcfSystem& system = DataBase().system;
  return HasMenuList(system) ? system.MenuCommandCount() : static_cast<int>(std::size(kClassicMenu));
}

}  // namespace

// The range is checked here only for the classic menu, where row 4 gives 0. That row is quit,
// which DecideCommand handles before it asks for a command.
int TLcfMenuScene::CommandAt(int row) const {
  const TLcfSystem& system = DataBase().system;
  if (HasMenuList(system)) return system.MenuCommand(row);
  return row >= 0 && row < static_cast<int>(std::size(kClassicMenu)) ? kClassicMenu[row] : 0;
}

// DrawCommands marks the rows by this answer and DecideCommand refuses by it, so a condition
// changed here changes both the look and the effect. Changing the order needs at least two
// members; the commands about members and items need one.
bool TLcfMenuScene::CommandEnabled(int command) const {
  switch (command) {
    case kMenuItems:
    case kMenuSkills:
    case kMenuEquipment:
    case kMenuStatus:
    case kMenuRow: return PartySize() > 0;
    case kMenuSave: return GameState().system.saveAllowed;
    case kMenuOrder: return PartySize() >= 2;
    default: return true;
  }
}

void TLcfMenuScene::DrawCommands() {
  const TLcfVocabulary& words = DataBase().vocabulary;
  std::vector<TLcfMenuCommandWindow::TRow> rows;
  for (int i = 0; i < CommandCount(); ++i) {
    const int command = CommandAt(i);
    std::string text;
    switch (command) {
      case kMenuItems: text = words.Text(vocab::kMenuItems); break;
      case kMenuSkills: text = words.Text(vocab::kMenuSkills); break;
      case kMenuEquipment: text = words.Text(vocab::kMenuEquipment); break;
      case kMenuSave: text = words.Text(vocab::kMenuSave); break;
      case kMenuStatus: text = words.Text(vocab::kMenuStatus); break;
      case kMenuRow: text = words.Text(vocab::kMenuRow); break;
      case kMenuOrder: text = words.Text(vocab::kMenuOrder); break;
      case kMenuBattleMode:
        text = words.Text(GameState().system.battleWaitMode ? vocab::kMenuWait : vocab::kMenuActive);
        break;
      default: break;
    }
    rows.push_back({text, CommandEnabled(command)});
  }
  // Quit has to stay the last row, because DecideCommand knows it by its place and not by a
  // command number.
  rows.push_back({words.Text(vocab::kMenuQuit), true});
  // A window that is already open only gets new rows, as when the battle mode is switched;
  // otherwise it is set up from the start.
  if (CommandWindow.IsOpen())
    CommandWindow.Redraw(std::move(rows));
  else
    CommandWindow.Setup(std::move(rows));
}

// ---- frame ----

void TLcfMenuScene::Update() {
  if (!opened_) Open();
  switch (screen_) {
    case TMenuScreen::Main: UpdateMain(); break;
    case TMenuScreen::Items: UpdateItems(); break;
    case TMenuScreen::ItemTarget: UpdateItemTarget(); break;
    case TMenuScreen::Skills: UpdateSkills(); break;
    case TMenuScreen::SkillTarget: UpdateSkillTarget(); break;
    case TMenuScreen::Teleport: UpdateTeleport(); break;
    case TMenuScreen::Equip: UpdateEquip(); break;
    case TMenuScreen::Quit: UpdateQuit(); break;
    case TMenuScreen::Status: UpdateStatus(); break;
    case TMenuScreen::Order: UpdateOrder(); break;
  }
}

void TLcfMenuScene::Draw() {
  TNimbraBoard& board = Runtime().Draw->Board;
  board.FillColor(board.BoundsRect(), Ui().Graphic->BackgroundColor());
  switch (screen_) {
    case TMenuScreen::Items: ItemWindow.Paint(board); break;
    case TMenuScreen::ItemTarget:
    case TMenuScreen::SkillTarget: TargetWindow.Paint(board); break;
    case TMenuScreen::Skills: SkillWindow.Paint(board); break;
    case TMenuScreen::Teleport: TeleportWindow.Paint(board); break;
    case TMenuScreen::Equip: EquipWindow.Paint(board); break;
    case TMenuScreen::Quit: EndWindow.Paint(board); break;
    case TMenuScreen::Status:
      StatusView.Paint(board);
      GoldWindow.Paint(board);
      break;
    case TMenuScreen::Order: SortWindow.Paint(board); break;
    case TMenuScreen::Main:
      CommandWindow.Paint(board);
      GoldWindow.Paint(board);
      StatusWindow.Paint(board);
      break;
  }
}

// ---- main screen ----

void TLcfMenuScene::UpdateMain() {
  CommandWindow.Update();
  GoldWindow.Update();
  StatusWindow.Update();
  if (choosingMember_) {
    if (Pressed(TInputButton::Decision)) {
      DecideMember();
    } else if (Pressed(TInputButton::Cancel)) {
      PlayCancelSound();
      choosingMember_ = false;
      StatusWindow.SetCursorVisible(false);
      CommandWindow.SetCursorActive(true);
    }
    // Without this return, the Cancel press that ends the member choice would go on to the test
    // below and close the whole menu as well.
    return;
  }
  if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    Close(kScreenFade);
  } else if (Pressed(TInputButton::Decision)) {
    DecideCommand();
  }
}

void TLcfMenuScene::DecideCommand() {
  const int row = CommandWindow.CursorIndex;
  // Rows holds the commands plus quit, so with the classic four commands this matches row 4.
  if (row == static_cast<int>(CommandWindow.Rows.size()) - 1) {
    PlayDecisionSound();
    ChangeScreen(TMenuScreen::Quit);
    return;
  }
  const int command = CommandAt(row);
  if (!CommandEnabled(command)) {
    PlayBuzzer();
    return;
  }
  TRuntimeData& rt = Runtime();
  switch (command) {
    case kMenuItems:
      PlayDecisionSound();
      // Each entry from the command list starts at the top. The positions are kept in the scene
      // and not in the window, which a screen change discards.
      itemTop_ = itemCursor_ = 0;
      ChangeScreen(TMenuScreen::Items);
      break;
    case kMenuSave:
      PlayDecisionSound();
      Close(kScreenFade);
      // Close has set the scene index to the field, so the save scene's index must be set after
      // it. SaveSceneLoads as false selects saving, and SaveSceneFromMenu makes the save scene
      // return to the menu instead of the field.
      rt.SaveSceneLoads = false;
      rt.SaveSceneFromMenu = true;
      SetScene(TSceneIndex::SaveFile);
      break;
    case kMenuOrder:
      PlayDecisionSound();
      ChangeScreen(TMenuScreen::Order);
      break;
    case kMenuBattleMode:
      PlayDecisionSound();
      GameState().system.battleWaitMode = !GameState().system.battleWaitMode;
      // The row's text names the current mode, so the list is redrawn to show the new one.
      DrawCommands();
      break;
    case kMenuSkills:
    case kMenuEquipment:
    case kMenuStatus:
    case kMenuRow:
      PlayDecisionSound();
      // Nothing is carried out yet: while choosingMember_ is set, UpdateMain sends Decision to
      // DecideMember, which acts on the stored command.
      pendingCommand_ = command;
      choosingMember_ = true;
      CommandWindow.SetCursorActive(false);
      CommandWindow.SetCursorVisible(true);
      StatusWindow.SetCursor(0);
      StatusWindow.SetCursorActive(true);
      break;
    default: PlayBuzzer(); break;
  }
}

void TLcfMenuScene::DecideMember() {
  TLcfgPartyInfo& party = GameState().partyInfo;
  const int index = StatusWindow.CursorIndex;
  TLcfgPlayerItem* actor = party.Member(index);
  // Only the skill command asks for a member who can act; equipment, status and row accept any
  // member present. After the buzzer the choice goes on.
  if (!actor || (pendingCommand_ == kMenuSkills && !actor->CanAct())) {
    PlayBuzzer();
    return;
  }
  PlayDecisionSound();
  // This must be set before the screen changes, since MemberActor finds the member of a sub-screen
  // through it.
  member_ = index;
  choosingMember_ = false;
  StatusWindow.SetCursorVisible(false);
  CommandWindow.SetCursorActive(true);
  switch (pendingCommand_) {
    case kMenuSkills:
      skillTop_ = skillCursor_ = 0;
      ChangeScreen(TMenuScreen::Skills);
      break;
    case kMenuEquipment: ChangeScreen(TMenuScreen::Equip); break;
    case kMenuStatus: ChangeScreen(TMenuScreen::Status); break;
    case kMenuOrder: ChangeScreen(TMenuScreen::Order); break;
    case kMenuRow: {
      int front = 0;
      for (int i = 0; i < party.MemberCount(); ++i)
        if (party.Member(i)->row == 0) ++front;
      // Row 0 is the front, and the last member there cannot leave it. With two in front, one of
      // them gets 1 - 0 = 1 and moves back, while a member from the back gets 1 - 1 = 0. With one
      // in front, the result is 0 for whoever is chosen: that member stays, and one from the back
      // comes forward.
      const int row = front > 1 ? 1 - (actor->row != 0 ? 1 : 0) : 0;
      actor->row = actor->requestedRow = row;
      StatusWindow.Refresh();
      break;
    }
    default: break;
  }
}

// ---- quit ----

void TLcfMenuScene::UpdateQuit() {
  EndWindow.Update();
  if (Pressed(TInputButton::Decision)) {
    if (EndWindow.CursorIndex == 0) {
      PlayDecisionSound();
      GameState().system.FadeOutMusic(400);
      FadeOut(4);
      Clear();
      Runtime().Draw->RequestReset();
    }
    PlayDecisionSound();
    ChangeScreen(TMenuScreen::Main);
  } else if (Pressed(TInputButton::Cancel)) {
    PlayCancelSound();
    ChangeScreen(TMenuScreen::Main);
  }
}

}  // namespace qav
