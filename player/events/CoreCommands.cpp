// The interpreter's own commands: end line, wait, end list, calls, comments.
#include "player/events/CoreCommands.h"

#include <algorithm>

#include "player/events/CommandContext.h"
#include "player/events/LGD_Scripter.h"
#include "platform/Errors.h"

namespace qav {

namespace {
constexpr int32_t kOwnEvent = 10005;
constexpr const char* kNoSuchEvent = "指定的事件為無效。";
constexpr const char* kNoSuchCommonEvent = "指定的公用事件為無效。";

// The list is looked up before the push, so an unknown id throws with the call stack unchanged.
// The new frame has event id 0, because no map event stands behind it.
void CallCommon(TCommandContext& c, int32_t id) {
  const TLcfEventScriptList* list = c.host.CommonEventList(id);
  if (!list) throw Error(kNoSuchCommonEvent);
  c.scripter.PushCall(*list, 0).commonEventId = id;
}
}  // namespace

void CmdEndOfList(TCommandContext& c) { c.scripter.EndList(); }

void CmdWait(TCommandContext& c) {
  // A nonzero second parameter waits for a key instead of a time, and parameter 0 is then ignored.
  if (c.line.ParamCount() >= 2 && c.line.Param(1) != 0) {
    c.host.UpdateInput();
    c.scripter.decisionWait = true;
    return;
  }
  // Tenths of a second at 60 frames per second; large values are capped, never wrapped.
  const int64_t frames = static_cast<int64_t>(c.line.Param(0)) * 6;
  // The lower bound makes a wait of 0 or less last one frame; 10 tenths give 60. The product is
  // formed in 64 bits so that the cap sees the true value.
  c.scripter.waitCount = static_cast<int32_t>(std::clamp<int64_t>(frames, 1, INT32_MAX));
}

void CmdEndList(TCommandContext& c) { c.scripter.EndList(); }

void CmdCallEvent(TCommandContext& c) {
  TScripterHost& host = c.host;
  int32_t eventId = c.line.Param(1);
  int32_t page = c.line.Param(2);
  // Mode 0 calls a common event by p1. Mode 2 reads both the event id and the page from variables;
  // other modes take p1 and p2 as they stand.
  switch (c.line.Param(0)) {
    case 0:
      CallCommon(c, c.line.Param(1));
      return;
    case 2:
      eventId = host.Variable(c.line.Param(1));
      page = host.Variable(c.line.Param(2));
      break;
    default:
      break;
  }
  // Checked before the push, so a chain of events calling each other ends in this error once
  // kMaxFrames frames exist.
  if (c.scripter.FrameCount() >= kMaxFrames) throw Error("呼叫的事件已經超出上限。");
  // Resolved after the variables are read, so a variable holding 10005 also means the calling
  // frame's own event.
  if (eventId == kOwnEvent) eventId = c.frame.eventId;
  const TLcfEventScriptList* list = host.Field().MapEventPage(eventId, page);
  if (!list) throw Error(kNoSuchEvent);
  c.scripter.PushCall(*list, eventId).pageId = page;
}

void CmdCallCommonEvent(TCommandContext& c) {
  CallCommon(c, c.line.Param(0));
}

void CmdNothing(TCommandContext&) {}

}  // namespace qav
