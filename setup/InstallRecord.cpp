// Names and records shared by the installer and the uninstaller.
#include "setup/InstallRecord.h"

#include "platform/SettingsStore.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"
#include "setup/SetupIni.h"

namespace qav {

namespace {

constexpr std::string_view kShortcutPrefix = "QAVKIT/游戏/";
constexpr std::string_view kUninstallEntryPrefix = "QAVKIT/Uninstall ";
constexpr std::string_view kDesktopSuffix = ".desktop";

// String values of desktop entries escape backslashes and control characters.
std::string EscapeValue(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

bool HasSafeMiddle(std::string_view rel, std::string_view prefix) {
  if (rel.substr(0, prefix.size()) != prefix || rel.size() <= prefix.size() + kDesktopSuffix.size()) return false;
  if (rel.substr(rel.size() - kDesktopSuffix.size()) != kDesktopSuffix) return false;
  std::string_view name = rel.substr(prefix.size(), rel.size() - prefix.size() - kDesktopSuffix.size());
  return IsSafeComponent(std::string(name) + std::string(kDesktopSuffix));
}

InstallRecord FromSection(const platform::IniText& ini, std::string_view section) {
  InstallRecord r;
  r.folder = ini.Get(section, "Folder").value_or("");
  r.installData = ini.Get(section, "InstallData").value_or("");
  r.uninstallKeyName = ini.Get(section, "UninstallKeyName").value_or("");
  r.uninstallEntry = ini.Get(section, "UninstallEntry").value_or("");
  r.shortcutName = ini.Get(section, "ShortcutName").value_or("");
  return r;
}

platform::IniText LoadInstalls() {
  platform::SettingsStore store(kInstallsKey);
  auto bytes = platform::ReadWholeFile(store.FilePath(), platform::FileKind::Text);
  if (!bytes) return {};
  return platform::IniText::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

std::string UninstallKeyName(std::string_view projectName) { return kUninstallKeyPrefix + std::string(projectName); }

std::string UninstallSection(std::string_view keyName) {
  std::string_view prefix = kUninstallParentKey;
  if (keyName.substr(0, prefix.size()) != prefix || keyName.size() <= prefix.size() + 1 || keyName[prefix.size()] != '\\')
    return {};
  std::string_view last = keyName.substr(prefix.size() + 1);
  if (last.substr(0, 6) != "QAVKIT" || !IsSafeComponent(last)) return {};
  return std::string(last);
}

std::string ShortcutRelativePath(std::string_view title) {
  return std::string(kShortcutPrefix) + std::string(title) + std::string(kDesktopSuffix);
}

std::string UninstallEntryRelativePath(std::string_view title) {
  return std::string(kUninstallEntryPrefix) + std::string(title) + std::string(kDesktopSuffix);
}

bool IsOurMenuEntry(std::string_view rel) {
  return HasSafeMiddle(rel, kShortcutPrefix) || HasSafeMiddle(rel, kUninstallEntryPrefix);
}

std::string SharedFolder() { return platform::DataHome() + "/Falcorinth/QAVKIT/"; }
std::string ApplicationsFolder() { return platform::DataHome() + "/applications/"; }

std::string QuoteExecArgument(std::string_view arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out.push_back('\\');
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string DesktopEntryText(std::string_view name, const std::vector<std::string>& exec, std::string_view workDir) {
  std::string line;
  for (const std::string& arg : exec) {
    if (!line.empty()) line.push_back(' ');
    line += QuoteExecArgument(arg);
  }
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeValue(name) + "\n";
  text += "Exec=" + EscapeValue(line) + "\n";
  if (!workDir.empty()) text += "Path=" + EscapeValue(workDir) + "\n";
  text += "Icon=applications-games\nCategories=Game;\nTerminal=false\n";
  return text;
}

std::optional<InstallRecord> ReadInstallRecord(std::string_view projectName) {
  platform::IniText ini = LoadInstalls();
  for (const platform::IniSection& s : ini.Sections())
    if (platform::EqualsIgnoreCase(s.name, projectName)) return FromSection(ini, s.name);
  return std::nullopt;
}

bool WriteInstallRecord(std::string_view projectName, const InstallRecord& r) {
  platform::SettingsStore store(kInstallsKey);
  std::string section(projectName);
  store.EraseSection(section);
  return store.Write(section, "Folder", r.folder) && store.Write(section, "InstallData", r.installData) &&
         store.Write(section, "UninstallKeyName", r.uninstallKeyName) &&
         store.Write(section, "UninstallEntry", r.uninstallEntry) && store.Write(section, "ShortcutName", r.shortcutName);
}

bool EraseInstallRecord(std::string_view projectName) {
  return platform::SettingsStore(kInstallsKey).EraseSection(std::string(projectName));
}

std::optional<std::pair<std::string, InstallRecord>> FindInstallByData(std::string_view installData) {
  if (installData.empty()) return std::nullopt;
  platform::IniText ini = LoadInstalls();
  for (const platform::IniSection& s : ini.Sections()) {
    InstallRecord r = FromSection(ini, s.name);
    if (r.installData == installData) return std::make_pair(s.name, r);
  }
  return std::nullopt;
}

}  // namespace qav
