// Names and records shared by the installer and the uninstaller: settings keys, the
// uninstall entry, the install data file, desktop entries and the record of each install.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qav {

inline constexpr const char* kQavkitKey = "Software\\Falcorinth\\QAVKIT";
// Where Setup records every game it installed (one section per project name).
inline constexpr const char* kInstallsKey = "Software\\Falcorinth\\QAVKIT\\Installs";
// The uninstall entries live in this key's store, one section per entry.
inline constexpr const char* kUninstallParentKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kUninstallKeyPrefix = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QAVKIT";
inline constexpr const char* kInstallDataName = "QAV_RT.ind";
inline constexpr const char* kPlayerName = "QAV_RT";
inline constexpr const char* kUninstallerName = "GameDelete";
inline constexpr const char* kMenuFolder = "QAVKIT";
inline constexpr const char* kGameListFolder = "游戏";

// The uninstall key: the prefix immediately followed by the project name (no separator).
std::string UninstallKeyName(std::string_view projectName);
// The store section of an uninstall key name; empty unless it is a QAVKIT uninstall key
// whose last part is one safe component.
std::string UninstallSection(std::string_view keyName);
// Shortcut path relative to the applications folder: "QAVKIT/游戏/<title>.desktop".
std::string ShortcutRelativePath(std::string_view title);
// The desktop entry that lists the uninstaller: "QAVKIT/Uninstall <title>.desktop".
std::string UninstallEntryRelativePath(std::string_view title);
// True when `rel` is one of the two forms above for some safe title (nothing else may be
// deleted from the applications folder).
bool IsOurMenuEntry(std::string_view rel);

// "$XDG_DATA_HOME/Falcorinth/QAVKIT/": the suggested install root and GameDelete's home.
std::string SharedFolder();
// "$XDG_DATA_HOME/applications/".
std::string ApplicationsFolder();

// One argument of a desktop entry's Exec line, double-quoted with `"`, `` ` ``, `$` and `\`
// escaped and "%" doubled.
std::string QuoteExecArgument(std::string_view arg);
// A desktop entry file for an application.
std::string DesktopEntryText(std::string_view name, const std::vector<std::string>& exec, std::string_view workDir);

struct InstallRecord {
  std::string folder;            // the game folder, resolved, without a trailing "/"
  std::string installData;       // resolved path of the install data file ("" without uninstall entry)
  std::string uninstallKeyName;  // "" without uninstall entry
  std::string uninstallEntry;    // desktop entry relative to the applications folder
  std::string shortcutName;      // shortcut relative to the applications folder ("" without shortcut)
  // What Setup put into the game folder, as "/"-separated relative paths. Records of an
  // earlier Setup have no such list (`listed` false): their whole folder is the game's.
  bool listed = false;
  bool madeFolder = false;           // the game folder itself was made by Setup
  std::vector<std::string> files;    // files written, in the order written, each once
  std::vector<std::string> folders;  // folders made, each after its parent, each once
};

// Appends to `list` the paths of `more` that it does not hold yet, in their order.
void AddMissing(std::vector<std::string>& list, const std::vector<std::string>& more);

std::optional<InstallRecord> ReadInstallRecord(std::string_view projectName);
bool WriteInstallRecord(std::string_view projectName, const InstallRecord& record);
bool EraseInstallRecord(std::string_view projectName);
// The project whose record names `installData` (a resolved path) as its install data file.
std::optional<std::pair<std::string, InstallRecord>> FindInstallByData(std::string_view installData);

}  // namespace qav
