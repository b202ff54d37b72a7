// The interpreters' frame stack, one-command step, waits and per-frame runs.
#include "player/events/LGD_Scripter.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "player/audio/Sonvale.h"
#include "player/core/PlayLog.h"
#include "player/data/DataBaseObj.h"
#include "player/events/CommandContext.h"
#include "player/events/ScriptCommands.h"
#include "player/input/MultiInput.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/LS_Base.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/events/EventWorld.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/ui/MessageWindow.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LGD_Character.h"

namespace qav {

namespace {
constexpr const char* kUnit = "LGD_Scripter";
constexpr const char* kTooManyCalls = "呼叫的事件已經超出上限。";
constexpr const char* kNoSuchEvent = "指定的事件為無效。";

// The key-input variable's stored form: one byte, which holds variables up to 255. A
// larger id is written as four little-endian bytes so that it survives a save; both
// forms are read. Variable 0 (no key input) is left out like a false flag.
std::vector<uint8_t> KeyVariableBlock(const TLcfgBaseScripter& s) {
  const uint32_t id = static_cast<uint32_t>(s.keyVariable);
  if (id == 0) return {};
  if (id <= 0xFF) return {static_cast<uint8_t>(id)};
  return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
          static_cast<uint8_t>(id >> 24)};
}

void LoadKeyVariable(TLcfgBaseScripter& s, std::vector<uint8_t> block) {
  uint32_t id = 0;
  for (size_t i = 0; i < std::min<size_t>(block.size(), 4); ++i) id |= uint32_t{block[i]} << (8 * i);
  s.keyVariable = static_cast<int32_t>(id);
}

}  // namespace

const TFieldTable& TLcfgBaseScripter::Fields() {
  using B = TLcfgBaseScripter;
  static const TFieldTable table{TFieldRows{{
      CatalogField<&B::frames>(1, "frames"),
      BoolField<&B::messageWait>(4, "messageWait", false),
      BoolField<&B::endOnEscape>(11, "endOnEscape", false),
      BoolField<&B::routeWait>(13, "routeWait", false),
      BoolField<&B::keyInput>(21, "keyInput", false),
      ConvertField<&LoadKeyVariable, &KeyVariableBlock>(22, "keyVariable", kOmitEmpty),
      BoolField<&B::keyDirections>(23, "keyDirections", false),
      BoolField<&B::keyDecision>(24, "keyDecision", false),
      BoolField<&B::keyCancel>(25, "keyCancel", false),
      BoolField<&B::keyDigits>(26, "keyDigits", false),
      BoolField<&B::keyArithmetic>(27, "keyArithmetic", false),
      BoolField<&B::keyShift>(28, "keyShift", false),
      IntField<&B::waitCount>(31, "waitCount", 0),
      IntField<&B::timeVariable>(32, "timeVariable", 0),
      BoolField<&B::keyDown>(35, "keyDown", false),
      BoolField<&B::keyLeft>(36, "keyLeft", false),
      BoolField<&B::keyRight>(37, "keyRight", false),
      BoolField<&B::keyUp>(38, "keyUp", false),
      BoolField<&B::keyMeasure>(41, "keyMeasure", false),
      BoolField<&B::decisionWait>(42, "decisionWait", false),
  }}};
  return table;
}

void TLcfgBaseScripter::Clear() {
  // Frames cleared while a command runs stay alive until it has returned.
  while (frames.Count() != 0) PopFrame();
  TTableRecord::Clear();
  timeCounter = 0;
  battleOutcome = {};
  innPending = false;
  innChoice = {};
  innPrice = 0;
}

void TLcfgBaseScripter::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // The stored record numbers may be anything: the depth is the list position.
  for (size_t i = 0; i < frames.Count(); ++i) frames.ItemAt(i)->SetID(static_cast<int32_t>(i) + 1);
}

void TLcfgBaseScripter::PopFrame() {
  std::unique_ptr<TCatalogItem> frame = frames.Release(frames.Count() - 1);
  if (!frame) return;
  static_cast<TLcfgScriptData&>(*frame).Retire();
  if (executing_ > 0) retired_.push_back(std::move(frame));
}

void TLcfgBaseScripter::ClearState() {
  messageWait = endOnEscape = routeWait = keyInput = false;
  keyVariable = 0;
  keyDirections = keyDecision = keyCancel = keyDigits = keyArithmetic = keyShift = false;
  waitCount = timeVariable = 0;
  keyDown = keyLeft = keyRight = keyUp = keyMeasure = decisionWait = false;
  timeCounter = 0;
  battleOutcome = {};
  innPending = false;
  innChoice = {};
  innPrice = 0;
}

void TLcfgBaseScripter::Reset() { Clear(); }

TLcfgScriptData& TLcfgBaseScripter::StartList(int32_t eventId, const TLcfEventScriptList& list) {
  Reset();
  return PushCall(list, eventId);
}

TLcfgScriptData& TLcfgBaseScripter::PushCall(const TLcfEventScriptList& list, int32_t eventId, bool byDecision) {
  if (frames.Count() >= kMaxFrames) throw Error(kTooManyCalls);
  TLcfgScriptData& frame = frames.Append();
  frame.list = list;
  frame.eventId = eventId;
  frame.byDecision = byDecision;
  return frame;
}

TLcfgScriptData& TLcfgBaseScripter::Frame(size_t depth) const {
  if (depth < 1 || depth > frames.Count()) throw Error(kNoSuchEvent);
  return *frames.ItemAt(depth - 1);
}

TBranchHandle TLcfgBaseScripter::BranchHandle(int32_t indent) const {
  TLcfgScriptData* top = TopFrame();
  return top ? TBranchHandle{*top, indent} : TBranchHandle{};
}

void TLcfgBaseScripter::DetachFrames() {
  for (size_t i = 0; i < frames.Count(); ++i) frames.ItemAt(i)->eventId = 0;
}

int32_t TLcfgBaseScripter::KeyCode(bool pressed) const { return Host().KeyCode(*this, pressed); }

void TLcfgBaseScripter::EndList() {
  const TLcfgScriptData* top = TopFrame();
  if (!top) return;
  TScripterHost& host = Host();
  // The frame that started a map event lets the event go again, also when it is not the
  // bottom one (an autorun common event and a map event started in the same pass).
  if (top->eventId != 0 && (frames.Count() == 1 || top->started)) {
    host.Field().MapEventListEnded(top->eventId);
    host.Messages().ClearFace();
  }
  PopFrame();
  ClearState();
}

void TLcfgBaseScripter::SkipBranch(int32_t indent) {
  TLcfgScriptData* frame = TopFrame();
  if (!frame) return;
  const int32_t count = static_cast<int32_t>(frame->list.Count());
  while (frame->index < count && frame->list.lines[static_cast<size_t>(frame->index)].indent != indent)
    ++frame->index;
}

void TLcfgBaseScripter::SkipUnhandled(int32_t indent) {
  TLcfgScriptData* frame = TopFrame();
  if (!frame) return;
  constexpr int32_t kFirstFollowingCode = 20000;
  const auto& lines = frame->list.lines;
  while (frame->index >= 0 && static_cast<size_t>(frame->index) < lines.size()) {
    const TLcfEventScriptLine& next = lines[static_cast<size_t>(frame->index)];
    if (next.indent < indent || (next.indent == indent && next.code < kFirstFollowingCode)) return;
    ++frame->index;
  }
}

namespace {

// One "unhandled" line in the play log per line of a list.
void LogUnhandledCommand(TScripterHost& host, const TLcfgScriptData& frame, const TLcfEventScriptLine& line, int32_t lineNumber) {
  if (!PlayLogOpen()) return;
  static std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> logged;
  const int32_t map = frame.eventId != 0 ? host.Field().MapId() : 0;
  if (!logged.emplace(map, frame.eventId, frame.pageId, frame.commonEventId, lineNumber).second) return;
  const TScriptCommand* command = FindScriptCommand(line.code);
  LogEvent("unhandled", {{"code", line.code},
                         {"name", command ? command->name : "unknown command"},
                         {"map", map},
                         {"event", frame.eventId},
                         {"page", frame.pageId},
                         {"common", frame.commonEventId},
                         {"line", lineNumber}});
}

}  // namespace

bool TLcfgBaseScripter::ExecuteOne() {
  ++executedCount;
  TScripterHost& host = Host();
  if (endOnEscape) {
    endOnEscape = false;
    if (battleOutcome.Get() == 1) {
      EndList();
      return false;
    }
  }
  if (innPending) {
    TLcfMessageWindow* w = host.Messages().Window();
    if (w && w->PriceCheck && host.Messages().Showing()) return false;
    innPending = false;
    if (w) w->PriceCheck = false;
    if (innChoice.Get() == 0) {
      if (TEventWorld* world = host.World()) world->partyInfo.LoseGold(innPrice);
      host.Field().InnSequence();
    }
    innChoice = {};
    innPrice = 0;
  }
  if (routeWait) {
    if (host.Field().ForcedRoutesRunning()) return false;
    routeWait = false;
  }
  if (keyInput) {
    if (host.Messages().Showing()) return false;
    const int32_t code = KeyCode(true);
    host.SetVariable(keyVariable, code);
    host.Field().RefreshEvents();
    if (code == 0) return false;
    keyInput = false;
    if (keyMeasure) host.SetVariable(timeVariable, timeCounter / 6);
  }
  if (decisionWait) {
    if (host.Messages().Showing()) return false;
    if (!host.DecisionPressed() && KeyCode(true) == 0) return false;
    decisionWait = false;
  }
  TLcfgScriptData* frame = TopFrame();
  if (!frame) Fail(kUnit, "no frame to execute");
  const TLcfEventScriptLine* line = frame->CurrentLine();
  if (!line) {
    // A list without its end line (or a skip that ran to its end) ends here.
    EndList();
    return true;
  }
  const TScriptCommand* command = FindScriptCommand(line->code);
  if (command && command->gate != TMessageGate::None && host.Messages().Showing()) {
    if (command->gate == TMessageGate::Window || !host.Messages().MayReopen()) return false;
  }
  ++frame->index;
  if (!command || !command->handler) {
    LogUnhandledCommand(host, *frame, *line, frame->index);
    SkipUnhandled(line->indent);
    return true;
  }
  {
    // The handler may push or pop frames: the line it gets is a copy, and frames popped
    // meanwhile stay alive until it has returned.
    const TLcfEventScriptLine current = *line;
    ++executing_;
    try {
      TCommandContext context{*this, *frame, current, host, host.World()};
      command->handler(context);
    } catch (...) {
      if (--executing_ == 0) retired_.clear();
      throw;
    }
    if (--executing_ == 0) retired_.clear();
  }
  return true;
}

// The main interpreter does not look at the battle's "enemies may act" flag: that flag
// belongs to the running battle (cleared when an event makes the party flee, set again by
// the next battle's set-up), and tying the field's interpreter to it would leave every
// started event of the field stopped after a battle ended by a flee command.
void TLcfgScripter::RunFrame() {
  TScripterHost& host = Host();
  for (int ran = 0; ran < kMaxCommandsPerFrame; ++ran) {
    if (waitCount > 0) {
      --waitCount;
      return;
    }
    if (Runtime().TestPlay && host.TestPlayEndKeyHeld()) {
      if (IsRunning()) {
        host.Messages().Close();
        host.Field().EndPartyForcedRoute();
        EndList();
      }
      return;
    }
    if (host.Messages().RunPool(*this)) return;
    if (!IsRunning() && host.Field().StartDueEvents(*this)) host.Messages().ClearFace();
    if (!IsRunning()) return;
    if (host.Messages().Blocking() || host.Field().PartyBusy()) return;
    if (keyMeasure) ++timeCounter;
    if (!ExecuteOne() || !host.OnField()) return;
  }
}

void TLcfgScripter::LoadFromStream(TReadStream& s) {
  TLcfgBaseScripter::LoadFromStream(s);
  if (frames.Count() == 2 && frames.ItemAt(0)->eventId == 0 && frames.ItemAt(0)->index == 0)
    frames.ItemAt(1)->started = frames.ItemAt(1)->eventId != 0;
}

void TLcfgRegularScripter::EndList() {
  if (frames.Count() == 1) {
    frames.ItemAt(0)->index = 0;
    return;
  }
  TLcfgBaseScripter::EndList();
}

void TLcfgRegularScripter::RunParallel() {
  TScripterHost& host = Host();
  for (int ran = 0; ran < kMaxCommandsPerFrame; ++ran) {
    if (!IsRunning() || stopped) return;
    if (waitCount > 0) {
      --waitCount;
      return;
    }
    if (messageWait && host.Messages().Showing()) return;
    messageWait = false;
    if (keyMeasure) ++timeCounter;
    if (!ExecuteOne()) return;
    const TLcfgScriptData* top = TopFrame();
    if (!top) return;
    if (top->eventId != 0 && !host.Field().MapEventActive(top->eventId)) return;
    if (!host.OnField()) return;
    if (frames.Count() == 1 && top->index == 0) return;
  }
}

}  // namespace qav
