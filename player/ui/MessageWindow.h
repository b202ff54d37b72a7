// TLcfMessageWindow: the dialogue box. Lines typed character by character with the
// escape codes acted on while typing, a face, a gold box, choices or a number input.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/engine/LGD_System.h"
#include "player/ui/GameListWindows.h"
#include "player/ui/GameWindows.h"
#include "player/ui/MessagePool.h"
#include "player/ui/MessageText.h"

namespace qav {

inline constexpr int kMessageLines = 4;

// What the message window needs from the running game. Empty callbacks read as false,
// 0 or silence.
struct TMessageHooks {
  TLcfgSystem* System = nullptr;  // message options, face, variables
  TMessageSources Sources;        // actor names and variables for "\N" and "\V"
  std::function<bool()> InField;  // the field scene is the current scene
  std::function<bool()> InBattle;
  std::function<bool()> TestPlay;
  std::function<int()> PartyScreenY;  // the party character's y on the screen
  std::function<int()> Gold;
  std::function<std::string()> Currency;
  std::function<void(TSystemSound)> PlaySound;
  std::function<int()> CodePage;  // 950 when empty
};

class TLcfMessageWindow : public TLcfWindow {
public:
  TLcfMessageWindow(const TWindowEnvironment& environment, TMessageHooks hooks);

  TLcfGoldWindow GoldWindow;
  std::vector<std::string> Lines;
  int CurrentLine = 0;
  int CurrentByte = 0;
  int CurrentX = 0;
  int Position = 2;
  int TextColor = 0;
  int TextSpeed = 1;
  int WaitFrames = 0;
  bool KeyWait = false;
  bool AutoClose = false;
  int CancelChoice = 0;
  // Where the chosen index goes: the owner's writer, which writes nothing once its owner
  // is gone (a reset between the choice and its result). Empty: nothing is written.
  std::function<void(int)> ChoiceResult;
  int NumberValue = 0;
  int NumberDigits = 0;
  int NumberVariable = 0;
  bool PriceCheck = false;
  int Price = 0;
  bool ShownBefore = false;

  TMessageHooks& Hooks() { return hooks_; }

  void OpenMessage();
  void OpenBattleMessage();
  void AddLine(std::string_view text);
  void AddChoice(std::string_view text);
  int LineCount() const { return static_cast<int>(Lines.size()); }
  void ShowGoldWindow();
  // True when the window takes a new message: not open, or its closing has begun.
  bool IsFree() const { return !IsOpen() || ClosePhase > 0; }
  // True while typing is unfinished.
  bool Typing() const { return CurrentLine < LineCount(); }
  // The face sits left of the text.
  bool FaceOnLeft() const;
  bool FaceShown() const;

  void Close() override;
  void Discard() override;
  void Update() override;
  void Paint(TNimbraBoard& board) override;

private:
  void ResetTyping();
  void TypeText();
  // Acts on the escape codes at the current byte; false when the frame ends here.
  bool HandleCodes();
  void FinishTyping();
  void Await();
  void PlaySound(TSystemSound sound);
  bool Pressed(TInputButton b) const;
  int CodePageOf() const;

  TMessageHooks hooks_;
  bool fast_ = false;
};

// Moves pooled lines into a free message window: opens it (the battle form in a
// battle), then adds lines while it holds at most 3 (battle: while it holds none),
// stopping at a page break once it has a line. A window that got no line closes again.
// Returns true when the window was opened.
bool MovePooledLines(TLcfMessagePool& pool, TLcfMessageWindow& window, bool battle);

}  // namespace qav
