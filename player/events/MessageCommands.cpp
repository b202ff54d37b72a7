// The message commands, and gathering message lines, choices and number inputs into one window.
#include "player/events/MessageCommands.h"

#include <algorithm>

#include "player/events/CommandContext.h"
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
void ShowChoicesAt(TCommandContext& c, const TLcfEventScriptLine& choice, size_t index) {
  TScripterHost& host = c.host;
  TLcfMessageWindow* w = host.Messages().Window();
  TLcfgSystem* system = host.System();
  if (!w || !system) return;
  OpenUnlessShowing(*w, *system);
  w->CancelChoice = std::clamp(choice.Param(0), 0, 255);
  const TLcfEventScriptList& list = c.frame.list;
  for (size_t i = index + 1; i < list.Count(); ++i) {
    const TLcfEventScriptLine& line = list.lines[i];
    if (line.indent != choice.indent) continue;
    if (line.code != kCodeChoiceBranch) break;
    if (line.Param(0) <= kLastShownChoice) w->AddChoice(line.text);
  }
  c.scripter.messageWait = true;
  // The byte is written through a handle: a reset before the answer writes nothing.
  w->ChoiceResult = [handle = c.scripter.BranchHandle(choice.indent)](int chosen) {
    handle.Set(static_cast<uint8_t>(std::clamp(chosen, 0, 255)));
  };
}

void InputNumberAt(TCommandContext& c, const TLcfEventScriptLine& line) {
  TScripterHost& host = c.host;
  TLcfMessageWindow* w = host.Messages().Window();
  TLcfgSystem* system = host.System();
  if (!w || !system) return;
  OpenUnlessShowing(*w, *system);
  w->NumberDigits = std::clamp(line.Param(0), 0, 9);
  w->NumberVariable = line.Param(1);
  c.scripter.messageWait = true;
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

void CmdShowMessage(TCommandContext& c) {
  TScripterHost& host = c.host;
  TLcfMessageWindow* w = host.Messages().Window();
  TLcfgSystem* system = host.System();
  if (!w || !system) return;
  system->faceShown = true;
  w->OpenMessage();
  w->AddLine(c.line.text);
  const TLcfEventScriptList& list = c.frame.list;
  // The index already points past the message line: its continuation lines follow.
  auto index = static_cast<size_t>(c.frame.index);
  for (; index < list.Count() && list.lines[index].code == kCodeMessageLine; ++index) w->AddLine(list.lines[index].text);
  c.frame.index = static_cast<int32_t>(index);
  c.scripter.messageWait = true;
  if (!JoinsMessage(list, index, w->LineCount())) return;
  const TLcfEventScriptLine next = list.lines[index];
  ++c.frame.index;
  if (next.code == kCodeChoices)
    ShowChoicesAt(c, next, index);
  else
    InputNumberAt(c, next);
}

void CmdMessageOptions(TCommandContext& c) {
  TLcfgSystem* system = c.host.System();
  if (!system) return;
  system->messageTransparent = c.line.Param(0);
  system->messagePosition = c.line.Param(1);
  system->messageAvoidParty = c.line.Param(2) != 0;
  system->messageContinueEvents = c.line.Param(3) != 0;
}

void CmdFaceGraphic(TCommandContext& c) {
  TLcfgSystem* system = c.host.System();
  if (!system) return;
  system->faceName = c.line.text;
  system->faceIndex = c.line.Param(0);
  system->facePosition = c.line.Param(1);
  system->faceMirrored = c.line.Param(2) != 0;
  system->LoadFace();
}

void CmdShowChoices(TCommandContext& c) {
  ShowChoicesAt(c, c.line, static_cast<size_t>(c.frame.index - 1));
}

void CmdChoiceBranch(TCommandContext& c) {
  uint8_t& outcome = c.frame.BranchByte(c.line.indent);
  if (c.line.Param(0) != outcome)
    c.scripter.SkipBranch(c.line.indent);
  else
    outcome = 255;
}

void CmdInputNumber(TCommandContext& c) { InputNumberAt(c, c.line); }

}  // namespace qav
