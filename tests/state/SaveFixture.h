// A game folder, a small database and the run-time state objects for the save tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/engine/LGD_System.h"
#include "player/core/Paths.h"
#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"
#include "tests/data/TempFolder.h"

namespace qav::test {

// Three actors ("Ann", "Bo", "Cy" with faces "Heroes" 1..3); the party starts with
// actors 1 and 2; the game folder is a fresh temporary folder.
class SaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetGameFolder(folder.Path());
    TLcfDataBase& db = DataBase();
    db.Reset();
    const char* names[] = {"Ann", "Bo", "Cy"};
    for (int i = 1; i <= 3; ++i) {
      auto& a = db.actors.GetOrCreate(i);
      a.name = names[i - 1];
      a.faceName = "Heroes";
      a.faceIndex = i;
      a.initialLevel = i + 2;
    }
    db.system.partySize = 2;
    db.system.party = {1, 0, 2, 0};
    Runtime() = TRuntimeData{};
    SetGameState(&state);
    // No map file: the party's place is kept without entering a map.
    state.map.Attach(nullptr, &state.panorama);
    SetSaveWriter({});
    ResetGame();
  }
  void TearDown() override {
    SetSaveWriter({});
    SetGameState(nullptr);
    Runtime() = TRuntimeData{};
    DataBase().Reset();
  }


  // Changes a little of everything that is saved.
  void Play() {
    system.SetSwitch(3, true);
    system.SetVariable(5, -1234);
    system.lastSaveSlot = 4;
    party.GainGold(777);
    party.AddMember(3);
    actors.Actor(2).SetName("Bob");
    actors.Actor(1).level = 9;
    state.teleport.SetDestination(7, 3, 4, true, 12);
    state.ship.x = 11;
    // Without a map file attached the party's place is kept without entering a map.
    if (!state.map.MapFile()) {
      state.party.mapId = 2;
      state.party.x = 6;
      state.party.y = 9;
    }
  }

  TempFolder folder;
  TLcfgSaveData state;
  TLcfgSystem& system = state.system;
  TLcfgPlayer& actors = state.actors;
  TLcfgPartyInfo& party = state.partyInfo;
};

// The same, with map 1 in the game folder (20 x 15 tiles, event 1 at (3, 4), chipset 1),
// one common event in the database, and the party standing on the map at (5, 5).
class SaveOnMapTest : public SaveTest {
protected:
  void SetUp() override {
    SaveTest::SetUp();
    DataBase().chipsets.GetOrCreate(1);
    DataBase().commonEvents.GetOrCreate(1);
    WriteMap(1);
    TLcfgSaveData& world = state;
    world.map.Attach(&mapFile, &world.panorama);
    ResetGame();
    world.party.SetPosition(1, 5, 5);
    world.map.EnterMap(GameFolder());
  }
  void TearDown() override {
    SaveTest::TearDown();
  }

  // Map 1: 20 x 15 tiles, event 1 at (3, 4); saved by the editor `count` times.
  void WriteMap(int32_t count) {
    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(20, 15);
    auto& event = map.events.GetOrCreate(1);
    event.x = 3;
    event.y = 4;
    event.pages.GetOrCreate(1);
    map.saveCount = count;
    folder.Write("Map0001.lmu", map.SaveToBytes());
  }

  static TLcfEventScriptList Waiting() {
    TLcfEventScriptList list;
    list.lines = {{11410, 0, "", {10}}, {}};
    return list;
  }

  TLcfMap& mapFile = state.mapFile;
};


}  // namespace qav::test
