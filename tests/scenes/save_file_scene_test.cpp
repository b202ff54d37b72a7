// The save and load screen driven frame by frame: the preselected slot, the sliding
// column, where Decision and Cancel lead, and saving into a slot.
#include <gtest/gtest.h>

#include "player/data/DataBaseObj.h"
#include "player/engine/LGD_System.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"
#include "player/state/SaveSlots.h"
#include "tests/scenes/SaveSceneRig.h"

namespace qav::test {
namespace {

constexpr TInputSet kDown = InputBit(TInputButton::Down);
constexpr TInputSet kUp = InputBit(TInputButton::Up);
constexpr TInputSet kDecision = InputBit(TInputButton::Decision);
constexpr TInputSet kCancel = InputBit(TInputButton::Cancel);

TEST(SaveFileScene, LoadingPreselectsTheLatestSaveAndListsDamagedFilesAsEmpty) {
  SaveSceneRig rig;
  rig.WriteSave(3, 46000.25);
  rig.WriteSave(5, 46001.5);
  rig.WriteSave(9, 46001.5);  // as late as slot 5: the first one wins
  rig.WriteSave(8, 0.0);      // a header without a time is no save
  platform::WriteFileAtomic((rig.folder / "Save07.lsd").string(), std::vector<uint8_t>{11, 'L', 'c', 'f'});
  Runtime().SaveSceneLoads = true;
  rig.Frame();
  ASSERT_TRUE(rig.scene.IsOpen());
  EXPECT_FALSE(rig.scene.Saving());
  EXPECT_EQ(rig.scene.CursorSlot(), 5);
  EXPECT_EQ(rig.scene.TopSlot(), 3);
  for (int slot = 1; slot <= kSaveFileSlots; ++slot) {
    const bool present = slot == 3 || slot == 5 || slot == 9;
    EXPECT_EQ(rig.scene.SlotWindow(slot)->HoldsSave(), present) << "slot " << slot;
  }
  EXPECT_TRUE(rig.scene.SlotWindow(5)->CursorActive);
  EXPECT_FALSE(rig.scene.SlotWindow(3)->CursorVisible);

  // Decision on an empty slot only buzzes: the screen stays.
  rig.Frame(0, kUp);
  EXPECT_EQ(rig.scene.CursorSlot(), 4);
  rig.Frame(kDecision);
  EXPECT_TRUE(rig.scene.IsOpen());
  EXPECT_EQ(rig.Scene(), TSceneIndex::SaveFile);
}

TEST(SaveFileScene, LoadingWithoutSavesStartsAtSlotOneAndSavingAtTheLastSaveSlot) {
  struct Case {
    bool loads;
    int32_t lastSaveSlot;
    int cursor, top;
  } cases[] = {{true, 9, 1, 1}, {false, 1, 1, 1}, {false, 3, 3, 1}, {false, 8, 8, 6},
               {false, 15, 15, 13}, {false, 99, 15, 13}, {false, -4, 1, 1}};
  for (const Case& c : cases) {
    SaveSceneRig rig;
    Runtime().SaveSceneLoads = c.loads;
    rig.world.system.lastSaveSlot = c.lastSaveSlot;
    rig.Frame();
    EXPECT_EQ(rig.scene.CursorSlot(), c.cursor) << c.loads << " " << c.lastSaveSlot;
    EXPECT_EQ(rig.scene.TopSlot(), c.top) << c.loads << " " << c.lastSaveSlot;
  }
}

TEST(SaveFileScene, TheColumnSlidesOneWindowOverEightFramesWhenTheCursorLeavesTheView) {
  SaveSceneRig rig;
  rig.Frame();
  auto y = [&](int slot) {
    rig.scene.Draw();
    return rig.scene.SlotWindow(slot)->Y;
  };
  rig.Frame(0, kDown);
  rig.Frame(0, kDown);
  EXPECT_EQ(rig.scene.CursorSlot(), 3);
  EXPECT_EQ(rig.scene.TopSlot(), 1);
  EXPECT_EQ(rig.scene.ScrollOffset(), 0);
  EXPECT_EQ(y(4), 232);

  // Down from slot 3: slot 4 becomes the third window; the column starts where it was.
  rig.Frame(0, kDown);
  EXPECT_EQ(rig.scene.CursorSlot(), 4);
  EXPECT_EQ(rig.scene.TopSlot(), 2);
  EXPECT_EQ(rig.scene.ScrollOffset(), -64);
  EXPECT_EQ(y(4), 232);
  EXPECT_FALSE(rig.scene.SlotWindow(3)->CursorVisible);
  EXPECT_TRUE(rig.scene.SlotWindow(4)->CursorActive);
  // While it slides the cursor does not move; eight frames bring it home.
  for (int frame = 1; frame <= 7; ++frame) {
    rig.Frame(0, kDown);
    EXPECT_EQ(rig.scene.ScrollOffset(), -64 + 8 * frame);
    EXPECT_EQ(rig.scene.CursorSlot(), 4);
  }
  EXPECT_EQ(y(4), 176);
  rig.Frame();
  EXPECT_EQ(rig.scene.ScrollOffset(), 0);
  EXPECT_EQ(y(4), 168);

  // Up back to slot 2 stays in view; slot 1 slides the column down again.
  rig.Frame(0, kUp);
  rig.Frame(0, kUp);
  EXPECT_EQ(rig.scene.TopSlot(), 2);
  rig.Frame(0, kUp);
  EXPECT_EQ(rig.scene.CursorSlot(), 1);
  EXPECT_EQ(rig.scene.TopSlot(), 1);
  EXPECT_EQ(rig.scene.ScrollOffset(), 64);
  for (int frame = 0; frame < 8; ++frame) rig.Frame(0, kUp);
  EXPECT_EQ(rig.scene.CursorSlot(), 1);

  // The last slot is as far as Down goes, with slot 13 on top.
  for (int frame = 0; frame < 200; ++frame) rig.Frame(0, kDown);
  EXPECT_EQ(rig.scene.CursorSlot(), 15);
  EXPECT_EQ(rig.scene.TopSlot(), 13);
}

TEST(SaveFileScene, CancelReturnsToTheTitleTheMenuOrTheField) {
  struct Case {
    bool loads, fromMenu;
    TSceneIndex back;
  } cases[] = {{true, false, TSceneIndex::Title},
               {true, true, TSceneIndex::Title},
               {false, true, TSceneIndex::Menu},
               {false, false, TSceneIndex::Field}};
  for (const Case& c : cases) {
    SaveSceneRig rig;
    Runtime().SaveSceneLoads = c.loads;
    Runtime().SaveSceneFromMenu = c.fromMenu;
    rig.Frame();
    rig.Frame(kCancel);
    EXPECT_FALSE(rig.scene.IsOpen());
    EXPECT_EQ(rig.Scene(), c.back) << c.loads << c.fromMenu;
    // Load mode is asked for each time; the menu sees that its save screen returns.
    EXPECT_FALSE(Runtime().SaveSceneLoads);
    EXPECT_EQ(Runtime().SaveSceneFromMenu, c.fromMenu);
    EXPECT_EQ(rig.world.draw.Board.Brightness, 0);
  }
}

// The rig plus the party and actors that a save holds; actor 1 "Ann" leads.
struct GameRig : SaveSceneRig {
  GameRig() {
    TLcfDataBase& db = DataBase();
    db.Reset();
    auto& ann = db.actors.GetOrCreate(1);
    ann.name = "Ann";
    ann.initialLevel = 4;
    db.system.partySize = 1;
    db.system.party = {1, 0};
    ResetGame();
  }
  ~GameRig() { DataBase().Reset(); }
  TLcfgPlayer& actors = state.actors;
  TLcfgPartyInfo& party = state.partyInfo;
};

TEST(SaveFileScene, SavingStoresTheSlotAndCountInTheSaveAndPreselectsItNextTime) {
  GameRig rig;
  TLcfgSystem& system = rig.world.system;
  system.saveCount = 4;
  Runtime().SaveSceneFromMenu = true;
  rig.Frame();
  rig.Frame(0, kDown);
  rig.Frame(0, kDown);
  rig.Frame(kDecision);
  EXPECT_FALSE(rig.scene.IsOpen());
  EXPECT_EQ(rig.Scene(), TSceneIndex::Menu);
  EXPECT_EQ(system.lastSaveSlot, 3);
  EXPECT_EQ(system.saveCount, 5);
  auto header = LoadSaveHeader(3);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->leaderName, "Ann");
  EXPECT_EQ(header->leaderLevel, 4);

  // The save holds the slot and the count as they were set before writing.
  system.saveCount = 0;
  system.lastSaveSlot = 1;
  ASSERT_TRUE(LoadGame(3));
  EXPECT_EQ(system.saveCount, 5);
  EXPECT_EQ(system.lastSaveSlot, 3);

  // The next save screen (from an event this time) starts on slot 3, which now holds a
  // save, and returns to the field.
  rig.world.system.SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
  Runtime().SaveSceneFromMenu = false;
  rig.Frame();
  EXPECT_EQ(rig.scene.CursorSlot(), 3);
  EXPECT_TRUE(rig.scene.SlotWindow(3)->HoldsSave());
  rig.Frame(kDecision);
  EXPECT_EQ(rig.Scene(), TSceneIndex::Field);
  EXPECT_EQ(system.saveCount, 6);
}

TEST(SaveFileScene, LoadingReplacesTheGameAndRestartsTheSavedMusicFromItsStart) {
  GameRig rig;
  TLcfgSystem& system = rig.world.system;
  system.SetVariable(5, 42);
  system.CurrentMusic.fileName = "Village";
  system.CurrentMusic.fadeIn = 1500;
  SaveGame(4);
  system.SetVariable(5, 0);
  system.CurrentMusic.fileName = "Title";

  Runtime().SaveSceneLoads = true;
  rig.world.system.SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
  rig.Frame();
  EXPECT_EQ(rig.scene.CursorSlot(), 4);
  const int framesBefore = rig.world.frames;
  rig.Frame(kDecision);
  EXPECT_FALSE(rig.scene.IsOpen());
  EXPECT_EQ(rig.Scene(), TSceneIndex::Field);
  EXPECT_EQ(system.GetVariable(5), 42);
  EXPECT_EQ(system.CurrentMusic.fileName, "Village");
  EXPECT_EQ(system.CurrentMusic.fadeIn, 0);
  EXPECT_FALSE(system.MusicStopped);
  // The fade-out and the 48 + 16 frames of silence before the load.
  EXPECT_GE(rig.world.frames - framesBefore, 64 + 5);
}

}  // namespace
}  // namespace qav::test
