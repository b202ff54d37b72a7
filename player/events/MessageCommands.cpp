// Gathering message lines, choices and number inputs into one window.
#include "player/events/MessageCommands.h"

namespace qav {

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
