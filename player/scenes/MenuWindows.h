// The main menu's own windows: the command list, the party status and target
// windows, the quit question and the teleport list.
#pragma once
#include <string>
#include <vector>

#include "player/ui/GameWindows.h"

namespace qav {

class TLcfgPlayerItem;

// One text per row, in colour 0 or the disabled colour 3.
class TLcfMenuCommandWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  struct TRow {
    std::string Text;
    bool Enabled = true;
  };
  std::vector<TRow> Rows;
  // Places the window at (0, 0), 88 wide and rows x 16 + 16 high (the commands and the quit row).
  void Setup(std::vector<TRow> rows);
  // Redraws the rows after a change of their texts or colours.
  void Redraw(std::vector<TRow> rows);
  void DrawItem(int x, int y, int index) override;
};

// The party's members, one 58-pixel block each: face, name, title, level, condition,
// HP, SP and experience.
class TLcfMenuStatusWindow1 : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Lays the window out for the party as it is now (232 x 240 at (88, 0)).
  virtual void Setup();
  TRect CursorRect(int index) const override;
  TRect ItemRect(int index) const override { return CursorRect(index); }
  void DrawItem(int x, int y, int index) override;
  void Paint(TNimbraBoard& board) override;

protected:
  TLcfgPlayerItem* MemberAt(int index) const;
  int FaceX(int index) const;
  int cursorLeft_ = 64;
  int cursorWidth_ = 160;
};

// The target choice of an item or skill: the party in compact blocks at (136, 0), with a
// name window and an amount window to its left.
class TLcfMenuStatusWindow2 : public TLcfMenuStatusWindow1 {
public:
  explicit TLcfMenuStatusWindow2(const TWindowEnvironment& environment);
  // How the cursor chooses: one member, every member at once, or only the user.
  enum class TTargetMode { One, All, Fixed };
  void Setup() override;
  // The name (item or skill) and the second line: a label with a number drawn at x.
  void ShowHeader(const std::string& name, const std::string& label, const std::string& amount, int amountX);
  void SetMode(TTargetMode mode, int fixedIndex);
  TTargetMode Mode() const { return mode_; }
  TRect CursorRect(int index) const override;
  void DrawItem(int x, int y, int index) override;
  void MoveCursor() override;
  void Paint(TNimbraBoard& board) override;
  void Discard() override;
  void Update() override;

  TLcfWindow NameWindow;
  TLcfWindow AmountWindow;

private:
  TTargetMode mode_ = TTargetMode::One;
};

// The quit question with its yes / no choice.
class TLcfEndWindow : public TLcfWindow {
public:
  explicit TLcfEndWindow(const TWindowEnvironment& environment);
  void Setup();
  void Paint(TNimbraBoard& board) override;
  void Discard() override;
  void Update() override;
  TLcfWindow Question;
};

// The registered teleport targets after the first, each as its map's name.
class TLcfTeleportWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Reads the teleport list and the map tree's names; 320 x 80 at (0, 160).
  void Setup();
  // The teleport list index of row n.
  int TargetIndex(int row) const { return row + 1; }
  void DrawItem(int x, int y, int index) override;

private:
  std::vector<std::string> names_;
};

}  // namespace qav
