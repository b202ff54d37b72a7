// TLcfMenuScene: the main menu (scene 1) with its item, skill, equip, status, row,
// order, save, battle-mode and quit screens.
#pragma once
#include <array>

#include "player/engine/LS_Base.h"
#include "player/scenes/MenuEquipWindows.h"
#include "player/scenes/MenuSortWindow.h"
#include "player/scenes/MenuStatusWindows.h"
#include "player/scenes/MenuWindows.h"
#include "player/ui/GameListWindows.h"

namespace qav {

class TLcfgPlayerItem;
class TLcfSkillItem;

// The sub-screens of the menu, by their numbers.
enum class TMenuScreen : int {
  Main = 0,
  Items = 1,
  ItemTarget = 2,
  Skills = 3,
  SkillTarget = 4,
  Teleport = 5,
  Equip = 6,
  Quit = 7,
  Status = 8,
  Order = 9,
};

class TLcfMenuScene : public TLcfScene {
public:
  TLcfMenuScene();
  void Reset() override;
  void Update() override;
  void Draw() override;
  // Hides every window and clears the opened flag.
  void Clear();

  bool Opened() const { return opened_; }
  TMenuScreen Screen() const { return screen_; }
  // The member whose skills, equipment or status show (party position).
  int Member() const { return member_; }
  bool ChoosingMember() const { return choosingMember_; }

  // The windows (read by tests).
  TLcfMenuCommandWindow CommandWindow;
  TLcfGoldWindow GoldWindow;
  TLcfMenuStatusWindow1 StatusWindow;
  TLcfMenuStatusWindow2 TargetWindow;
  TLcfItemWindow ItemWindow;
  TLcfSkillWindow SkillWindow;
  TLcfTeleportWindow TeleportWindow;
  TLcfEquipWindow EquipWindow;
  TLcfEndWindow EndWindow;
  TLcfStatusViewWindow StatusView;
  TLcfSortWindow SortWindow;

private:
  // ---- main screen (LS_Menu.cpp) ----
  void Open();
  void Close(double fadeStep);
  void ChangeScreen(TMenuScreen screen);
  void SetupScreen();
  void DrawCommands();
  int CommandAt(int row) const;
  bool CommandEnabled(int command) const;
  void UpdateMain();
  void DecideCommand();
  void DecideMember();
  void UpdateQuit();

  // ---- items and their targets (MenuItems.cpp) ----
  void SetupItems();
  void UpdateItems();
  void SetupItemTarget();
  void UpdateItemTarget();
  void ApplyItem();

  // ---- skills, their targets and the teleport list (MenuSkills.cpp) ----
  void SetupSkills();
  void UpdateSkills();
  void DispatchSkill(const TLcfSkillItem& skill);
  void SetupSkillTarget();
  void UpdateSkillTarget();
  void ApplySkill();
  void ShowSkillCost();
  void PayForSkill(const TLcfSkillItem& skill, TLcfgPlayerItem* user);
  void SetupTeleport();
  void UpdateTeleport();
  void LeaveForField(double fadeStep);

  // ---- equipment (MenuEquip.cpp) ----
  void SetupEquip();
  void UpdateEquip();
  void PreviewCandidate();
  void RestoreEquipment();

  // ---- status and order (MenuStatus.cpp, MenuOrder.cpp) ----
  void SetupStatus();
  void UpdateStatus();
  void SwitchMember(int step);
  void SetupOrder();
  void UpdateOrder();

  TLcfgPlayerItem* MemberActor() const;

  bool opened_ = false;
  TMenuScreen screen_ = TMenuScreen::Main;
  bool choosingMember_ = false;
  int commandRow_ = 0;      // the command cursor while another screen shows
  int pendingCommand_ = 0;  // the command waiting for a member
  int member_ = 0;
  int itemTop_ = 0, itemCursor_ = 0;
  int skillTop_ = 0, skillCursor_ = 0;
  int chosenItem_ = 0;   // 0 while a skill is used from the skill screen
  int chosenSkill_ = 0;
  int skillUser_ = -1;   // party position of the member who uses the chosen skill
  bool equipListActive_ = false;
  int equipSlot_ = 0;
  std::array<uint16_t, 5> rememberedEquipment_{};
};

}  // namespace qav
