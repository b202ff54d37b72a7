// The window choices remembered between runs.
#include "player/engine/WindowSettings.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"
#include "player/core/Assets.h"

namespace qav {

namespace {

// Keeps three optional window choices as flags in one section of the settings store. Loading and
// saving share these key names and the "1" and "0" form, so a change to either must suit both
// directions.
constexpr const char* kSection = "Window";
constexpr const char* kFullScreen = "FullScreen";
constexpr const char* kZoom = "Zoom";
constexpr const char* kWholeMultiples = "WholeMultiples";

std::optional<bool> ReadFlag(const platform::SettingsStore& store, const char* name) {
  std::optional<std::string> value = store.Read(kSection, name);
  // An empty optional compares unequal to any text, so a missing key falls through to the empty
  // result.
  if (value == "1") return true;
  if (value == "0") return false;
  return std::nullopt;
}

}  // namespace

TWindowSettings LoadWindowSettings() {
  platform::SettingsStore store(kPackageKey);
  TWindowSettings s;
  s.fullScreen = ReadFlag(store, kFullScreen);
  s.zoom = ReadFlag(store, kZoom);
  s.wholeMultiples = ReadFlag(store, kWholeMultiples);
  return s;
}

bool SaveWindowSettings(const TWindowSettings& settings) {
  std::vector<std::pair<std::string, std::string>> entries;
  auto add = [&](const char* name, const std::optional<bool>& value) {
    // A choice never made adds no entry, rather than being written as "0", which would read back
    // as a real choice.
    if (value) entries.emplace_back(name, *value ? "1" : "0");
  };
  add(kFullScreen, settings.fullScreen);
  add(kZoom, settings.zoom);
  add(kWholeMultiples, settings.wholeMultiples);
  platform::SettingsStore store(kPackageKey);
  return store.WriteSection(kSection, entries);
}

}  // namespace qav
