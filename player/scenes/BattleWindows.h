// The battle's windows: rows of commands, the party status with its gauges, the enemy
// list with its state line, and the four-line battle message window.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "player/ui/GameWindows.h"

namespace qav {

class TLcfgPartyInfo;
class TLcfgMonster;

// The battle layout's window geometry: layout 0 traditional, 1 alternative, 2 gauge; the
// small window size moves windows 12 pixels lower and makes them 12 pixels shorter.
struct TBattleLook {
  int layout = 0;
  bool small = false;
  // The status and command windows' top and height.
  int Top() const { return small ? 172 : 160; }
  int Height() const { return small ? 68 : 80; }
};
TBattleLook BattleLook();

// One text per row, in colour 0 or the disabled colour 3.
class TLcfBattleRowsWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  struct TRow {
    std::string text;
    bool enabled = true;
  };
  // Places the window and draws the rows; the cursor starts on row 0.
  void Setup(std::vector<TRow> rows, int x, int y, int width, int height);
  // Redraws one row's colour (the escape entry).
  void SetEnabled(int row, bool enabled);
  bool Enabled(int row) const;
  void DrawItem(int x, int y, int index) override;

protected:
  std::vector<TRow> rows_;
};

// The commands of one actor: its battle commands, then the row command.
class TLcfCommandWindow2 : public TLcfBattleRowsWindow {
public:
  using TLcfBattleRowsWindow::TLcfBattleRowsWindow;
  // Lists the actor's commands (up to 6, ending at the first entry below 1) and the row
  // word; an escape command is drawn disabled unless `escapeUsable`.
  void SetupFor(int actorId, bool escapeUsable, int x, int y, int width, int height);
  int actorId = 0;
  // The battle command ID of each row; 0 for the row command.
  std::vector<int> commandIds;
};

// The party's members with their states, HP (and SP) and active-time gauges. Without
// gauges it is the ally target window.
class TLcfBattleStatusWindow : public TLcfWindow {
public:
  TLcfBattleStatusWindow(const TWindowEnvironment& environment, const TLcfgPartyInfo& party);
  void Setup(int x, int y, int width, int height, bool withGauges);
  void DrawItem(int x, int y, int index) override;
  void Update() override;
  // While an ending counts down or the defeat shows: the frame counter runs and the texts
  // follow HP and states, without the cursor.
  void FollowParty();
  void Paint(TNimbraBoard& board) override;
  // The gauge layout's blink of the selected actor: its flash is renewed every 30 frames.
  int lastFlashed = -1;
  bool withGauges = true;

private:
  void PaintGaugeColumns(TNimbraBoard& board);
  const TLcfgPartyInfo& party_;
};

// The living enemies by name, in troop order; its state window shows the chosen enemy's
// display states.
class TLcfBattleMonsterWindow : public TLcfWindow {
public:
  TLcfBattleMonsterWindow(const TWindowEnvironment& environment, TLcfgMonster& troop);
  void Setup(int x, int y, int width, int height);
  // Lists the enemies again (after one fell or appeared); keeps the cursor in range.
  void Relist();
  // The troop index under the cursor; -1 when none is listed.
  int Chosen() const;
  // Puts the cursor on troop index `index` when it is listed.
  void Choose(int index);
  void DrawItem(int x, int y, int index) override;
  // The chosen enemy's states into the state window; false when it has none.
  bool RefreshStates();
  std::vector<int> indexes;
  TLcfWindow stateWindow;

private:
  TLcfgMonster& troop_;
};

// Four text lines at y 8, 24, 40 and 56; only line 0 shows inside its 32 pixels.
class TLcfBattleMessageWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Re-placed at (0, 0), 320 x 32, the lines emptied.
  void Clear();
  // Line 0..3 (anything else stops the program: unit LS_Battle).
  void SetLine(int line, const std::string& text);
  const std::string& Line(int line) const { return lines_[static_cast<size_t>(line & 3)]; }

private:
  std::array<std::string, 4> lines_;
};

}  // namespace qav
