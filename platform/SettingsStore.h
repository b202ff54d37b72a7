// Settings store: the values the game keeps per user, as ini files under the
// XDG configuration folder, one file per key path.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qav::platform {

// A key path such as "Software\\Falcorinth\\QAVKIT" maps to the file
// "$XDG_CONFIG_HOME/Falcorinth/QAVKIT/QAVKIT.ini" (a leading "Software" is dropped;
// ~/.config when XDG_CONFIG_HOME is unset). Values live in the section named by
// `section` ("" is the file's default section "Settings"). Writes are atomic:
// a temporary file in the same folder is written, flushed and renamed over the target.
class SettingsStore {
public:
  // `keyPath` components must be plain names (no "/", "..", or empty parts);
  // otherwise every read finds nothing and every write fails.
  explicit SettingsStore(std::string keyPath);

  std::optional<std::string> Read(const std::string& section, const std::string& name) const;
  bool Write(const std::string& section, const std::string& name, const std::string& value);
  bool Erase(const std::string& section, const std::string& name);
  bool EraseSection(const std::string& section);
  // Replaces the whole section with `entries` (name, value) in one write.
  bool WriteSection(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries);
  std::string FilePath() const;  // empty when the key path is unusable

private:
  std::string keyPath_;
};

// "$XDG_CONFIG_HOME" or "$HOME/.config".
std::string ConfigHome();
// "$XDG_DATA_HOME" or "$HOME/.local/share".
std::string DataHome();
// The user's documents folder: XDG_DOCUMENTS_DIR from user-dirs.dirs, else ~/Documents
// when it exists, else the home folder.
std::string DocumentsFolder();
// The user's pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR from
// user-dirs.dirs, else ~/Pictures (which need not exist yet).
std::string PicturesFolder();

}  // namespace qav::platform
