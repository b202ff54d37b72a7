// A headless display, input and system state wired into Runtime() for scene and loop tests.
// The system state is the world's own, or one given (a game state's).
#pragma once
#include <memory>

#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "platform/headless/HeadlessPlatform.h"

namespace qav::test {

struct MainWorld {
  explicit MainWorld(std::vector<platform::ScriptedEvent> script = {}, TLcfgSystem* sceneState = nullptr)
      : platform(platform::CreateHeadlessPlatform(std::move(script))),
        draw(*platform.clock, *platform.display, *platform.events),
        input(nullptr),
        system(sceneState ? *sceneState : ownSystem) {
    draw.SetFrameRate(60);
    draw.SetMaxLag(20);
    draw.SetScreenZoom(true);
    draw.SetScreenMode(TScreenMode::Window);
    draw.OnEvent = [this](const platform::Event& e) { input.HandleEvent(e); };
    draw.OnFrameEnd = [this] { ++frames; };
    draw.OnPresent = [this](const TNimbraBoard&) { ++presents; };
    draw.Initialize();
    Runtime() = TRuntimeData{};
    Runtime().Draw = &draw;
    Runtime().Input = &input;
    Runtime().SceneState = &system;
  }
  ~MainWorld() { Runtime() = TRuntimeData{}; }

  platform::Platform platform;
  TNimbraDraw draw;
  TMultiInput input;
  TLcfgSystem ownSystem;
  TLcfgSystem& system;
  int frames = 0;    // WaitFrame calls completed
  int presents = 0;  // Present calls
};

}  // namespace qav::test
