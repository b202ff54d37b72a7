// The interpreters' frame stack, one-command step, waits and per-frame runs.
#include "player/events/LGD_Scripter.h"

#include <algorithm>

#include "player/audio/Sonvale.h"
#include "player/data/DataBaseObj.h"
#include "player/events/GameSources.h"
#include "player/events/ScriptCommands.h"
#include "player/input/MultiInput.h"
#include "platform/Errors.h"
#include "player/engine/LGD_System.h"
#include "player/engine/LS_Base.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/events/EventWorld.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LGD_Character.h"

namespace qav {

namespace {
constexpr const char* kUnit = "LGD_Scripter";
constexpr const char* kTooManyCalls = "呼叫的事件已經超出上限。";
constexpr const char* kNoSuchEvent = "指定的事件為無效。";

TScripterHost gDefaultHost;
TScripterHost* gHost = nullptr;
}  // namespace

TScripterHost& ScripterHost() { return gHost ? *gHost : gDefaultHost; }
void SetScripterHost(TScripterHost* host) { gHost = host; }

bool TScripterHost::OnField() {
  const TLcfgSystem* system = System();
  return !system || system->SceneIndex == static_cast<int>(TSceneIndex::Field);
}

const TLcfEventScriptList* TScripterHost::CommonEventList(int32_t id) {
  const TLcfCommonEventItem* item = DataBase().commonEvents.Find(id);
  return item ? &item->commands : nullptr;
}

int32_t TScripterHost::Variable(int32_t id) {
  const TLcfgSystem* system = System();
  return system ? system->GetVariable(id) : 0;
}

void TScripterHost::SetVariable(int32_t id, int32_t value) {
  if (TLcfgSystem* system = System()) system->SetVariable(id, value);
}

int32_t TScripterHost::KeyCode(const TLcfgBaseScripter& scripter, bool pressed) {
  const TMultiInput* input = Runtime().Input;
  if (!input) return 0;
  const TInputSet keys = pressed ? input->Pressed : input->Held;
  auto on = [&](TInputButton b) { return (keys & InputBit(b)) != 0; };
  int32_t code = 0;
  if (scripter.keyDirections) {
    if (pressed) {
      for (auto [b, n] : {std::pair{TInputButton::Down, 1}, {TInputButton::Left, 2}, {TInputButton::Right, 3},
                          {TInputButton::Up, 4}})
        if (on(b)) code = n;
    } else if (input->Direction != 0) {
      code = input->Direction / 2;
    }
  }
  if (scripter.keyDecision && on(TInputButton::Decision)) code = 5;
  if (scripter.keyCancel && on(TInputButton::Cancel)) code = 6;
  if (scripter.keyDigits)
    for (int d = 0; d <= 9; ++d)
      if (on(DigitButton(d))) code = 10 + d;
  if (scripter.keyArithmetic)
    for (int b = static_cast<int>(TInputButton::Plus); b <= static_cast<int>(TInputButton::Point); ++b)
      if (on(static_cast<TInputButton>(b))) code = b;
  if (scripter.keyShift && on(TInputButton::Shift)) code = 7;
  if (scripter.keyDown && on(TInputButton::Down)) code = 1;
  if (scripter.keyLeft && on(TInputButton::Left)) code = 2;
  if (scripter.keyRight && on(TInputButton::Right)) code = 3;
  if (scripter.keyUp && on(TInputButton::Up)) code = 4;
  return code;
}

// ---- the message window, switches and variables, scene requests ----

TLcfMessageWindow* TScripterHost::MessageWindow() { return Ui().Message.get(); }
TLcfMessagePool* TScripterHost::MessagePool() { return &Ui().Pool; }
TLcfgSystem* TScripterHost::System() { return world_ ? &world_->system : nullptr; }

bool TScripterHost::MessageShowing() {
  const TLcfMessageWindow* w = MessageWindow();
  return w && w->IsOpen();
}

bool TScripterHost::MessageMayReopen() {
  const TLcfMessageWindow* w = MessageWindow();
  return w && w->IsOpen() && w->ClosePhase > 0 && w->ShownBefore;
}

bool TScripterHost::MessageBlocking() {
  const TLcfMessageWindow* w = MessageWindow();
  return w && w->IsOpen() && w->ClosePhase == 0;
}

bool TScripterHost::RunMessagePool(TLcfgBaseScripter& scripter) {
  TLcfMessagePool* pool = MessagePool();
  TLcfMessageWindow* w = MessageWindow();
  if (!pool || !w || pool->Empty()) return false;
  // The window takes pooled lines when it is closed or has just begun to close.
  if (w->IsOpen() && w->ClosePhase != 1) return true;
  const TLcfgSystem* system = System();
  const bool battle = system && system->SceneIndex == static_cast<int>(TSceneIndex::Battle);
  MovePooledLines(*pool, *w, battle);
  if (w->LineCount() > 0) scripter.messageWait = true;
  return true;
}

void TScripterHost::CloseMessage() {
  if (TLcfMessageWindow* w = MessageWindow()) w->Close();
}

void TScripterHost::ClearMessageFace() {
  TLcfgSystem* system = System();
  if (!system) return;
  system->faceName.clear();
  system->LoadFace();
}

std::unique_ptr<TOperandSource> TScripterHost::Operands(const TLcfgScriptData& frame) {
  return std::make_unique<TGameOperandSource>(world_, frame.eventId);
}

std::unique_ptr<TConditionSource> TScripterHost::Conditions(const TLcfgScriptData& frame) {
  return std::make_unique<TGameConditionSource>(world_, frame.eventId, frame.byDecision);
}

void TScripterHost::EraseEvent(int32_t eventId) {
  if (eventId <= 0) return;
  if (TLcfgCharacter* event = FindTargetCharacter(world_, eventId, eventId)) event->active = false;
}

void TScripterHost::GameOver() {
  TLcfgSystem* system = System();
  if (!system) return;
  system->StartMusic(system->GetMusic(TSystemMusic::GameOver), false);
  const bool battle = system->SceneIndex == static_cast<int>(TSceneIndex::Battle);
  TLcfScene* scene = Runtime().Scenes[static_cast<size_t>(battle ? TSceneIndex::Battle : TSceneIndex::Field)];
  if (scene) scene->FadeOut(3);
  system->SceneIndex = static_cast<uint8_t>(TSceneIndex::GameOver);
}

void TScripterHost::ReturnToTitle() {
  SonvaleStopMusic();
  SonvaleStopSounds();
  if (TNimbraDraw* draw = Runtime().Draw) draw->RequestReset();
}

void TScripterHost::OpenSaveScene() {
  Runtime().SaveSceneLoads = false;
  if (TLcfgSystem* system = System()) system->SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
}

void TScripterHost::OpenMainMenu() {
  if (TLcfgSystem* system = System()) system->SceneIndex = static_cast<uint8_t>(TSceneIndex::Menu);
}

bool TScripterHost::DecisionPressed() {
  const TMultiInput* input = Runtime().Input;
  return input && input->IsPressed(TInputButton::Decision);
}

const TFieldTable& TLcfgBaseScripter::Fields() {
  using B = TLcfgBaseScripter;
  static const TFieldTable table{
      CatalogField<&B::frames>(1, "frames"),
      BoolField<&B::messageWait>(4, "messageWait", false),
      BoolField<&B::endOnEscape>(11, "endOnEscape", false),
      BoolField<&B::routeWait>(13, "routeWait", false),
      BoolField<&B::keyInput>(21, "keyInput", false),
      // 22: the key-input variable, one byte (DescribeField).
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
  };
  return table;
}

void TLcfgBaseScripter::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  if (code != 22) {
    TTableRecord::DescribeField(code, d, reading);
    return;
  }
  // The key-input variable: the file's form is one byte, which holds variables up to 255.
  // A larger id is written as four little-endian bytes so that it survives a save; both
  // forms are read. Variable 0 (no key input) is left out like a false flag.
  if (!reading) {
    const uint32_t id = static_cast<uint32_t>(keyVariable);
    if (id == 0) return;
    keyVariableBlock_.assign({static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                              static_cast<uint8_t>(id >> 24)});
    if (id <= 0xFF) keyVariableBlock_.resize(1);
  }
  d.SetGeneral(TFieldKind::Blob, &keyVariableBlock_, 0);
  d.name = "keyVariable";
}

void TLcfgBaseScripter::Clear() {
  // Frames cleared while a command runs stay alive until it has returned.
  while (frames.Count() != 0) PopFrame();
  TTableRecord::Clear();
  keyVariableBlock_.clear();
  timeCounter = 0;
  battleOutcome = {};
}

void TLcfgBaseScripter::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  uint32_t id = 0;
  for (size_t i = 0; i < std::min<size_t>(keyVariableBlock_.size(), 4); ++i) id |= uint32_t{keyVariableBlock_[i]} << (8 * i);
  keyVariable = static_cast<int32_t>(id);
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
}

void TLcfgBaseScripter::Reset() { Clear(); }

void TLcfgBaseScripter::StartList(int32_t eventId, const TLcfEventScriptList& list) {
  Reset();
  PushCall(list, eventId);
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

int32_t TLcfgBaseScripter::KeyCode(bool pressed) const { return ScripterHost().KeyCode(*this, pressed); }

void TLcfgBaseScripter::EndList() {
  const TLcfgScriptData* top = TopFrame();
  if (!top) return;
  TScripterHost& host = ScripterHost();
  // The frame that started a map event lets the event go again, also when it is not the
  // bottom one (an autorun common event and a map event started in the same pass).
  if (top->eventId != 0 && (frames.Count() == 1 || top->started)) {
    host.MapEventListEnded(top->eventId);
    host.ClearMessageFace();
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

bool TLcfgBaseScripter::ExecuteOne() {
  TScripterHost& host = ScripterHost();
  if (endOnEscape) {
    endOnEscape = false;
    if (battleOutcome.Get() == 1) {
      EndList();
      return false;
    }
  }
  if (routeWait) {
    if (host.ForcedRoutesRunning()) return false;
    routeWait = false;
  }
  if (keyInput) {
    if (host.MessageShowing()) return false;
    const int32_t code = KeyCode(true);
    host.SetVariable(keyVariable, code);
    host.RefreshEvents();
    if (code == 0) return false;
    keyInput = false;
    if (keyMeasure) host.SetVariable(timeVariable, timeCounter / 6);
  }
  if (decisionWait) {
    if (host.MessageShowing()) return false;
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
  if (command && command->gate != TMessageGate::None && host.MessageShowing()) {
    if (command->gate == TMessageGate::Window || !host.MessageMayReopen()) return false;
  }
  ++frame->index;
  if (command && command->handler) {
    // The handler may push or pop frames: the line it gets is a copy, and frames popped
    // meanwhile stay alive until it has returned.
    const TLcfEventScriptLine current = *line;
    ++executing_;
    try {
      command->handler(*this, *frame, current);
    } catch (...) {
      if (--executing_ == 0) retired_.clear();
      throw;
    }
    if (--executing_ == 0) retired_.clear();
  }
  return true;
}

void TLcfgScripter::RunFrame() {
  TScripterHost& host = ScripterHost();
  for (int ran = 0; ran < kMaxCommandsPerFrame; ++ran) {
    if (waitCount > 0) {
      --waitCount;
      return;
    }
    if (Runtime().TestPlay && host.TestPlayEndKeyHeld()) {
      if (IsRunning()) {
        host.CloseMessage();
        host.EndPartyForcedRoute();
        EndList();
      }
      return;
    }
    if (host.RunMessagePool(*this)) return;
    if (!IsRunning()) host.StartDueEvents(*this);
    if (!IsRunning()) return;
    if (host.MessageBlocking() || host.PartyBusy()) return;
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
  TScripterHost& host = ScripterHost();
  for (int ran = 0; ran < kMaxCommandsPerFrame; ++ran) {
    if (!IsRunning() || stopped) return;
    if (waitCount > 0) {
      --waitCount;
      return;
    }
    if (messageWait && host.MessageShowing()) return;
    messageWait = false;
    if (keyMeasure) ++timeCounter;
    if (!ExecuteOne()) return;
    const TLcfgScriptData* top = TopFrame();
    if (!top) return;
    if (top->eventId != 0 && !host.MapEventActive(top->eventId)) return;
    if (!host.OnField()) return;
    if (frames.Count() == 1 && top->index == 0) return;
  }
}

}  // namespace qav
