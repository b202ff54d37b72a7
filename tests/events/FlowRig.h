// Test rig for the message and flow commands: a host whose message answers are the
// base class's, over a real message window, a game state and the rig's input.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "player/events/LGD_Scripter.h"
#include "player/events/VariableCommands.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/state/SaveData.h"
#include "player/ui/MessageWindow.h"
#include "tests/ui/SkinFixture.h"

namespace qav::test {

// The game state the host answers over (a base, so that it exists before the host).
struct FlowState {
  TLcfgSaveData state;
};

class FlowHost : private FlowState, public TScripterHost, public TMessageHost, public TFieldHost {
public:
  FlowHost() : TScripterHost(&state.EventWorld()), TMessageHost(&state.EventWorld()), TFieldHost(&state.EventWorld()) {
    SetMessages(this);
    SetField(this);
    env.Graphic = &skin.skin;
    env.Input = &input;
    TMessageHooks hooks;
    hooks.System = &system;
    hooks.Sources.Variable = [this](int32_t n) { return system.GetVariable(n); };
    hooks.InField = [] { return true; };
    window = std::make_unique<TLcfMessageWindow>(env, hooks);
    SetScripterHost(this);
    Runtime().Input = &input;  // the key-input codes read it
  }
  ~FlowHost() override {
    SetScripterHost(nullptr);
    Runtime().Input = nullptr;
  }

  using FlowState::state;

  TLcfMessageWindow* Window() override { return window.get(); }
  TLcfMessagePool* Pool() override { return &pool; }
  TLcfgSystem* System() override { return &system; }
  int32_t Variable(int32_t id) override { return system.GetVariable(id); }
  void SetVariable(int32_t id, int32_t value) override { system.SetVariable(id, value); }
  void RefreshEvents() override { ++refreshes; }
  void EraseEvent(int32_t id) override { erased.push_back(id); }
  const TLcfEventScriptList* MapEventPage(int32_t id, int32_t page) override {
    auto it = pages.find({id, page});
    return it == pages.end() ? nullptr : &it->second;
  }
  std::unique_ptr<TOperandSource> Operands(const TLcfgScriptData&) override {
    return std::make_unique<TOperandSource>();
  }

  // One frame of the field as far as messages go: the window, then the interpreter.
  void Frame(TLcfgScripter& s, TInputSet pressed = 0, TInputSet repeated = 0) {
    input.Pressed = pressed;
    input.Repeated = repeated;
    window->Update();
    s.RunFrame();
    input.Pressed = input.Repeated = 0;
  }
  // Frames until the window waits for an answer (everything typed, cursor or key wait).
  void TypeAll(TLcfgScripter& s) {
    for (int i = 0; i < 200 && (window->Typing() || window->OpenPhase != 8 || window->WaitFrames > 0); ++i) Frame(s);
    Frame(s);
  }
  // Frames until the window has closed (and the interpreter went on).
  void UntilClosed(TLcfgScripter& s) {
    for (int i = 0; i < 20 && window->IsOpen() && window->ClosePhase > 0; ++i) Frame(s);
  }

  testing::SkinFixture skin;
  TMultiInput input{nullptr};
  TWindowEnvironment env;
  TLcfgSystem& system = state.system;
  std::unique_ptr<TLcfMessageWindow> window;
  TLcfMessagePool pool;
  int refreshes = 0;
  std::vector<int32_t> erased;
  std::map<std::pair<int32_t, int32_t>, TLcfEventScriptList> pages;
};

}  // namespace qav::test
