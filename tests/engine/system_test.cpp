// System state: switches and variables, overrides against the database, music requests, save round trip.
#include <gtest/gtest.h>

#include "player/data/StreamUtils.h"
#include "player/engine/LGD_System.h"

namespace qav {
namespace {

// Drives system-state objects through their setters and reads them back, directly or after a save.
// Switches and variables live in stores that grow when a higher number is written. Music and
// transition settings resolve in two layers: an override in the object, then the database defaults
// reached through its Defaults pointer. Setting an override to the database's value drops it
// again. Callbacks let the tests see which skin reloads and music starts a change sets off.
TEST(System, SwitchesGrowOnWriteAndReadZeroOutOfRange) {
  TLcfgSystem s;
  // Even numbers are on, so switch 100 still being on after the jump to 5000 shows that growing
  // keeps the old contents.
  for (int n = 1; n <= 100; ++n) s.SetSwitch(n, n % 2 == 0);
  EXPECT_EQ(s.SwitchCount(), 100);
  s.SetSwitch(5000, true);
  EXPECT_EQ(s.SwitchCount(), 5000);
  EXPECT_TRUE(s.GetSwitch(5000));
  EXPECT_TRUE(s.GetSwitch(100));
  for (int n : {101, 2500, 4999, 5001, 0, -1}) EXPECT_FALSE(s.GetSwitch(n)) << n;
  // Numbers below 1 are ignored on write, so the count stays at 5000.
  s.SetSwitch(0, true);
  s.SetSwitch(-3, true);
  EXPECT_EQ(s.SwitchCount(), 5000);
}

TEST(System, VariablesAreSigned32BitAndGrowLikeSwitches) {
  TLcfgSystem s;
  s.SetVariable(3, -123456789);
  s.SetVariable(1, INT32_MAX);
  EXPECT_EQ(s.VariableCount(), 3);
  EXPECT_EQ(s.GetVariable(3), -123456789);
  EXPECT_EQ(s.GetVariable(1), INT32_MAX);
  EXPECT_EQ(s.GetVariable(2), 0);
  EXPECT_EQ(s.GetVariable(4), 0);
  // Three variables of four bytes each give 12; variable 3 starts at byte (3 - 1) * 4 = 8.
  EXPECT_EQ(s.variables.size(), 12u);
  EXPECT_EQ(s.variables[8], 0xEB);  // little-endian low byte of -123456789 (0xF8A432EB)
}

TLcfgSystemDefaults SomeDefaults() {
  TLcfgSystemDefaults d;
  d.musics[static_cast<size_t>(TSystemMusic::Battle)].fileName = "Battle1";
  d.sounds[static_cast<size_t>(TSystemSound::Cursor)].fileName = "Cursor1";
  d.transitions = {1, 2, 3, 4, 5, 6};
  d.systemName = "System1";
  d.wallpaper = 1;
  return d;
}

TEST(System, OverridesEqualToTheDatabaseAreNotStored) {
  TLcfgSystemDefaults d = SomeDefaults();
  TLcfgSystem s;
  s.Defaults = &d;
  TLcfMusic battle = d.musics[1];
  battle.volume = 80;
  s.SetMusic(TSystemMusic::Battle, battle);
  EXPECT_EQ(s.GetMusic(TSystemMusic::Battle).volume, 80);
  // Equal to the database entry, so the override is emptied rather than stored as a copy; an empty
  // file name marks it as unset.
  s.SetMusic(TSystemMusic::Battle, d.musics[1]);
  EXPECT_TRUE(s.musicOverrides[1].fileName.empty());
  d.musics[1].fileName = "Battle2";  // a later database change reaches old saves
  EXPECT_EQ(s.GetMusic(TSystemMusic::Battle).fileName, "Battle2");

  s.SetTransition(TSystemTransition::TeleportShow, 7);
  EXPECT_EQ(s.GetTransition(TSystemTransition::TeleportShow), 7);
  // The default for this slot is 2, so the stored 7 gives way to 255, the mark for no override.
  s.SetTransition(TSystemTransition::TeleportShow, 2);
  EXPECT_EQ(s.transitionOverrides[1], 255);
  EXPECT_EQ(s.GetTransition(TSystemTransition::BattleEndShow), 6);

  std::vector<std::string> reloads;
  s.OnReloadSkin = [&](const std::string& name, const std::string&, const std::string&, int32_t wallpaper, int32_t) {
    reloads.push_back(name + "/" + std::to_string(wallpaper));
  };
  s.SetSystemGraphic("System2", 0, 0);
  // These are the database's own values: the override is dropped, yet the reload callback still
  // has to run because the skin in use changes back.
  s.SetSystemGraphic("System1", 1, 0);
  EXPECT_EQ(reloads, (std::vector<std::string>{"System2/0", "System1/1"}));
  EXPECT_TRUE(s.systemOverride.empty());
}

TEST(System, MusicRequestsTrackWhatPlays) {
  TLcfgSystem s;
  int timingResets = 0;
  s.OnMusicStarted = [&] { ++timingResets; };
  TLcfMusic song;
  song.fileName = "Town";
  s.StartMusic(song, false);
  EXPECT_EQ(s.CurrentMusic.fileName, "Town");
  EXPECT_FALSE(s.MusicStopped);
  s.FadeOutMusic(1000);
  EXPECT_TRUE(s.MusicStopped);
  s.StartMusic(song, false);
  EXPECT_FALSE(s.MusicStopped);
  s.HaltMusic();
  EXPECT_TRUE(s.MusicStopped);
  EXPECT_EQ(timingResets, 2);
}

TEST(System, ClearingGivesTheNewGameStateAndSavesRoundTrip) {
  TLcfgSystem s;
  s.SceneIndex = 3;
  s.FrameCount = 777;
  s.SetSwitch(7, true);
  s.SetVariable(2, -5);
  // Values are chosen to differ from those of a cleared object (2 here, 0 for the face, 1 for the
  // slot), so a field skipped by saving or loading shows up.
  s.messagePosition = 0;
  s.faceIndex = 5;
  s.musicOverrides[7].fileName = "Lost";
  s.soundOverrides[11].fileName = "Use";
  s.transitionOverrides[4] = 9;
  s.CurrentMusic.fileName = "Town";
  s.lastSaveSlot = 4;

  TWriteStream out;
  s.SaveToStream(out);
  TLcfgSystem back;
  int skinReloads = 0;
  // Set before loading, since loading itself triggers the one reload.
  back.OnReloadSkin = [&](const std::string&, const std::string&, const std::string&, int32_t, int32_t) {
    ++skinReloads;
  };
  TReadStream in(out.Bytes());
  back.LoadFromStream(in);
  EXPECT_EQ(skinReloads, 1);
  EXPECT_EQ(back.SceneIndex, 3);
  EXPECT_EQ(back.FrameCount, 777);
  EXPECT_TRUE(back.GetSwitch(7));
  EXPECT_EQ(back.GetVariable(2), -5);
  EXPECT_EQ(back.messagePosition, 0);
  EXPECT_EQ(back.faceIndex, 5);
  EXPECT_EQ(back.musicOverrides[7].fileName, "Lost");
  EXPECT_TRUE(back.musicOverrides[0].fileName.empty());
  EXPECT_EQ(back.soundOverrides[11].fileName, "Use");
  EXPECT_EQ(back.transitionOverrides[4], 9);
  EXPECT_EQ(back.transitionOverrides[0], 255);
  EXPECT_EQ(back.CurrentMusic.fileName, "Town");
  EXPECT_EQ(back.lastSaveSlot, 4);

  back.Clear();
  EXPECT_EQ(back.SceneIndex, 0);
  EXPECT_EQ(back.SwitchCount(), 0);
  EXPECT_EQ(back.messagePosition, 2);
  EXPECT_TRUE(back.messageAvoidParty);
  EXPECT_EQ(back.faceIndex, 0);
  EXPECT_EQ(back.lastSaveSlot, 1);
  EXPECT_TRUE(back.teleportAllowed && back.escapeAllowed && back.saveAllowed && back.menuAllowed);
  EXPECT_EQ(back.transitionOverrides[4], 255);
  EXPECT_TRUE(back.CurrentMusic.fileName.empty());
}

}  // namespace
}  // namespace qav
