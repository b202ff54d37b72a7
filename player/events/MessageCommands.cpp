// The message commands, and gathering message lines, choices and number inputs into one window.
#include "player/events/MessageCommands.h"

#include <algorithm>

#include "player/events/LGD_Scripter.h"
#include "player/engine/LGD_System.h"
#include "player/ui/MessageWindow.h"

namespace qav {
namespace {

constexpr int32_t kLastShownChoice = 3;  // choice branches 0..3 are shown; 4 is the cancel branch

// Opens the window for a choice or number input that does not follow a message in it.
void OpenUnlessShowing(TLcfMessageWindow& w, TLcfgSystem& system) {
  if (w.IsOpen() && w.ClosePhase == 0) return;
  system.faceShown = true;
  w.OpenMessage();
}

// The choice line at `index` of the frame's list: its options go into the window and the
// chosen index into the outcome byte of its indent.
void ShowChoicesAt(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& choice, size_t index) {
  TScripterHost& host = s.Host();
  TLcfMessageWindow* w = host.MessageWindow();
  TLcfgSystem* system = host.System();
  if (!w || !system) return;
  OpenUnlessShowing(*w, *system);
  w->CancelChoice = std::clamp(choice.Param(0), 0, 255);
  const TLcfEventScriptList& list = frame.list;
  for (size_t i = index + 1; i < list.Count(); ++i) {
    const TLcfEventScriptLine& line = list.lines[i];
    if (line.indent != choice.indent) continue;
    if (line.code != kCodeChoiceBranch) break;
    if (line.Param(0) <= kLastShownChoice) w->AddChoice(line.text);
  }
  s.messageWait = true;
  // The byte is written through a handle: a reset before the answer writes nothing.
  w->ChoiceResult = [handle = s.BranchHandle(choice.indent)](int chosen) {
    handle.Set(static_cast<uint8_t>(std::clamp(chosen, 0, 255)));
  };
}

void InputNumberAt(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  TLcfMessageWindow* w = host.MessageWindow();
  TLcfgSystem* system = host.System();
  if (!w || !system) return;
  OpenUnlessShowing(*w, *system);
  w->NumberDigits = std::clamp(line.Param(0), 0, 9);
  w->NumberVariable = line.Param(1);
  s.messageWait = true;
}

}  // namespace

size_t MessageEnd(const TLcfEventScriptList& list, size_t index) {
  size_t i = index + 1;
  while (i < list.Count() && list.lines[i].code == kCodeMessageLine) ++i;
  return i;
}

int ChoiceLineCount(const TLcfEventScriptList& list, size_t index) {
  const TLcfEventScriptLine* choice = list.Line(index);
  if (!choice) return 0;
  int count = 0;
  for (size_t i = index + 1; i < list.Count(); ++i) {
    const TLcfEventScriptLine& line = list.lines[i];
    if (line.indent != choice->indent) continue;
    if (line.code != kCodeChoiceBranch) break;
    ++count;
  }
  if (choice->Param(0) == 5) --count;
  return count;
}

bool JoinsMessage(const TLcfEventScriptList& list, size_t next, int lineCount) {
  const TLcfEventScriptLine* line = list.Line(next);
  if (!line) return false;
  if (line->code == kCodeChoices) return ChoiceLineCount(list, next) + lineCount <= 4;
  if (line->code == kCodeInputNumber) return lineCount < 4;
  return false;
}

}  // namespace qav

namespace qav {

void CmdShowMessage(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  TLcfMessageWindow* w = host.MessageWindow();
  TLcfgSystem* system = host.System();
  if (!w || !system) return;
  system->faceShown = true;
  w->OpenMessage();
  w->AddLine(line.text);
  const TLcfEventScriptList& list = frame.list;
  // The index already points past the message line: its continuation lines follow.
  auto index = static_cast<size_t>(frame.index);
  for (; index < list.Count() && list.lines[index].code == kCodeMessageLine; ++index) w->AddLine(list.lines[index].text);
  frame.index = static_cast<int32_t>(index);
  s.messageWait = true;
  if (!JoinsMessage(list, index, w->LineCount())) return;
  const TLcfEventScriptLine next = list.lines[index];
  ++frame.index;
  if (next.code == kCodeChoices)
    ShowChoicesAt(s, frame, next, index);
  else
    InputNumberAt(s, next);
}

void CmdMessageOptions(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TLcfgSystem* system = s.Host().System();
  if (!system) return;
  system->messageTransparent = line.Param(0);
  system->messagePosition = line.Param(1);
  system->messageAvoidParty = line.Param(2) != 0;
  system->messageContinueEvents = line.Param(3) != 0;
}

void CmdFaceGraphic(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TLcfgSystem* system = s.Host().System();
  if (!system) return;
  system->faceName = line.text;
  system->faceIndex = line.Param(0);
  system->facePosition = line.Param(1);
  system->faceMirrored = line.Param(2) != 0;
  system->LoadFace();
}

void CmdShowChoices(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  ShowChoicesAt(s, frame, line, static_cast<size_t>(frame.index - 1));
}

void CmdChoiceBranch(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  uint8_t& outcome = frame.BranchByte(line.indent);
  if (line.Param(0) != outcome)
    s.SkipBranch(line.indent);
  else
    outcome = 255;
}

void CmdInputNumber(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) { InputNumberAt(s, line); }

}  // namespace qav
