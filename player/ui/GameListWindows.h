// The small ready-made windows: help line, gold box, item list and skill list.
// Item and skill windows show rows that their caller supplies (the party's
// inventory or an actor's skills), so they hold no game state of their own.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "player/ui/GameWindows.h"

namespace qav {

class TLcfHelpWindow : public TLcfWindow {
public:
  using TLcfWindow::TLcfWindow;
  // Shows text with its single-byte blanks as 3-pixel spaces; refreshes only when it changed.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  void DrawItem(int x, int y, int index) override;
  void Discard() override;

private:
  std::string text_;
};

class TLcfGoldWindow : public TLcfWindow {
public:
  // `gold` is the party's gold, `currency` the vocabulary's currency word.
  TLcfGoldWindow(const TWindowEnvironment& environment, std::function<int()> gold,
                 std::function<std::string()> currency);
  void DrawItem(int x, int y, int index) override;
  void Update() override;

private:
  std::function<int()> gold_;
  std::function<std::string()> currency_;
};

// One row of an item or skill list.
struct TListEntry {
  std::string Name;
  int Value = 0;        // the item's count, or the skill's cost as the actor pays it
  bool Enabled = true;  // colour 0 when usable now, else colour 3
  std::string Description;
};
using TListSource = std::function<std::vector<TListEntry>()>;

// Where a list window sits in the battle: the battle layout (0 traditional, 1
// alternative, 2 gauge) and its window size (0 large, 1 small).
struct TBattleWindowLayout {
  int Layout = 0;
  int WindowSize = 0;
};

// Two-column list with a help line above; the help line follows the cursor.
class TLcfListWindowBase : public TLcfWindow {
public:
  explicit TLcfListWindowBase(const TWindowEnvironment& environment);
  TLcfHelpWindow Help;
  const std::vector<TListEntry>& Entries() const { return entries_; }
  // Reads the rows again and repaints.
  void Reload();
  void Update() override;
  void Paint(TNimbraBoard& board) override;
  void Discard() override;

protected:
  void Open(TListSource source, int x, int y, int width, int height);
  void OpenInBattle(TListSource source, const TBattleWindowLayout& layout);
  void DrawRow(int x, int y, const TListEntry& entry, const std::string& value);

  TListSource source_;
  std::vector<TListEntry> entries_;
};

class TLcfItemWindow : public TLcfListWindowBase {
public:
  using TLcfListWindowBase::TLcfListWindowBase;
  // The menu scene's inventory list at (0, 32) 320 x 208.
  void SetupInMenu(TListSource items) { Open(std::move(items), 0, 32, 320, 208); }
  // An actor's battle items.
  void SetupInBattle(TListSource items, const TBattleWindowLayout& layout) { OpenInBattle(std::move(items), layout); }
  void DrawItem(int x, int y, int index) override;
};

// What the skill menu's status strip shows of its actor, colours included.
struct TSkillActorStatus {
  std::string Name;
  int Level = 0;
  std::string Condition;
  int ConditionColor = 0;
  int Hp = 0, MaxHp = 0, HpColor = 0;
  int Sp = 0, MaxSp = 0, SpColor = 0;
};
// The vocabulary words of the strip.
struct TStatusWords {
  std::string Level, Hp, Sp;
};

class TLcfSkillWindow : public TLcfListWindowBase {
public:
  explicit TLcfSkillWindow(const TWindowEnvironment& environment);
  // The menu: status strip at (0, 32) 320 x 32, skill list at (0, 64) 320 x 176.
  void SetupInMenu(TListSource skills, std::function<TSkillActorStatus()> status, TStatusWords words);
  // The battle; the traditional layout adds the SP box.
  void SetupInBattle(TListSource skills, const TBattleWindowLayout& layout, std::function<TSkillActorStatus()> status);
  void DrawItem(int x, int y, int index) override;
  void Paint(TNimbraBoard& board) override;
  void Discard() override;

  class StatusStrip : public TLcfWindow {
  public:
    using TLcfWindow::TLcfWindow;
    void DrawItem(int x, int y, int index) override;
    std::function<TSkillActorStatus()> Status;
    TStatusWords Words;
  };
  class SpBox : public TLcfWindow {
  public:
    using TLcfWindow::TLcfWindow;
    void Refresh() override;
    std::function<TSkillActorStatus()> Status;
    int TextY = 8;
  };
  StatusStrip Strip;
  SpBox SpWindow;

private:
  bool inBattle_ = false;
  bool showSpBox_ = false;
};

// The cost an actor pays for a skill: a fixed cost, or a percentage of the maximum
// SP; actors with the half-cost property pay half ((cost + 1) div 2 for fixed costs).
int ShownSkillCost(int spCost, bool percentCost, int percent, int maxSp, bool halfCost);

}  // namespace qav
