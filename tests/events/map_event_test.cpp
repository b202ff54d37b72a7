// Map events at run time: page choice and page change, starting and touch triggers,
// random movement waits, parallel pages, the main interpreter's starts and map changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Errors.h"
#include "player/core/Random.h"
#include "tests/events/EventFixture.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

using test::EventTest;

using MapEvents = EventTest;

TEST_F(MapEvents, HighestSatisfiedPageWinsAndFollowsTheSwitches) {
  TLcfEventItem& e = AddEvent(3, 3);
  Page(e, 1).charsetIndex = 1;
  TLcfEventPageItem& p2 = Page(e, 2);
  p2.condition.flags = kConditionVariable;  // variable 1 differs from 0
  p2.condition.variableId = 1;
  p2.condition.compare = 5;
  TLcfEventPageItem& p3 = Page(e, 3);
  p3.condition.flags = kConditionSwitchA;
  p3.condition.switchA = 2;
  p3.charsetIndex = 3;
  system_.SetSwitch(2, true);
  Enter();
  EXPECT_EQ(Event(1).PageId(), 3);
  EXPECT_EQ(Event(1).spriteIndex, 3);

  system_.SetSwitch(2, false);
  state_.events.RefreshAll();
  EXPECT_EQ(Event(1).PageId(), 1);  // page 2 fails: the variable equals 0
  system_.SetVariable(1, 4);
  state_.map.RefreshPages();
  EXPECT_EQ(Event(1).PageId(), 2);

  // Without any satisfied page: no trigger, passable, not drawn, nothing starts it.
  Page(e, 1).condition.flags = kConditionSwitchA;
  system_.SetVariable(1, 0);
  Event(1).started = true;
  state_.events.RefreshAll();
  EXPECT_FALSE(Event(1).HasPage());
  EXPECT_EQ(Event(1).Trigger(), kTriggerNone);
  EXPECT_TRUE(Event(1).through);
  EXPECT_FALSE(Event(1).started);
  Event(1).Start(true);
  EXPECT_FALSE(Event(1).started);
}

TEST_F(MapEvents, PageChangeTurnsOnlyAStandingEventToANewDirection) {
  TLcfEventItem& e = AddEvent(3, 3);
  Page(e, 1).direction = kDirLeft;
  TLcfEventPageItem& same = Page(e, 2);  // same direction and pattern as page 1
  same.direction = kDirLeft;
  same.condition.flags = kConditionSwitchA;
  same.condition.switchA = 1;
  TLcfEventPageItem& other = Page(e, 3);
  other.direction = kDirUp;
  other.condition.flags = kConditionSwitchB;
  other.condition.switchB = 2;
  Enter();
  TLcfgEventItem& event = Event(1);
  EXPECT_EQ(event.facing, kDirLeft);

  // The event has turned meanwhile; a page with the same direction and pattern keeps that.
  event.moveDirection = event.facing = kDirRight;
  system_.SetSwitch(1, true);
  state_.events.RefreshAll();
  EXPECT_EQ(event.PageId(), 2);
  EXPECT_EQ(event.facing, kDirRight);

  // A walking event keeps its direction even for a page with another one.
  event.remaining = 128;
  system_.SetSwitch(2, true);
  state_.events.RefreshAll();
  EXPECT_EQ(event.PageId(), 3);
  EXPECT_EQ(event.facing, kDirRight);

  // Standing, it takes the new page's direction.
  event.remaining = 0;
  system_.SetSwitch(2, false);
  state_.events.RefreshAll();
  system_.SetSwitch(2, true);
  state_.events.RefreshAll();
  EXPECT_EQ(event.facing, kDirUp);
  EXPECT_EQ(event.moveDirection, kDirUp);
}

TEST_F(MapEvents, TouchStartsOnlyWhereTheLayerAndTriggerAllow) {
  struct Case {
    uint8_t layer;
    uint8_t trigger;
    bool partyOnCell;  // else the party stands where the event tries to step
    bool starts;
  };
  for (const Case& c : {Case{kLayerBelow, kTriggerCollision, true, true}, Case{kLayerAbove, kTriggerCollision, true, true},
                        Case{kLayerSame, kTriggerCollision, true, false}, Case{kLayerBelow, kTriggerTouch, true, false},
                        Case{kLayerSame, kTriggerCollision, false, true}, Case{kLayerBelow, kTriggerCollision, false, false},
                        Case{kLayerSame, kTriggerKey, false, false}}) {
    file_->events.Clear();
    TLcfEventItem& e = AddEvent(3, 3);
    TLcfEventPageItem& page = Page(e, 1);
    page.layer = c.layer;
    page.trigger = c.trigger;
    page.commands = test::Comments(1);
    Enter();
    TLcfgEventItem& event = Event(1);
    event.stopCounter = 5;
    if (c.partyOnCell) {
      party_.SetPosition(1, 3, 3);
      event.CheckTouchHere();
    } else {
      party_.SetPosition(1, 4, 3);
      party_.layer = kLayerSame;
      event.Move(kDirRight);  // refused when the party stands in the way
      EXPECT_EQ(event.Moving(), c.layer != kLayerSame);
    }
    EXPECT_EQ(event.started, c.starts) << "layer " << int{c.layer} << " trigger " << int{c.trigger};
    EXPECT_EQ(event.stopCounter == 0, c.starts);
  }
}

TEST_F(MapEvents, RandomWalkersWaitThirtyEightToSeventySixFramesAtFrequencyThree) {
  TLcfEventItem& e = AddEvent(1, 4);
  TLcfEventPageItem& page = Page(e, 1);
  page.moveType = kMoveRandom;
  page.moveFrequency = 3;
  page.moveSpeed = 6;  // a step takes two frames
  page.direction = kDirRight;
  // Frames the event stands still between the end of one step and the start of the next.
  auto waits = [&](size_t count) {
    std::vector<int> found;
    int still = 0;
    for (int frame = 0; frame < 2000 && found.size() < count; ++frame) {
      const bool wasMoving = Event(1).Moving();
      Frame();
      if (Event(1).Moving() && !wasMoving) {
        found.push_back(still);
        still = 0;
      } else if (!wasMoving) {
        ++still;
      }
    }
    return found;
  };
  {
    // Each threshold draw r gives (r + 3) * 64 / 5 frames; every decision keeps walking right.
    int next = 0;
    ScopedRandomScript script([&](int32_t n) { return n == 4 ? next++ % 4 : 5; });
    Enter();
    EXPECT_EQ(waits(4), (std::vector<int>{38, 51, 64, 76}));
  }
  // With the seeded generator every threshold after a step lies in 38..76.
  SeedRandom(20261217);
  Enter();
  std::vector<int32_t> thresholds;
  for (int frame = 0; frame < 4000; ++frame) {
    TLcfgEventItem& event = Event(1);
    const bool wasMoving = event.Moving();
    Frame();
    if (event.Moving() && !wasMoving) thresholds.push_back(event.waitThreshold);
    if (!event.Moving() && (event.x < 2 || event.x > 7 || event.y < 2 || event.y > 5)) event.SetPosition(1, 5, 4);
  }
  ASSERT_GE(thresholds.size(), 30u);
  EXPECT_EQ(*std::min_element(thresholds.begin(), thresholds.end()), 38);
  EXPECT_EQ(*std::max_element(thresholds.begin(), thresholds.end()), 76);
}

TEST_F(MapEvents, AParallelPageRunsOnePassPerFrame) {
  test::TestHost host;
  host.commons[5] = test::Comments(0);
  TLcfEventItem& e = AddEvent(2, 2);
  Page(e, 1).trigger = kTriggerParallel;
  Page(e, 1).commands = test::Script({{12410}, {1005, 0, "", {5}}, {12410}, {0}});
  TLcfEventItem& empty = AddEvent(4, 4);  // only its end line: starts and ends each frame
  Page(empty, 1).trigger = kTriggerParallel;
  Enter();
  for (int frame = 1; frame <= 3; ++frame) {
    Frame();
    Event(1).Update();  // a second update in the same frame runs nothing more
    Event(2).Update();
    EXPECT_EQ(host.commonCalls, frame);
    EXPECT_EQ(Event(1).scripter.TopFrame()->index, 0);
    EXPECT_EQ(Event(1).scripter.TopFrame()->eventId, 1);
    EXPECT_EQ(Event(2).scripter.FrameCount(), 1u);
  }
}

TEST_F(MapEvents, StartedEventsRunOnTheMainInterpreterAndAreLetGo) {
  // An autorun common event with only its end line is never due and blocks nothing.
  TLcfCommonEventItem& idle = DataBase().commonEvents.Append();
  idle.trigger = kCommonAutoStart;
  EXPECT_FALSE(EventStartPending());

  TLcfEventItem& autorun = AddEvent(1, 1);
  Page(autorun, 1).trigger = kTriggerAutorun;
  Page(autorun, 1).direction = kDirLeft;
  Page(autorun, 1).commands = test::Script({{11410, 0, "", {1}}, {0}});
  TLcfEventItem& talk = AddEvent(3, 2);
  Page(talk, 1).trigger = kTriggerKey;
  Page(talk, 1).direction = kDirLeft;
  Page(talk, 1).commands = test::Script({{11410, 0, "", {1}}, {0}});
  party_.SetPosition(1, 3, 5);  // below the second event
  Enter();
  TLcfgScripter& main = state_.scripter;
  Frame();
  EXPECT_TRUE(Event(1).started);  // autorun starts by itself and does not turn
  EXPECT_TRUE(Event(1).halted);
  EXPECT_EQ(Event(1).facing, kDirLeft);
  Event(2).Start(true);
  EXPECT_TRUE(Event(2).startedByKey);
  EXPECT_EQ(Event(2).facing, kDirDown);  // toward the party
  EXPECT_EQ(Event(2).moveDirection, kDirLeft);
  EXPECT_TRUE(EventStartPending());

  // One start per pass, in list order; each is let go when its list ends.
  main.RunFrame();
  ASSERT_TRUE(main.IsRunning());
  EXPECT_EQ(main.TopFrame()->eventId, 1);
  EXPECT_FALSE(Event(1).started);
  EXPECT_TRUE(state_.map.MainEventRunning());
  std::vector<int32_t> ran;
  for (int i = 0; i < 20; ++i) {
    main.RunFrame();
    if (main.IsRunning() && (ran.empty() || ran.back() != main.TopFrame()->eventId))
      ran.push_back(main.TopFrame()->eventId);
  }
  EXPECT_EQ(ran, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(main.IsRunning());
  EXPECT_FALSE(EventStartPending());
  for (int32_t id : {1, 2}) {
    EXPECT_FALSE(Event(id).halted);
    EXPECT_EQ(Event(id).facing, kDirLeft);  // back to its move direction
  }
  // The decision-key start reached the frame.
  Event(2).Start(true);
  main.RunFrame();
  EXPECT_TRUE(main.TopFrame()->byDecision);
}

TEST_F(MapEvents, AMapChangeKeepsTheOldEventsUntilPurgeAndDetachesFrames) {
  TLcfEventItem& e = AddEvent(3, 2);
  Page(e, 1).commands = test::Comments(2);
  Enter();
  TLcfgEventItem* old = &Event(1);
  TLcfgScripter& main = state_.scripter;
  main.PushCall(test::Comments(1), 1).started = true;

  Enter();  // the party entered a map (here the same file again)
  EXPECT_EQ(state_.events.RetiredCount(), 1u);
  EXPECT_NE(&Event(1), old);
  EXPECT_FALSE(old->HasPage());  // the retired event is still there, page-less and stopped
  EXPECT_TRUE(old->scripter.stopped);
  EXPECT_EQ(main.TopFrame()->eventId, 0);
  old->Update();  // harmless
  state_.events.Purge();
  EXPECT_EQ(state_.events.RetiredCount(), 0u);

  EXPECT_THROW(state_.events.ItemById(7), Error);
  EXPECT_THROW(state_.events.Item(3), Error);
  TLcfgScriptData frame;
  frame.eventId = 1;
  EXPECT_EQ(&ScripterHost().Field().TargetCharacter(10005, frame), &Event(1));
  EXPECT_EQ(&ScripterHost().Field().TargetCharacter(10001, frame), &party_);
  EXPECT_THROW(ScripterHost().Field().TargetCharacter(10003, frame), Error);  // no vehicles here
  frame.eventId = 0;
  EXPECT_THROW(ScripterHost().Field().TargetCharacter(10005, frame), Error);
}

}  // namespace
}  // namespace qav
