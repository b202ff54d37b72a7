// The flow commands: branches, labels, loops, erasing, key input and scene requests.
#include "player/events/FlowCommands.h"

#include <algorithm>

#include "player/events/BranchConditions.h"
#include "player/events/CommandContext.h"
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

void EnterBranchIf(TCommandContext& c, bool holds) {
  uint8_t& outcome = c.frame.BranchByte(c.line.indent);
  outcome = holds ? 0 : 1;
  if (outcome != 0)
    c.scripter.SkipBranch(c.line.indent);
  else
    outcome = kEntered;
}

void CmdConditionalBranch(TCommandContext& c) {
  TScripterHost& host = c.host;
  bool holds = false;
  if (const TLcfgSystem* system = host.System()) holds = BranchCondition(c.line.params, c.line.text, *system, *host.Conditions(c.frame));
  EnterBranchIf(c, holds);
}

void CmdElseBranch(TCommandContext& c) {
  uint8_t& outcome = c.frame.BranchByte(c.line.indent);
  if (outcome != 1)
    c.scripter.SkipBranch(c.line.indent);
  else
    outcome = kEntered;
}

void CmdJumpToLabel(TCommandContext& c) {
  const auto& lines = c.frame.list.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].code == kCodeLabel && lines[i].Param(0) == c.line.Param(0)) {
      c.frame.index = static_cast<int32_t>(i + 1);
      return;
    }
  }
  // Without the label the list goes on with the next line.
}

void CmdLoopEnd(TCommandContext& c) {
  const auto& lines = c.frame.list.lines;
  // The loop end is the line before the index; its loop start lies before it.
  for (int32_t i = c.frame.index - 2; i >= 0 && static_cast<size_t>(i) < lines.size(); --i) {
    const TLcfEventScriptLine& l = lines[static_cast<size_t>(i)];
    if (l.code == kCodeLoopStart && l.indent == c.line.indent) {
      c.frame.index = i + 1;
      return;
    }
  }
}

void CmdBreakLoop(TCommandContext& c) {
  TLcfgScriptData& frame = c.frame;
  const auto& lines = frame.list.lines;
  const auto count = static_cast<int32_t>(lines.size());
  // The loop around the break: looking back from it, each line at a lower indent than
  // any seen so far heads a construct around the break; the first loop start among them
  // is the innermost loop. A loop that began and ended before the break is no such line.
  int32_t loopIndent = -1;
  int32_t limit = c.line.indent;
  for (int32_t i = std::min(frame.index, count) - 2; i >= 0 && limit > 0; --i) {
    const TLcfEventScriptLine& l = lines[static_cast<size_t>(i)];
    if (l.indent >= limit) continue;
    if (l.code == kCodeLoopStart) {
      loopIndent = l.indent;
      break;
    }
    limit = l.indent;
  }
  // Passes lines up to and including that loop's end. Outside any loop this stops at the
  // end line, which then runs and ends the list.
  while (frame.index >= 0 && frame.index < count) {
    const TLcfEventScriptLine& next = lines[static_cast<size_t>(frame.index)];
    if (next.code == kCodeEnd) return;
    ++frame.index;
    if (next.code == kCodeLoopEnd && next.indent == loopIndent) return;
  }
}

void CmdEraseEvent(TCommandContext& c) {
  if (c.frame.eventId > 0) c.host.Field().EraseEvent(c.frame.eventId);
}

// Target variable p0; p1 waits for a key; p2 the direction group, p3 decision, p4 cancel.
// 6 to 9 parameters: p5 digits, p6 arithmetic keys, p7 the elapsed-time variable, p8 measure.
// Exactly 10: no direction group; p5..p9 shift, down, left, right, up. More than 10: p5..p8
// as with 6 to 9, no direction group, p9..p13 shift, down, left, right, up. With more
// than 5, the four separate directions together become the direction group.
void CmdKeyInput(TCommandContext& c) {
  TScripterHost& host = c.host;
  ReadKeyInput(c.scripter, c.line);
  if (c.scripter.keyMeasure) c.scripter.timeCounter = 0;
  if (c.line.Param(1) != 0) {
    host.UpdateInput();
    c.scripter.keyInput = true;
    return;
  }
  host.SetVariable(c.scripter.keyVariable, c.scripter.KeyCode(false));
  host.Field().RefreshEvents();
}

void CmdOpenSaveMenu(TCommandContext& c) { c.host.OpenSaveScene(); }

void CmdAllowSaving(TCommandContext& c) {
  if (TLcfgSystem* system = c.host.System()) system->saveAllowed = c.line.Param(0) != 0;
}

void CmdOpenMainMenu(TCommandContext& c) { c.host.OpenMainMenu(); }

void CmdAllowMainMenu(TCommandContext& c) {
  if (TLcfgSystem* system = c.host.System()) system->menuAllowed = c.line.Param(0) != 0;
}

void CmdGameOver(TCommandContext& c) { c.host.GameOver(); }

void CmdReturnToTitle(TCommandContext& c) {
  c.host.ReturnToTitle();
}

}  // namespace qav
