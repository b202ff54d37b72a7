// Names and records shared by the installer and the uninstaller.
#include "setup/InstallRecord.h"

#include <algorithm>
#include <unordered_set>

#include "platform/SettingsStore.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"
#include "setup/SetupIni.h"

namespace qav {

namespace {

// Builds and checks the names of uninstall keys and menu entries, composes desktop entry texts,
// and keeps one ini section per installed project in the store of kInstallsKey. WriteInstallRecord
// encodes the listed paths and numbers their keys; LoadInstalls and FromSection read the file
// back, decode the paths and sort them by number, so the two directions must change together. No
// record is cached in memory: both lookups read the file afresh. The path builders join strings
// without checking them, while UninstallSection and IsOurMenuEntry check finished names.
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
  // The length test comes first, so prefix and suffix cannot overlap and at least one byte remains
  // between them. Without it, the subtraction that sizes `name` could wrap around.
  if (rel.substr(0, prefix.size()) != prefix || rel.size() <= prefix.size() + kDesktopSuffix.size()) return false;
  if (rel.substr(rel.size() - kDesktopSuffix.size()) != kDesktopSuffix) return false;
  std::string_view name = rel.substr(prefix.size(), rel.size() - prefix.size() - kDesktopSuffix.size());
  // Tested with the suffix attached, because the 255-byte limit applies to the file name on disk.
  // A "/" in the middle fails here, so "QAVKIT/游戏/a/b.desktop" is refused.
  return IsSafeComponent(std::string(name) + std::string(kDesktopSuffix));
}

// Paths in the record: "%", spaces, tabs and control bytes as "%XX", so the ini keeps
// every byte of a name.
std::string EncodePath(std::string_view path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : path) {
    // Through unsigned char, bytes of 0x80 and above are not negative. They fail the test below
    // and UTF-8 names stay readable in the ini, while a space becomes "%20".
    unsigned char b = static_cast<unsigned char>(c);
    if (b == '%' || b <= 0x20 || b == 0x7F) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodePath(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" that is not followed by two hex digits is kept as it stands, so malformed text still
    // decodes to something. EncodePath writes a real "%" as "%25", which keeps the round trip
    // exact.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "File12" -> 12 for prefix "File"; 0 when the name is not of that form.
size_t ListIndex(std::string_view name, std::string_view prefix) {
  // A name equal to the prefix yields 0. This keeps the plain "Folder" key, which holds the game
  // folder, out of the numbered folder list.
  if (name.size() <= prefix.size() || !platform::EqualsIgnoreCase(name.substr(0, prefix.size()), prefix)) return 0;
  size_t n = 0;
  for (char c : name.substr(prefix.size())) {
    // The bound is tested before the multiplication, so n ends at 1000000009 at most and cannot
    // overflow. "File0" also gives 0 and is ignored like a foreign key.
    if (c < '0' || c > '9' || n > 100000000) return 0;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  return n;
}

InstallRecord FromSection(const platform::IniText& ini, std::string_view section) {
  InstallRecord r;
  r.folder = ini.Get(section, "Folder").value_or("");
  r.installData = ini.Get(section, "InstallData").value_or("");
  r.uninstallKeyName = ini.Get(section, "UninstallKeyName").value_or("");
  r.uninstallEntry = ini.Get(section, "UninstallEntry").value_or("");
  r.shortcutName = ini.Get(section, "ShortcutName").value_or("");
  r.listed = ini.Get(section, "Listed").value_or("") == "1";
  r.madeFolder = ini.Get(section, "MadeFolder").value_or("") == "1";
  // Without "Listed=1" the path lists stay empty, and the caller must treat `listed` false as
  // "contents unknown", not as "nothing installed".
  if (!r.listed) return r;
  // Numbered entries in number order; gaps mean nothing.
  std::vector<std::pair<size_t, std::string>> files, folders;
  for (const platform::IniSection& s : ini.Sections()) {
    if (!platform::EqualsIgnoreCase(s.name, section)) continue;
    for (const platform::IniEntry& e : s.entries) {
      if (size_t n = ListIndex(e.name, "File")) files.emplace_back(n, DecodePath(e.value));
      if (size_t n = ListIndex(e.name, "Folder")) folders.emplace_back(n, DecodePath(e.value));
    }
  }
  // Pairs sort by number first, so File2 comes before File10 whatever their order in the ini. For
  // folders this restores the order in which parents precede their children.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (auto& [n, path] : files) r.files.push_back(std::move(path));
  for (auto& [n, path] : folders) r.folders.push_back(std::move(path));
  return r;
}

platform::IniText LoadInstalls() {
  platform::SettingsStore store(kInstallsKey);
  auto bytes = platform::ReadWholeFile(store.FilePath(), platform::FileKind::Text);
  // A file that cannot be read counts as an ini without sections, so lookups report no record
  // instead of failing.
  if (!bytes) return {};
  return platform::IniText::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

std::string UninstallKeyName(std::string_view projectName) { return kUninstallKeyPrefix + std::string(projectName); }

std::string UninstallSection(std::string_view keyName) {
  std::string_view prefix = kUninstallParentKey;
  // Beyond the parent key there must be a backslash and at least one more byte. The length is
  // tested before keyName[prefix.size()] is read.
  if (keyName.substr(0, prefix.size()) != prefix || keyName.size() <= prefix.size() + 1 || keyName[prefix.size()] != '\\')
    return {};
  std::string_view last = keyName.substr(prefix.size() + 1);
  // "...\Uninstall\QAVKITDemo" yields "QAVKITDemo". Another program's key fails the prefix test,
  // and a deeper key such as "QAVKIT\x" fails on its backslash.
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
    // Inside double quotes these four characters need a backslash. "%" is doubled instead, because
    // it starts a field code in an Exec line: a$b% becomes "a\$b%%".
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
    // Even an empty argument adds its two quotes, so an empty line reliably means that no argument
    // has been written yet.
    if (!line.empty()) line.push_back(' ');
    line += QuoteExecArgument(arg);
  }
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EscapeValue(name) + "\n";
  // Two layers of escaping apply, in this order: quoting for the Exec syntax, then escaping for
  // string values. One backslash in an argument becomes two in QuoteExecArgument and four in the
  // file.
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
  std::vector<std::pair<std::string, std::string>> entries = {
      {"Folder", r.folder},
      {"InstallData", r.installData},
      {"UninstallKeyName", r.uninstallKeyName},
      {"UninstallEntry", r.uninstallEntry},
      {"ShortcutName", r.shortcutName},
  };
  // A record without a list gets no "Listed" key, so it reads back with `listed` false and is not
  // mistaken for an install that wrote nothing.
  if (r.listed) {
    entries.emplace_back("Listed", "1");
    entries.emplace_back("MadeFolder", r.madeFolder ? "1" : "0");
    // Numbering starts at 1 because ListIndex uses 0 for "not a list entry".
    for (size_t i = 0; i < r.folders.size(); ++i)
      entries.emplace_back("Folder" + std::to_string(i + 1), EncodePath(r.folders[i]));
    for (size_t i = 0; i < r.files.size(); ++i)
      entries.emplace_back("File" + std::to_string(i + 1), EncodePath(r.files[i]));
  }
  return platform::SettingsStore(kInstallsKey).WriteSection(std::string(projectName), entries);
}

void AddMissing(std::vector<std::string>& list, const std::vector<std::string>& more) {
  // The set also takes in the paths added here, so a path repeated within `more` is appended once.
  // Existing entries keep their places, which preserves the parent-before-child order of folders.
  std::unordered_set<std::string> have(list.begin(), list.end());
  for (const std::string& path : more)
    if (have.insert(path).second) list.push_back(path);
}

bool EraseInstallRecord(std::string_view projectName) {
  return platform::SettingsStore(kInstallsKey).EraseSection(std::string(projectName));
}

std::optional<std::pair<std::string, InstallRecord>> FindInstallByData(std::string_view installData) {
  // Records without an uninstall entry hold an empty installData. An empty argument would match
  // the first of them and return the wrong project.
  if (installData.empty()) return std::nullopt;
  platform::IniText ini = LoadInstalls();
  for (const platform::IniSection& s : ini.Sections()) {
    InstallRecord r = FromSection(ini, s.name);
    if (r.installData == installData) return std::make_pair(s.name, r);
  }
  return std::nullopt;
}

}  // namespace qav
