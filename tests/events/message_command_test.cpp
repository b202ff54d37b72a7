// A message takes its continuation lines and a following choice or number input
// only when they fit into four lines.
#include <gtest/gtest.h>

#include "player/events/MessageCommands.h"

namespace qav {
namespace {

TLcfEventScriptList MessageThenChoice(int textLines, int choices, int cancelParam) {
  TLcfEventScriptList list;
  list.lines.push_back({kCodeMessage, 0, "first", {}});
  for (int i = 1; i < textLines; ++i) list.lines.push_back({kCodeMessageLine, 0, "more", {}});
  list.lines.push_back({kCodeChoices, 0, "", {cancelParam}});
  for (int i = 0; i < choices; ++i) {
    list.lines.push_back({kCodeChoiceBranch, 0, "option", {i}});
    list.lines.push_back({12010, 1, "", {}});  // a nested line does not end the count
  }
  if (cancelParam == 5) list.lines.push_back({kCodeChoiceBranch, 0, "", {4}});
  list.lines.push_back({20141, 0, "", {}});
  list.lines.push_back({kCodeChoiceBranch, 0, "", {0}});  // after the end: not counted
  return list;
}

TEST(MessageCommand, ChoiceJoinsTheMessageOnlyWhenItFits) {
  struct Case {
    int textLines, choices, cancel;
    bool joins;
  } cases[] = {{3, 2, 0, false}, {2, 2, 0, true}, {1, 4, 0, false}, {2, 2, 5, true}, {3, 1, 5, true}};
  for (const Case& c : cases) {
    const TLcfEventScriptList list = MessageThenChoice(c.textLines, c.choices, c.cancel);
    const size_t next = MessageEnd(list, 0);
    EXPECT_EQ(next, static_cast<size_t>(c.textLines));
    EXPECT_EQ(JoinsMessage(list, next, c.textLines), c.joins) << c.textLines << " + " << c.choices;
  }
}

TEST(MessageCommand, NumberInputJoinsBelowFourLines) {
  for (int lines : {3, 4}) {
    TLcfEventScriptList list;
    list.lines.push_back({kCodeMessage, 0, "a", {}});
    for (int i = 1; i < lines; ++i) list.lines.push_back({kCodeMessageLine, 0, "b", {}});
    list.lines.push_back({kCodeInputNumber, 0, "", {3, 5}});
    EXPECT_EQ(JoinsMessage(list, MessageEnd(list, 0), lines), lines < 4);
  }
}

}  // namespace
}  // namespace qav
