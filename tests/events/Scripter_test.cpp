// The interpreters: waits and their resume, branch skipping and bytes, calls and their
// limit, the per-frame command cap, the main and parallel runs.
#include <gtest/gtest.h>

#include "player/events/ScriptCommands.h"
#include "platform/Errors.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

using test::Comments;
using test::Script;
using test::TestHost;

// Frames the main interpreter spends on a wait before the line after it runs.
int FramesUntilPast(TLcfgScripter& s, int32_t index) {
  for (int frame = 1; frame <= 1000; ++frame) {
    s.RunFrame();
    if (!s.IsRunning() || s.TopFrame()->index > index) return frame;
  }
  return -1;
}

TEST(Scripter, WaitsResumeOnTheExactFrame) {
  struct Case {
    std::vector<int32_t> params;
    int frames;  // the frame (counting the wait's own) on which the next line runs
  };
  for (const Case& c : {Case{{0}, 2}, Case{{1}, 7}, Case{{3}, 19}, Case{{2, 0}, 13}, Case{{-5}, 2}}) {
    TestHost host;
    TLcfgScripter s;
    // wait, then a comment; the comment runs on the frame the wait is over.
    s.StartList(7, Script({{11410, 0, "", c.params}, {12410, 0, "", {}}, {11410, 0, "", {100}}, {0}}));
    EXPECT_EQ(FramesUntilPast(s, 1), c.frames) << "wait " << c.params[0];
  }
}

TEST(Scripter, DecisionWaitResumesOnThePress) {
  TestHost host;
  TLcfgScripter s;
  s.StartList(0, Script({{11410, 0, "", {0, 1}}, {11410, 0, "", {100}}, {0}}));
  for (int i = 0; i < 5; ++i) s.RunFrame();
  EXPECT_TRUE(s.decisionWait);
  EXPECT_EQ(s.TopFrame()->index, 1);
  host.decision = true;
  s.RunFrame();
  EXPECT_FALSE(s.decisionWait);
  EXPECT_EQ(s.TopFrame()->index, 2);
}

TEST(Scripter, SkipBranchLandsOnTheNextLineOfTheSameIndent) {
  // 0 branch@0 / 1 body@1 / 2 branch@1 / 3 body@2 / 4 sibling@1 / 5 else@0 / 6 body@1 / 7 end@0
  const TLcfEventScriptList list = Script(
      {{12010, 0}, {12410, 1}, {12010, 1}, {12410, 2}, {22010, 1}, {22010, 0}, {12410, 1}, {0, 0}});
  struct Case {
    int32_t from, indent, lands;
  };
  for (const Case& c : {Case{1, 0, 5}, Case{3, 1, 4}, Case{6, 0, 7}, Case{1, 3, 8}}) {
    TestHost host;
    TLcfgScripter s;
    s.StartList(0, list);
    s.TopFrame()->index = c.from;
    s.SkipBranch(c.indent);
    EXPECT_EQ(s.TopFrame()->index, c.lands) << "from " << c.from << " indent " << c.indent;
  }
}

TEST(Scripter, AListWithoutItsEndLineEndsInsteadOfRunningOff) {
  TestHost host;
  for (const TLcfEventScriptList& list : {Script({{12410, 0}, {12410, 1}}), Script({}), Script({{12410, 3}})}) {
    TLcfgScripter s;
    s.StartList(4, list);
    s.SkipBranch(0);  // no line of indent 0 ahead: the index stops at the end
    s.RunFrame();
    EXPECT_FALSE(s.IsRunning());
  }
}

TEST(Scripter, BranchBytesGrowPerIndentAndHandlesOutliveNoFrame) {
  TestHost host;
  TLcfgScripter s;
  s.StartList(0, Comments(1));
  TLcfgScriptData& frame = *s.TopFrame();
  frame.BranchByte(2) = 1;  // a choice at indent 2
  frame.BranchByte(1) = 3;  // inside a choice at indent 1
  EXPECT_EQ(frame.branch, (std::vector<uint8_t>{0, 3, 1}));
  frame.BranchByte(0);
  EXPECT_EQ(frame.branch.size(), 3u);  // never shrinks

  TBranchHandle handle = s.BranchHandle(1);
  EXPECT_TRUE(handle.Set(255));
  EXPECT_EQ(handle.Get(), 255);
  s.EndList();
  EXPECT_FALSE(handle.Alive());
  EXPECT_FALSE(handle.Set(2));
  EXPECT_EQ(handle.Get(), -1);
}

TEST(Scripter, OneFrameRunsAtMostTenThousandCommands) {
  TestHost host;
  TLcfgScripter s;
  s.StartList(0, Comments(25000));
  s.RunFrame();
  EXPECT_EQ(s.TopFrame()->index, kMaxCommandsPerFrame);
  s.RunFrame();
  EXPECT_EQ(s.TopFrame()->index, 2 * kMaxCommandsPerFrame);
}

TEST(Scripter, CallsPushFramesAndReturnToTheCaller) {
  TestHost host;
  host.commons[3] = Comments(2);
  host.pages[{9, 2}] = Comments(1);
  host.pages[{4, 1}] = Comments(1);
  host.variables = {{5, 4}, {6, 1}};
  TLcfgScripter s;
  s.StartList(9, Script({{12330, 0, "", {0, 3}},       // common event 3
                         {12330, 0, "", {1, 10005, 2}},  // page 2 of the frame's own event
                         {12330, 0, "", {2, 5, 6}},      // event and page from variables
                         {1005, 0, "", {3}},
                         {11410, 0, "", {100}},
                         {0}}));
  ASSERT_TRUE(s.ExecuteOne());
  EXPECT_EQ(s.FrameCount(), 2u);
  EXPECT_EQ(s.TopFrame()->eventId, 0);
  s.RunFrame();
  EXPECT_EQ(s.FrameCount(), 1u);
  EXPECT_EQ(s.TopFrame()->index, 5);
  EXPECT_EQ(host.pageAsks, (std::vector<std::pair<int32_t, int32_t>>{{9, 2}, {4, 1}}));
  EXPECT_EQ(host.commonCalls, 2);
  EXPECT_TRUE(host.ended.empty());  // called frames do not end their event
}

TEST(Scripter, CallsOfMissingListsAndTooDeepCallsRaise) {
  struct Case {
    std::vector<int32_t> params;
    const char* message;
  };
  for (const Case& c : {Case{{0, 99}, "指定的公用事件為無效。"}, Case{{1, 42, 1}, "指定的事件為無效。"},
                        Case{{1, 10005, 7}, "指定的事件為無效。"}}) {
    TestHost host;
    TLcfgScripter s;
    s.StartList(1, Script({{12330, 0, "", c.params}, {0}}));
    try {
      s.ExecuteOne();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  TestHost host;
  host.commons[1] = Script({{12330, 0, "", {0, 1}}, {0}});  // calls itself forever
  TLcfgScripter s;
  s.StartList(0, host.commons[1]);
  try {
    for (int i = 0; i < 10; ++i) s.RunFrame();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "呼叫的事件已經超出上限。");
  }
  EXPECT_EQ(s.FrameCount(), kMaxFrames);
}

TEST(Scripter, UnknownAndUnhandledCodesAreSkippedAndGatedOnesWaitForTheWindow) {
  TestHost host;
  TLcfgScripter s;
  s.StartList(0, Script({{4711, 0}, {10660, 0}, {10810, 0}, {11410, 0, "", {100}}, {0}}));
  host.messageShowing = true;
  EXPECT_TRUE(s.ExecuteOne());
  EXPECT_TRUE(s.ExecuteOne());
  EXPECT_FALSE(s.ExecuteOne());  // teleport waits while the window shows
  EXPECT_EQ(s.TopFrame()->index, 2);
  host.messageShowing = false;
  EXPECT_TRUE(s.ExecuteOne());
  EXPECT_EQ(s.TopFrame()->index, 3);
}

TEST(Scripter, StartedEventsEndCleanlyEvenWhenStartedInOnePass) {
  TestHost host;
  TLcfgScripter s;
  host.due = {{0, Comments(1)}, {12, Comments(2)}};  // autorun common event, then a map event
  s.RunFrame();
  EXPECT_FALSE(s.IsRunning());
  EXPECT_EQ(host.ended, std::vector<int32_t>{12});
  s.RunFrame();  // nothing due: stays idle
  EXPECT_FALSE(s.IsRunning());
}

TEST(Scripter, MainInterpreterPausesForTheWindowAndOtherScenes) {
  TestHost host;
  TLcfgScripter s;
  s.StartList(0, Comments(3));
  host.messageShowing = true;
  s.RunFrame();
  EXPECT_EQ(s.TopFrame()->index, 0);
  host.messageShowing = false;
  host.onField = false;
  s.RunFrame();
  EXPECT_EQ(s.TopFrame()->index, 1);  // one command, then the scene is no longer the field
}

TEST(RegularScripter, ParallelListMakesOnePassPerFrame) {
  TestHost host;
  host.commons[1] = Comments(0);
  TLcfgRegularScripter s;
  s.StartList(3, Script({{1005, 0, "", {1}}, {12410}, {0}}));
  for (int frame = 1; frame <= 3; ++frame) {
    s.RunParallel();
    EXPECT_EQ(host.commonCalls, frame);
    EXPECT_EQ(s.TopFrame()->index, 0);
    EXPECT_EQ(s.FrameCount(), 1u);
  }
  EXPECT_TRUE(host.ended.empty());

  TLcfgRegularScripter empty;  // only its end line: starts over every frame
  empty.StartList(0, Comments(0));
  empty.RunParallel();
  EXPECT_TRUE(empty.IsRunning());
  EXPECT_EQ(empty.TopFrame()->index, 0);
}

TEST(RegularScripter, StopsWhenItsEventIsNoLongerActive) {
  TestHost host;
  host.inactiveEvent = 3;
  TLcfgRegularScripter s;
  s.StartList(3, Comments(5));
  s.RunParallel();
  EXPECT_EQ(s.TopFrame()->index, 1);
}

TEST(CommandTable, IsSortedNamedAndKnowsItsHandlers) {
  const auto commands = ScriptCommands();
  for (size_t i = 1; i < commands.size(); ++i) EXPECT_LT(commands[i - 1].code, commands[i].code);
  EXPECT_EQ(DescribeCommand(12330), "12330 call event");
  EXPECT_EQ(DescribeCommand(4711), "4711 unknown command");
  EXPECT_NE(FindScriptCommand(11410)->handler, nullptr);
  EXPECT_EQ(FindScriptCommand(10110)->gate, TMessageGate::Message);
  EXPECT_EQ(FindScriptCommand(12510)->gate, TMessageGate::Window);
}

}  // namespace
}  // namespace qav
