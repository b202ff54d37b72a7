// Saving and reloading the interpreters and the map events: frames with their lists,
// line indexes and branch bytes, the wait state, and events that keep their page.
#include <gtest/gtest.h>

#include "player/data/StreamUtils.h"
#include "tests/events/EventFixture.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

using test::EventTest;
using test::Script;

std::vector<uint8_t> Saved(const TCatalogBaseItem& record) {
  TWriteStream w;
  record.SaveToStream(w);
  return w.Take();
}

std::vector<uint8_t> SavedEvents() {
  TWriteStream w;
  GameState().events.SaveToStream(w);
  return w.Take();
}

void Load(TCatalogBaseItem& record, const std::vector<uint8_t>& bytes) {
  TReadStream r(bytes);
  record.LoadFromStream(r);
}

TEST(ScripterSave, FramesBranchBytesAndWaitStateComeBackExactly) {
  TLcfgScripter s;
  TLcfgScriptData& bottom = s.PushCall(
      Script({{10140, 0, "\xA4\xA4 or \xA4\xE5", {1, 2}}, {20140, 0, "", {0}}, {12410, 1}, {20140, 0, "", {1}}, {0}}), 3,
      true);
  bottom.index = 3;
  bottom.BranchByte(0) = 1;
  bottom.BranchByte(2) = 255;
  TLcfgScriptData& top = s.PushCall(Script({{11410, 0, "", {20}}, {0}}), 0);
  top.index = 1;
  s.waitCount = 17;
  s.keyInput = s.keyDigits = s.keyDown = s.keyMeasure = true;
  s.keyVariable = 300;  // beyond the one byte the file's form holds
  s.timeVariable = 9;
  s.messageWait = s.routeWait = s.decisionWait = s.endOnEscape = true;
  const std::vector<uint8_t> bytes = Saved(s);

  TLcfgScripter back;
  back.PushCall(Script({{0}}), 1);  // whatever was there goes
  Load(back, bytes);
  ASSERT_EQ(back.FrameCount(), 2u);
  for (size_t depth : {1u, 2u}) {
    const TLcfgScriptData& a = s.Frame(depth);
    const TLcfgScriptData& b = back.Frame(depth);
    EXPECT_EQ(b.ID, static_cast<int32_t>(depth));
    EXPECT_EQ(b.list.lines, a.list.lines);
    EXPECT_EQ(b.index, a.index);
    EXPECT_EQ(b.eventId, a.eventId);
    EXPECT_EQ(b.byDecision, a.byDecision);
    EXPECT_EQ(b.branch, a.branch);
  }
  EXPECT_EQ(back.Frame(1).branch, (std::vector<uint8_t>{1, 0, 255}));
  EXPECT_EQ(back.waitCount, 17);
  EXPECT_EQ(back.keyVariable, 300);
  EXPECT_EQ(back.timeVariable, 9);
  EXPECT_TRUE(back.keyInput && back.keyDigits && back.keyDown && back.keyMeasure);
  EXPECT_FALSE(back.keyUp || back.keyShift || back.keyCancel);
  EXPECT_TRUE(back.messageWait && back.routeWait && back.decisionWait && back.endOnEscape);
  EXPECT_EQ(Saved(back), bytes);

  // A loaded frame runs on from its saved line, and its branch handles work.
  TBranchHandle handle = back.BranchHandle(1);
  EXPECT_TRUE(handle.Set(2));
  EXPECT_EQ(back.TopFrame()->branch[1], 2);
}

TEST(ScripterSave, AMapEventStartedWithAnAutorunCommonEventIsLetGoAfterALoad) {
  struct Case {
    int32_t callerIndex;  // the common event's line: 0 when it has not run yet
    bool letGo;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    TLcfgScripter s;
    s.PushCall(test::Comments(1), 0).index = c.callerIndex;
    s.PushCall(test::Comments(1), 4);
    TLcfgScripter back;
    Load(back, Saved(s));
    test::TestHost host;
    back.RunFrame();
    EXPECT_FALSE(back.IsRunning());
    EXPECT_EQ(host.ended, c.letGo ? std::vector<int32_t>{4} : std::vector<int32_t>{}) << c.callerIndex;
  }
}

TEST(ScripterSave, KeyInputVariableUsesTheOneByteFormWhenItFits) {
  struct Case {
    int32_t variable;
    std::vector<uint8_t> bytes;  // frames (empty catalog), then code 22, then the end
  };
  for (const Case& c : {Case{0, {0x01, 0x01, 0x00, 0x00}}, Case{7, {0x01, 0x01, 0x00, 0x16, 0x01, 0x07, 0x00}},
                        Case{200, {0x01, 0x01, 0x00, 0x16, 0x01, 0xC8, 0x00}},
                        Case{300, {0x01, 0x01, 0x00, 0x16, 0x04, 0x2C, 0x01, 0x00, 0x00, 0x00}}}) {
    TLcfgScripter s;
    s.keyVariable = c.variable;
    EXPECT_EQ(Saved(s), c.bytes) << c.variable;
    TLcfgScripter back;
    back.keyVariable = 55;
    Load(back, c.bytes);
    EXPECT_EQ(back.keyVariable, c.variable);
  }
}

using EventSave = EventTest;

TEST_F(EventSave, EventsKeepTheirPageInterpreterStartRouteAndSprite) {
  TLcfEventItem& walker = AddEvent(2, 2);
  Page(walker, 1).charsetIndex = 1;
  TLcfEventPageItem& parallel = Page(walker, 2);
  parallel.condition.flags = kConditionSwitchA;
  parallel.condition.switchA = 1;
  parallel.charsetIndex = 2;
  parallel.trigger = kTriggerParallel;
  parallel.commands = Script({{12410}, {11410, 0, "", {5}}, {12410}, {0}});
  TLcfEventItem& talker = AddEvent(5, 5);
  Page(talker, 1).commands = test::Comments(1);
  system_.SetSwitch(1, true);
  Enter();
  Frame();  // the parallel list starts and waits
  TLcfgEventItem& e1 = Event(1);
  ASSERT_EQ(e1.PageId(), 2);
  ASSERT_TRUE(e1.scripter.IsRunning());
  e1.scripter.TopFrame()->BranchByte(1) = 255;
  e1.routePosition = 2;
  e1.spriteIndex = 6;  // as a move route's graphic change leaves it
  Event(2).Start(true);
  TLcfgMap& state = state_.map;
  const std::vector<uint8_t> bytes = Saved(state);
  const std::vector<uint8_t> events = SavedEvents();

  Enter();  // a fresh start of the map: everything as the file has it
  ASSERT_FALSE(Event(1).scripter.IsRunning());
  Load(state, bytes);
  TLcfgEventItem& l1 = Event(1);
  EXPECT_EQ(l1.PageId(), 2);
  EXPECT_EQ(l1.spriteIndex, 6);
  EXPECT_EQ(l1.routePosition, 2);
  ASSERT_TRUE(l1.scripter.IsRunning());
  EXPECT_EQ(l1.scripter.TopFrame()->index, 2);
  EXPECT_EQ(l1.scripter.TopFrame()->eventId, 1);
  EXPECT_EQ(l1.scripter.TopFrame()->branch, (std::vector<uint8_t>{0, 255}));
  EXPECT_GT(l1.scripter.waitCount, 0);
  EXPECT_TRUE(Event(2).started && Event(2).halted && Event(2).startedByKey);
  EXPECT_EQ(SavedEvents(), events);

  // The loaded parallel list goes on from its wait instead of starting over.
  for (int i = 0; i < 40 && l1.scripter.TopFrame()->index != 0; ++i) Frame();
  EXPECT_EQ(l1.scripter.TopFrame()->index, 0);

  // A save of an older map file leaves the events as the file makes them.
  Enter();
  state.readSavedEvents = false;
  Load(state, bytes);
  state.readSavedEvents = true;
  EXPECT_FALSE(Event(2).started);
  EXPECT_EQ(Event(1).spriteIndex, 2);
}

}  // namespace
}  // namespace qav
