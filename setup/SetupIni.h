// The installer's own ini file: project name, game title and number of disk pieces.
#pragma once
#include <string>
#include <string_view>

namespace qav {

struct SetupIni {
  std::string projectName;  // the game's folder, archive and uninstall entry name
  std::string gameTitle;    // shown to the user and used for the shortcut (UTF-8)
  int diskNumber = 0;       // archive pieces; 0 or less means one archive file
  int codePage = 950;       // code page of non-UTF-8 texts and of the archive's member names
};

// Reads section "Setup" of the ini text. Keys "ProjectName", "GameTitle", "DiskNumber" and the
// optional "CodePage"; texts that are not UTF-8 are converted from the code page.
SetupIni ParseSetupIni(std::string_view text);
// The ini beside the program: its path with the extension changed to ".ini" (added when it has none).
std::string SetupIniPath(const std::string& programPath);

// True when `name` can be one path component: not empty, not "." or "..", no "/", "\",
// NUL or control bytes, at most 255 bytes.
bool IsSafeComponent(std::string_view name);

}  // namespace qav
