// The flow commands: branches, labels, loops, erasing, key input and scene requests.
#include "player/events/FlowCommands.h"

#include "player/events/BranchConditions.h"
#include "player/events/LGD_Scripter.h"
#include "player/engine/LGD_System.h"

namespace qav {
namespace {

constexpr int32_t kCodeLabel = 12110, kCodeLoopStart = 12210, kCodeLoopEnd = 22210, kCodeEnd = 0;
constexpr uint8_t kEntered = 255;

// The key-input line's acceptances by its parameter count (see CmdKeyInput).
void ReadKeyInput(TLcfgBaseScripter& s, const TLcfEventScriptLine& line) {
  const size_t n = line.ParamCount();
  auto on = [&](size_t i) { return line.Param(i) != 0; };
  s.keyVariable = line.Param(0);
  s.keyDirections = on(2);
  s.keyDecision = on(3);
  s.keyCancel = on(4);
  s.keyDigits = s.keyArithmetic = s.keyMeasure = false;
  s.keyShift = s.keyDown = s.keyLeft = s.keyRight = s.keyUp = false;
  s.timeVariable = 0;
  if (n > 5 && n != 10) {
    s.keyDigits = on(5);
    s.keyArithmetic = on(6);
    s.timeVariable = line.Param(7);
    s.keyMeasure = on(8);
  }
  if (n >= 10) {
    const size_t first = n == 10 ? 5 : 9;  // shift, down, left, right, up
    s.keyDirections = false;
    s.keyShift = on(first);
    s.keyDown = on(first + 1);
    s.keyLeft = on(first + 2);
    s.keyRight = on(first + 3);
    s.keyUp = on(first + 4);
  }
  if (n > 5 && s.keyDown && s.keyLeft && s.keyRight && s.keyUp) {
    s.keyDirections = true;
    s.keyDown = s.keyLeft = s.keyRight = s.keyUp = false;
  }
}

}  // namespace

void CmdConditionalBranch(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  bool holds = false;
  if (const TLcfgSystem* system = host.System()) holds = BranchCondition(line.params, line.text, *system, *host.Conditions(frame));
  uint8_t& outcome = frame.BranchByte(line.indent);
  outcome = holds ? 0 : 1;
  if (outcome != 0)
    s.SkipBranch(line.indent);
  else
    outcome = kEntered;
}

void CmdElseBranch(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  uint8_t& outcome = frame.BranchByte(line.indent);
  if (outcome != 1)
    s.SkipBranch(line.indent);
  else
    outcome = kEntered;
}

void CmdJumpToLabel(TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  const auto& lines = frame.list.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].code == kCodeLabel && lines[i].Param(0) == line.Param(0)) {
      frame.index = static_cast<int32_t>(i + 1);
      return;
    }
  }
  // Without the label the list goes on with the next line.
}

void CmdLoopEnd(TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  const auto& lines = frame.list.lines;
  // The loop end is the line before the index; its loop start lies before it.
  for (int32_t i = frame.index - 2; i >= 0 && static_cast<size_t>(i) < lines.size(); --i) {
    const TLcfEventScriptLine& l = lines[static_cast<size_t>(i)];
    if (l.code == kCodeLoopStart && l.indent == line.indent) {
      frame.index = i + 1;
      return;
    }
  }
}

void CmdBreakLoop(TLcfgBaseScripter&, TLcfgScriptData& frame, const TLcfEventScriptLine&) {
  const auto& lines = frame.list.lines;
  // Passes lines up to and including the next loop end. Outside any loop this stops at
  // the end line, which then runs and ends the list.
  while (frame.index >= 0 && static_cast<size_t>(frame.index) < lines.size()) {
    const int32_t code = lines[static_cast<size_t>(frame.index)].code;
    if (code == kCodeEnd) return;
    ++frame.index;
    if (code == kCodeLoopEnd) return;
  }
}

void CmdEraseEvent(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine&) {
  if (frame.eventId > 0) s.Host().EraseEvent(frame.eventId);
}

// Target variable p0; p1 waits for a key; p2 the direction group, p3 decision, p4 cancel.
// 6 to 9 parameters: p5 digits, p6 arithmetic keys, p7 the elapsed-time variable, p8 measure.
// Exactly 10: no direction group; p5..p9 shift, down, left, right, up. More than 10: p5..p8
// as with 6 to 9, no direction group, p9..p13 shift, down, left, right, up. With more
// than 5, the four separate directions together become the direction group.
void CmdKeyInput(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  ReadKeyInput(s, line);
  if (s.keyMeasure) s.timeCounter = 0;
  if (line.Param(1) != 0) {
    host.UpdateInput();
    s.keyInput = true;
    return;
  }
  host.SetVariable(s.keyVariable, s.KeyCode(false));
  host.RefreshEvents();
}

void CmdOpenSaveMenu(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) { s.Host().OpenSaveScene(); }

void CmdAllowSaving(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (TLcfgSystem* system = s.Host().System()) system->saveAllowed = line.Param(0) != 0;
}

void CmdOpenMainMenu(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) { s.Host().OpenMainMenu(); }

void CmdAllowMainMenu(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (TLcfgSystem* system = s.Host().System()) system->menuAllowed = line.Param(0) != 0;
}

void CmdGameOver(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) { s.Host().GameOver(); }

void CmdReturnToTitle(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) {
  s.Host().ReturnToTitle();
}

}  // namespace qav
