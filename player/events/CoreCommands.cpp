// The interpreter's own commands: end line, wait, end list, calls, comments.
#include "player/events/CoreCommands.h"

#include <algorithm>

#include "player/events/LGD_Scripter.h"
#include "platform/Errors.h"

namespace qav {

namespace {
constexpr int32_t kOwnEvent = 10005;
constexpr const char* kNoSuchEvent = "指定的事件為無效。";
constexpr const char* kNoSuchCommonEvent = "指定的公用事件為無效。";

void CallCommon(TLcfgBaseScripter& s, int32_t id) {
  const TLcfEventScriptList* list = s.Host().CommonEventList(id);
  if (!list) throw Error(kNoSuchCommonEvent);
  s.PushCall(*list, 0).commonEventId = id;
}
}  // namespace

void CmdEndOfList(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) { s.EndList(); }

void CmdWait(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  if (line.ParamCount() >= 2 && line.Param(1) != 0) {
    s.Host().UpdateInput();
    s.decisionWait = true;
    return;
  }
  // Tenths of a second at 60 frames per second; large values are capped, never wrapped.
  const int64_t frames = static_cast<int64_t>(line.Param(0)) * 6;
  s.waitCount = static_cast<int32_t>(std::clamp<int64_t>(frames, 1, INT32_MAX));
}

void CmdEndList(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine&) { s.EndList(); }

void CmdCallEvent(TLcfgBaseScripter& s, TLcfgScriptData& frame, const TLcfEventScriptLine& line) {
  TScripterHost& host = s.Host();
  int32_t eventId = line.Param(1);
  int32_t page = line.Param(2);
  switch (line.Param(0)) {
    case 0:
      CallCommon(s, line.Param(1));
      return;
    case 2:
      eventId = host.Variable(line.Param(1));
      page = host.Variable(line.Param(2));
      break;
    default:
      break;
  }
  if (s.FrameCount() >= kMaxFrames) throw Error("呼叫的事件已經超出上限。");
  if (eventId == kOwnEvent) eventId = frame.eventId;
  const TLcfEventScriptList* list = host.MapEventPage(eventId, page);
  if (!list) throw Error(kNoSuchEvent);
  s.PushCall(*list, eventId).pageId = page;
}

void CmdCallCommonEvent(TLcfgBaseScripter& s, TLcfgScriptData&, const TLcfEventScriptLine& line) {
  CallCommon(s, line.Param(0));
}

void CmdNothing(TLcfgBaseScripter&, TLcfgScriptData&, const TLcfEventScriptLine&) {}

}  // namespace qav
