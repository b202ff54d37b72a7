// Settings store on ini files under the XDG configuration folder.
#include "platform/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/common/Files.h"
#include "platform/common/IniText.h"

namespace qav::platform {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // getenv returns null for an unset variable, so unset and empty look the same to the callers.
  return v ? std::string(v) : std::string();
}

std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? std::string("/tmp") : home;
}

// Splits "Software\\Falcorinth\\QAVKIT" into plain components; empty on a bad path.
std::vector<std::string> KeyComponents(const std::string& keyPath) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(keyPath);
  // getline yields no empty part after a trailing backslash, so "A\B\" equals "A\B", while a
  // leading or doubled backslash gives an empty part and rejects the path.
  while (std::getline(in, part, '\\')) {
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos ||
        part.find('\0') != std::string::npos)
      return {};
    parts.push_back(part);
  }
  // The leading "Software" is removed in any ASCII case. A path of "Software" alone therefore ends
  // up empty, which FilePath treats like a bad path.
  if (!parts.empty() && EqualsIgnoreCase(parts.front(), "Software")) parts.erase(parts.begin());
  return parts;
}

// An empty section name and "Settings" address the same section. Reads, writes and erases all pass
// through here so that they agree.
std::string SectionName(const std::string& section) { return section.empty() ? "Settings" : section; }

IniText Load(const std::string& file) {
  auto bytes = ReadWholeFile(file, FileKind::Text);
  // With nothing to read the result is an empty IniText: Read then finds no value, and Write
  // begins with just its own entry.
  if (!bytes) return {};
  return IniText::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

std::string ConfigHome() {
  std::string v = Env("XDG_CONFIG_HOME");
  // A relative path in the variable is ignored like an unset one, as the XDG base directory rules
  // require.
  return v.empty() || v.front() != '/' ? Home() + "/.config" : v;
}

std::string DataHome() {
  std::string v = Env("XDG_DATA_HOME");
  return v.empty() || v.front() != '/' ? Home() + "/.local/share" : v;
}

namespace {

// The value of `key` ("XDG_DOCUMENTS_DIR", ...) in user-dirs.dirs, "$HOME" expanded;
// empty when the file does not name an absolute folder for it.
std::string UserDirsEntry(const std::string& key) {
  std::string home = Home();
  auto bytes = ReadWholeFile(ConfigHome() + "/user-dirs.dirs", FileKind::Text);
  std::istringstream dirs(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
  std::string line;
  const std::string prefix = key + "=";
  while (std::getline(dirs, line)) {
    // The prefix includes '=' and must start the line, so commented-out lines and longer key names
    // do not match.
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Drops the five characters of "$HOME": with a home of /home/u, "$HOME/Docs" becomes
    // "/home/u/Docs".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // A relative or empty value does not end the search; a later line for the same key can still
    // supply the folder.
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

std::string DocumentsFolder() {
  std::string home = Home();
  if (std::string dir = UserDirsEntry("XDG_DOCUMENTS_DIR"); !dir.empty()) return dir;
  std::error_code ec;
  // The error_code overload returns false instead of throwing when the folder cannot be examined,
  // and the home folder is used.
  if (std::filesystem::is_directory(home + "/Documents", ec)) return home + "/Documents";
  return home;
}

// The environment variable goes ahead of user-dirs.dirs, unlike in DocumentsFolder. No step checks
// that the folder exists, so the caller may get a path that is not there yet.
std::string PicturesFolder() {
  std::string dir = Env("XDG_PICTURES_DIR");
  if (!dir.empty() && dir.front() == '/') return dir;
  dir = UserDirsEntry("XDG_PICTURES_DIR");
  if (!dir.empty()) return dir;
  return Home() + "/Pictures";
}

SettingsStore::SettingsStore(std::string keyPath) : keyPath_(std::move(keyPath)) {}

std::string SettingsStore::FilePath() const {
  std::vector<std::string> parts = KeyComponents(keyPath_);
  if (parts.empty()) return {};
  std::string path = ConfigHome();
  for (const std::string& p : parts) path += "/" + p;
  // The last component names both the folder and the file: "Software\A\B" becomes A/B/B.ini under
  // ConfigHome().
  return path + "/" + parts.back() + ".ini";
}

std::optional<std::string> SettingsStore::Read(const std::string& section, const std::string& name) const {
  std::string file = FilePath();
  if (file.empty()) return std::nullopt;
  return Load(file).Get(SectionName(section), name);
}

bool SettingsStore::Write(const std::string& section, const std::string& name, const std::string& value) {
  std::string file = FilePath();
  if (file.empty()) return false;
  IniText ini = Load(file);
  ini.Set(SectionName(section), name, value);
  // The whole file is printed again for one value, so it has to be loaded first or the other
  // entries would be lost.
  return WriteFileAtomic(file, ini.Print());
}

bool SettingsStore::Erase(const std::string& section, const std::string& name) {
  std::string file = FilePath();
  if (file.empty()) return false;
  IniText ini = Load(file);
  // False also means that there was no such entry; the file is then left untouched.
  if (!ini.Erase(SectionName(section), name)) return false;
  return WriteFileAtomic(file, ini.Print());
}

bool SettingsStore::WriteSection(const std::string& section,
                                 const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string file = FilePath();
  if (file.empty()) return false;
  IniText ini = Load(file);
  // Erasing first removes names that are not in `entries`. The section is then added anew at the
  // end of the file, a repeated name keeps its last value, and an empty list leaves no section at
  // all.
  ini.EraseSection(SectionName(section));
  for (const auto& [name, value] : entries) ini.Set(SectionName(section), name, value);
  return WriteFileAtomic(file, ini.Print());
}

bool SettingsStore::EraseSection(const std::string& section) {
  std::string file = FilePath();
  if (file.empty()) return false;
  IniText ini = Load(file);
  if (!ini.EraseSection(SectionName(section))) return false;
  return WriteFileAtomic(file, ini.Print());
}

}  // namespace qav::platform
