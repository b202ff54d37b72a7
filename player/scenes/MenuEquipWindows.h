// The equip screen's windows: the list of items that fit a slot, with the help line,
// the parameter preview and the five slots beside it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "player/ui/GameListWindows.h"

namespace qav {

class TLcfgPlayerItem;

// The label of an equipment slot (a second weapon for an actor with two weapons).
std::string SlotLabel(const TLcfgPlayerItem& actor, int slot);
// The name of the item in a slot, empty when the slot is empty.
std::string EquippedName(const TLcfgPlayerItem& actor, int slot);

// Attack, defense, spirit and agility.
using TParameterSet = std::array<int, 4>;
TParameterSet ParametersOf(const TLcfgPlayerItem& actor);

// The member's name and the four parameters, with the values a candidate would give.
class TLcfEquipSubWindow1 : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Setup();
  // Without a candidate only the current values show.
  void Show(const std::string& name, const TParameterSet& current, const TParameterSet* candidate);
};

// The five slot labels with the equipped items' names.
class TLcfEquipSubWindow2 : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // 196 x 96 at (x, y).
  void Setup(const TLcfgPlayerItem* actor, int x, int y);
  void DrawItem(int x, int y, int index) override;

private:
  const TLcfgPlayerItem* actor_ = nullptr;
};

class TLcfEquipWindow : public TLcfWindow {
public:
  explicit TLcfEquipWindow(const TWindowEnvironment& environment);
  // Lays out the four windows for the actor; the slot window becomes active.
  void Setup(TLcfgPlayerItem& actor);
  // The items that fit the slot, the empty entry last; none while the equipment is locked.
  void BuildList(int slot);
  int ItemAt(int index) const;
  // The help line: the description of an item (0: nothing).
  void ShowHelp(int item);
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  void Paint(TNimbraBoard& board) override;
  void Discard() override;

  TLcfHelpWindow Help;
  TLcfEquipSubWindow1 Parameters;
  TLcfEquipSubWindow2 Slots;

private:
  TLcfgPlayerItem* actor_ = nullptr;
  std::vector<int> items_;
};

}  // namespace qav
