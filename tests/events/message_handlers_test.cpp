// The message commands over a real message window: lines gathered with their
// continuation lines, choices and number inputs joining the message or following it,
// the chosen branch, the cancel branch, and options and faces in the system state.
#include <gtest/gtest.h>

#include "tests/events/FlowRig.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

using test::FlowHost;
using test::Script;

// Runs hand-built command lists through a scripter and advances them frame by frame with FlowHost,
// which holds the window, the input, the text pool and the system state. A test that answers a
// question first lets the text finish typing, then presses keys. Results are read in two places:
// window fields while the message is up, and game variables once the list has gone on. A variable
// 1 left at 0 shows that no choice branch ran, since the branches built here write 10 or more.
const TInputSet kDecision = InputBit(TInputButton::Decision);
const TInputSet kCancel = InputBit(TInputButton::Cancel);

// message lines (10110 + 20110s), a choice of `choices` options, branches setting
// variable 1 to 10 + the option, and the end of the choice.
TLcfEventScriptList MessageAndChoice(int lines, int choices, int32_t cancel = 0) {
  TLcfEventScriptList list;
  for (int i = 0; i < lines; ++i) list.lines.push_back({i == 0 ? 10110 : 20110, 0, "Line " + std::to_string(i), {}});
  list.lines.push_back({10140, 0, "", {cancel}});
  // Cancel value 5 adds a branch of its own behind the options, with parameter 4. Three options
  // with cancel 5 give the branches 0, 1, 2 and 4, which write 10, 11, 12 and 14.
  const int branches = choices + (cancel == 5 ? 1 : 0);
  for (int i = 0; i < branches; ++i) {
    const int32_t option = i < choices ? i : 4;
    list.lines.push_back({20140, 0, "Option " + std::to_string(option), {option}});
    list.lines.push_back({10220, 1, "", {0, 1, 0, 0, 0, 10 + option}});
  }
  list.lines.push_back({20141, 0, "", {}});
  list.lines.push_back({0, 0, "", {}});
  return list;
}

TEST(MessageCommands, ChoicesJoinTheMessageOnlyWhenTheyFit) {
  struct Case {
    int lines, choices;
    std::vector<int> firstWindow, secondWindow;  // line counts
  } cases[] = {
      {3, 2, {3}, {2}},  // 3 + 2 lines: the choice comes in a second message
      {2, 2, {4}, {}},   // 2 + 2: one window
      {4, 0, {4}, {}},
  };
  for (const Case& c : cases) {
    FlowHost host;
    TLcfgScripter s;
    s.StartList(3, MessageAndChoice(c.lines, c.choices));
    host.Frame(s);
    ASSERT_TRUE(host.window->IsOpen());
    EXPECT_EQ(host.window->LineCount(), c.firstWindow[0]) << c.lines << " + " << c.choices;
    EXPECT_TRUE(host.system.faceShown);
    host.TypeAll(s);
    // With no second window expected, the options must already be in this one. For 4 lines without
    // choices that means an item count of 0.
    if (c.secondWindow.empty()) {
      EXPECT_EQ(host.window->ItemCount, c.choices);
      continue;
    }
    EXPECT_EQ(host.window->ItemCount, 0);
    host.Frame(s, kDecision);  // the first message closes; the choice reopens the window
    host.UntilClosed(s);
    EXPECT_EQ(host.window->LineCount(), c.secondWindow[0]);
    EXPECT_EQ(host.window->ItemCount, c.choices);
    EXPECT_EQ(host.window->TopMargin, 8) << "the choices start at the top of their own message";
  }
}

TEST(MessageCommands, TheChosenBranchRunsAndCancelTakesItsOwnBranch) {
  struct Case {
    const char* name;
    int32_t cancel;
    std::vector<TInputSet> keys;
    int32_t variable;  // 10 + the branch that ran
  } cases[] = {
      {"first option", 0, {kDecision}, 10},
      {"second option", 0, {0, kDecision}, 11},  // Down moves the cursor first
      {"cancel picks option 2", 3, {kCancel}, 12},
      {"cancel branch", 5, {kCancel}, 14},
  };
  // The cancel parameter counts options from 1: with 3 the cancel key takes the option with index
  // 2, which writes 12. With 5 it takes the extra branch, which writes 14.
  for (const Case& c : cases) {
    FlowHost host;
    TLcfgScripter s;
    s.StartList(3, MessageAndChoice(1, 3, c.cancel));
    host.TypeAll(s);
    ASSERT_TRUE(host.window->CursorActive) << c.name;
    EXPECT_EQ(host.window->ItemCount, 3) << c.name << ": the cancel branch is no option";
    for (TInputSet keys : c.keys) {
      // A key set of 0 marks a Down press. It goes to the window directly, without running the
      // scripter, and is cleared again so that it does not carry over into later updates.
      if (keys == 0) {
        host.input.Repeated = InputBit(TInputButton::Down);
        host.window->Update();
        host.input.Repeated = 0;
        continue;
      }
      host.Frame(s, keys);
    }
    for (int i = 0; i < 20 && s.IsRunning(); ++i) host.Frame(s);
    EXPECT_FALSE(s.IsRunning()) << c.name;
    EXPECT_EQ(host.system.GetVariable(1), c.variable) << c.name;
  }
}

TEST(MessageCommands, AnAnswerAfterTheInterpreterWasResetWritesNothing) {
  FlowHost host;
  TLcfgScripter s;
  s.StartList(3, MessageAndChoice(1, 2));
  host.TypeAll(s);
  ASSERT_TRUE(host.window->CursorActive);
  s.Reset();  // F12 or a loaded game between the question and the answer
  // The window outlives the reset and still accepts the key, so it begins to close. The first
  // option would have written 10; a 0 shows that the answer no longer reaches the list.
  host.Frame(s, kDecision);
  EXPECT_GT(host.window->ClosePhase, 0);
  EXPECT_EQ(host.system.GetVariable(1), 0);
}

TEST(MessageCommands, NumberInputJoinsOrOpensItsOwnWindow) {
  for (bool joined : {true, false}) {
    FlowHost host;
    TLcfgScripter s;
    TLcfEventScriptList list = joined ? Script({{10110, 0, "How many?"}, {10150, 0, "", {2, 7}}, {0}})
                                      : Script({{10150, 0, "", {2, 7}}, {0}});
    s.StartList(3, list);
    host.Frame(s);
    EXPECT_EQ(host.window->LineCount(), joined ? 1 : 0);
    EXPECT_EQ(host.window->NumberDigits, 2);
    EXPECT_EQ(host.window->NumberVariable, 7);
    host.TypeAll(s);
    host.Frame(s, 0);
    // Up raises the digit under the cursor, which starts on the tens: 00 becomes 10, the value
    // expected in variable 7.
    host.Frame(s, 0, InputBit(TInputButton::Up));
    host.Frame(s, kDecision);
    for (int i = 0; i < 20 && s.IsRunning(); ++i) host.Frame(s);
    EXPECT_EQ(host.system.GetVariable(7), 10) << (joined ? "joined" : "alone");
    EXPECT_FALSE(s.IsRunning());
  }
}

TEST(MessageCommands, AFollowingMessageReopensTheClosingWindowWithoutAnimation) {
  FlowHost host;
  TLcfgScripter s;
  s.StartList(3, Script({{10110, 0, "One"}, {10110, 0, "Two"}, {0}}));
  host.TypeAll(s);
  host.Frame(s, kDecision);  // closing begins; the second message reopens at once
  EXPECT_EQ(host.window->Lines, std::vector<std::string>{"Two"});
  // Closing and reopening fall into the one frame above, so the close phase is back at 0 and the
  // open phase is already at 8.
  EXPECT_EQ(host.window->ClosePhase, 0);
  EXPECT_EQ(host.window->OpenPhase, 8);
}

TEST(MessageCommands, OptionsAndFaceGoIntoTheSystemState) {
  FlowHost host;
  TLcfgScripter s;
  s.StartList(3, Script({{10120, 0, "", {1, 0, 0, 1}}, {10130, 0, "", {5, 1, 1}}, {0}}));
  host.Frame(s);
  EXPECT_EQ(host.system.messageTransparent, 1);
  EXPECT_EQ(host.system.messagePosition, 0);
  EXPECT_FALSE(host.system.messageAvoidParty);
  EXPECT_TRUE(host.system.messageContinueEvents);
  EXPECT_EQ(host.system.faceIndex, 5);
  EXPECT_EQ(host.system.facePosition, 1);
  EXPECT_TRUE(host.system.faceMirrored);
}

TEST(MessageCommands, PooledLinesOpenTheWindowBeforeTheListGoesOn) {
  FlowHost host;
  TLcfgScripter s;
  s.StartList(3, Script({{10220, 0, "", {0, 1, 0, 0, 0, 5}}, {0}}));
  for (const char* line : {"Rin reached level 2.", "", "Mei learned Heal."}) host.pool.Push(line);
  // Set beforehand so that the check below can tell that a pooled message hides the face.
  host.system.faceShown = true;
  host.Frame(s);
  EXPECT_EQ(host.window->Lines, std::vector<std::string>{"Rin reached level 2."});
  EXPECT_FALSE(host.system.faceShown);
  EXPECT_TRUE(s.messageWait);
  EXPECT_EQ(host.system.GetVariable(1), 0) << "the list waits for the pooled message";
  host.TypeAll(s);
  host.Frame(s, kDecision);
  EXPECT_EQ(host.window->Lines, std::vector<std::string>{"Mei learned Heal."});
  host.TypeAll(s);
  host.Frame(s, kDecision);
  host.UntilClosed(s);
  // The assignment needs this further frame, because the scripter goes on with its list only after
  // the last pooled message has closed.
  host.Frame(s);
  EXPECT_EQ(host.system.GetVariable(1), 5);
}

}  // namespace
}  // namespace qav
