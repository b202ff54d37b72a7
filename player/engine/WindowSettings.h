// The window choices remembered between runs: full screen, zoom and whole-multiple scaling.
#pragma once
#include <optional>

namespace qav {

// What the user chose last (F4 or Alt+Enter, F5, F7). A value never chosen is empty and
// the program's default holds.
struct TWindowSettings {
  std::optional<bool> fullScreen;
  std::optional<bool> zoom;
  std::optional<bool> wholeMultiples;
  friend bool operator==(const TWindowSettings&, const TWindowSettings&) = default;
};

// Section "Window" of the settings file (kPackageKey's file): keys "FullScreen", "Zoom"
// and "WholeMultiples", "1" or "0". A value that is neither counts as never chosen.
TWindowSettings LoadWindowSettings();
// Writes the values that are set, in one atomic write; false when it cannot be written.
bool SaveWindowSettings(const TWindowSettings& settings);

}  // namespace qav
