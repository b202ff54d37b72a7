// The status screen: one member's face, names and condition, with its HP, SP and
// experience, its parameters and its equipment beside them.
#pragma once
#include "player/scenes/MenuEquipWindows.h"
#include "player/ui/GameWindows.h"

namespace qav {

class TLcfgPlayerItem;

class TLcfStatusViewHpWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Show(const TLcfgPlayerItem& actor);
};

class TLcfStatusViewAbirityWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  void Show(const TLcfgPlayerItem& actor);
};

class TLcfStatusViewEquipWindow : public TLcfEquipSubWindow2 {
public:
  using TLcfEquipSubWindow2::TLcfEquipSubWindow2;
};

class TLcfStatusViewWindow : public TLcfWindow {
public:
  explicit TLcfStatusViewWindow(const TWindowEnvironment& environment);
  // Shows the member at a party position (its face is that position's face sheet).
  void Setup(int memberIndex);
  int MemberIndex() const { return member_; }
  void Update() override;
  void Paint(TNimbraBoard& board) override;
  void Discard() override;

  TLcfStatusViewHpWindow HpWindow;
  TLcfStatusViewAbirityWindow AbirityWindow;
  TLcfStatusViewEquipWindow EquipWindow;

private:
  int member_ = 0;
};

}  // namespace qav
