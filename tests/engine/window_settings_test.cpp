// The window choices remembered in the settings file: round trip, and the file's other values kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/SettingsStore.h"
#include "player/core/Assets.h"
#include "player/engine/WindowSettings.h"

namespace qav {
namespace {

// Checks that window choices survive saving and loading, with an unset choice kept apart from a
// chosen false. Each test runs with the configuration directory variable pointed at a new
// temporary directory, so it starts without stored settings; teardown puts the variable back and
// deletes the directory.
class WindowSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qav-window-settings-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir_);
    // Copied into a string because setenv may invalidate the pointer from getenv; if saved_ stays
    // empty, the variable was not set and must be unset again.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::optional<std::string> saved_;
};

TEST_F(WindowSettingsTest, WhatIsSavedComesBackAndTheOtherValuesStay) {
  EXPECT_EQ(LoadWindowSettings(), TWindowSettings{});  // nothing chosen yet: the defaults hold
  platform::SettingsStore store(kPackageKey);
  ASSERT_TRUE(store.Write("", "RuntimePackagePath", "/opt/rtp"));
  const TWindowSettings cases[] = {
      {true, true, true},
      {false, false, false},
      {false, true, std::nullopt},
      {std::nullopt, std::nullopt, false},
      {},
  };
  // The cases share one file, so the last one, with nothing chosen, also has to remove the false
  // stored just before it.
  for (const TWindowSettings& s : cases) {
    ASSERT_TRUE(SaveWindowSettings(s));
    EXPECT_EQ(LoadWindowSettings(), s);
    EXPECT_EQ(store.Read("", "RuntimePackagePath"), "/opt/rtp");
  }
}

TEST_F(WindowSettingsTest, AValueThatIsNotOneOrZeroCountsAsNeverChosen) {
  platform::SettingsStore store(kPackageKey);
  ASSERT_TRUE(store.WriteSection("Window", {{"FullScreen", "yes"}, {"Zoom", "0"}, {"WholeMultiples", ""}}));
  TWindowSettings s = LoadWindowSettings();
  // Tests for no value: an optional holding false would count as true here.
  EXPECT_FALSE(s.fullScreen);
  EXPECT_EQ(s.zoom, false);
  EXPECT_FALSE(s.wholeMultiples);
}

}  // namespace
}  // namespace qav
