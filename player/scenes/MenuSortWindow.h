// The order screen's windows: the party's names, the new order as it is taken, and
// the confirm / redo choice once everybody is taken.
#pragma once
#include <string>
#include <vector>

#include "player/ui/GameWindows.h"

namespace qav {

// A list of names where a taken name leaves an empty line.
class TLcfNameListWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  std::vector<std::string> Names;  // empty text: an empty line
  void DrawItem(int x, int y, int index) override;
};

class TLcfSortWindow : public TLcfNameListWindow {
public:
  explicit TLcfSortWindow(const TWindowEnvironment& environment);
  // Starts over with the party's members, nobody taken.
  void Setup();
  // Takes the member on the cursor's line; false for an empty line.
  bool Take();
  // Puts the last taken member back; false when nobody is taken.
  bool PutBack();
  bool AllTaken() const { return !members_.empty() && order_.size() == members_.size(); }
  // Actor IDs in the new order.
  const std::vector<int>& NewOrder() const { return order_; }
  void Update() override;
  void Paint(TNimbraBoard& board) override;
  void Discard() override;

  TLcfNameListWindow Taken;
  TLcfWindow Choice;  // "confirm" (0) and "redo" (1)

private:
  void Redraw();
  std::vector<int> members_;  // actor IDs in party order
  std::vector<int> order_;
};

}  // namespace qav
