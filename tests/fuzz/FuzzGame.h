// A small game for the fuzz targets that play: a scratch game folder with map 1 (20 x 15,
// three events), a database of three actors, items, a skill and two common events, a
// headless display and input in Runtime(), and the game state installed.
#pragma once
#include <filesystem>
#include <string>

#include "platform/common/Files.h"
#include "platform/headless/HeadlessPlatform.h"
#include "player/core/Paths.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/RuntimeData.h"
#include "player/input/MultiInput.h"
#include "player/state/SaveData.h"
#include "tests/fuzz/FuzzScratch.h"

namespace qav::fuzz {

struct Game {
  explicit Game(const std::string& name)
      : platform(platform::CreateHeadlessPlatform({})),
        draw(*platform.clock, *platform.display, *platform.events),
        input(nullptr) {
    folder = ScratchPath(name);
    std::filesystem::create_directories(folder);
    SetGameFolder(folder.string() + "/");
    ForgetFolderListings();

    TLcfDataBase& db = DataBase();
    db.Reset();
    const char* names[] = {"Ann", "Bo", "Cy"};
    for (int32_t id = 1; id <= 3; ++id) {
      TLcfPlayerItem& actor = db.actors.GetOrCreate(id);
      actor.name = names[id - 1];
      actor.initialLevel = id;
      db.items.GetOrCreate(id).name = "Item";
      db.switches.GetOrCreate(id);
      db.variables.GetOrCreate(id);
    }
    db.skills.GetOrCreate(1).name = "Skill";
    db.chipsets.GetOrCreate(1);
    db.system.partySize = 2;
    db.system.party = {1, 0, 2, 0};
    TLcfCommonEventItem& common = db.commonEvents.GetOrCreate(1);
    common.commands.lines = {{10210, 0, "", {0, 1, 1, 0}}, {}};
    db.commonEvents.GetOrCreate(2).commands.lines = {{}};

    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    for (int32_t id = 1; id <= 3; ++id) {
      TLcfEventItem& event = map.events.GetOrCreate(id);
      event.x = 2 + 3 * id;
      event.y = 4;
      event.pages.GetOrCreate(1).commands.lines = {{10210, 0, "", {0, 2, 2, 0}}, {}};
    }
    platform::WriteFileAtomic((folder / "Map0001.lmu").string(), map.SaveToBytes());

    draw.SetFrameRate(60);
    draw.SetScreenMode(TScreenMode::Window);
    draw.Initialize();
    Runtime() = TRuntimeData{};
    Runtime().Draw = &draw;
    Runtime().Input = &input;
    SetGameState(&state);
  }
  ~Game() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A new game on map 1 with the party at (5, 5).
  void Start() {
    state.Reset();
    state.party.SetPosition(1, 5, 5);
    state.map.EnterMap(GameFolder());
  }

  platform::Platform platform;
  TNimbraDraw draw;
  TMultiInput input;
  TLcfgSaveData state;
  std::filesystem::path folder;
};

}  // namespace qav::fuzz
