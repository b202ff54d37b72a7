// Asset lookup: the game folder first, then the run-time package, by extension lists.
#include "player/core/Assets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "player/core/Paths.h"
#include "player/core/PlayLog.h"
#include "platform/TextConvert.h"
#include "platform/SettingsStore.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"

namespace qav {

namespace {

namespace fs = std::filesystem;

// A static inside a function exists from its first use on, whatever the order of start-up. The
// reference lets the setter write through it.
std::string& PackageOverride() {
  static std::string folder;
  return folder;
}

// Leading optional sign and digits, as the ini integer reads do; 0 when none.
long LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000000000L; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// A lone "/" is kept, since stripping it would turn the root into an empty path.
std::string StripDelimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// False for names that would leave the asset folder: absolute, or with a ".." part.
bool StaysInside(const std::string& name) {
  // front() needs a name that is not empty; LookupAsset tests that first.
  if (name.front() == '/') return false;
  size_t pos = 0;
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    // Whole parts are compared, so "a/../b" is refused while "a..b" is allowed.
    if (name.compare(pos, slash - pos, "..") == 0 && slash - pos == 2) return false;
    pos = slash + 1;
  }
  return true;
}

// True when `path` (an existing file), with every link followed, lies inside `base`.
bool WithinFolder(const std::string& path, const std::string& base) {
  std::error_code ec;
  // Both paths are resolved, so a link inside the folder that points elsewhere counts as outside.
  // A path that cannot be resolved counts as outside too.
  const fs::path real = fs::canonical(path, ec);
  if (ec) return false;
  const fs::path root = fs::canonical(base.empty() ? "." : base, ec);
  if (ec) return false;
  auto r = root.begin();
  auto p = real.begin();
  // Compared part by part, because a plain text prefix would take /game2 for something inside
  // /game.
  for (; r != root.end(); ++r, ++p)
    if (p == real.end() || *p != *r) return false;
  return true;
}

// The order of the extensions decides which file wins. `base` is joined without a separator, so it
// must be empty or end in one; `out` is changed only on success.
bool FindIn(const std::string& base, const std::string& name, const std::string& folder,
            std::span<const std::string_view> extensions, TAssetLookup& out) {
  for (auto ext : extensions) {
    std::string candidate = base + folder + "/" + name + "." + std::string(ext);
    std::string resolved = ResolveCase(candidate);
    std::error_code ec;
    if (fs::is_regular_file(resolved, ec) && WithinFolder(resolved, base)) {
      // Notes that the file was found only under another spelling than the one asked for.
      out.inexact = resolved != candidate;
      out.path = std::move(resolved);
      return true;
    }
  }
  return false;
}

// One set serves both missing and unusable files, so an asset gets one message in all, whichever
// problem is met first.
std::set<std::pair<std::string, std::string>>& ReportedMisses() {
  static std::set<std::pair<std::string, std::string>> reported;
  return reported;
}

}  // namespace

// The section named after the game comes first. If it lacks the key, the first section holding
// GameTitle or FullPackageFlag is used, unless the base name is QAV_RT, which gets no such
// fallback.
std::optional<std::string> GameIniValue(std::string_view iniText, const std::string& key) {
  auto ini = platform::IniText::Parse(iniText);
  if (auto value = ini.Get(GameBaseName(), key)) return value;
  if (platform::EqualsIgnoreCase(GameBaseName(), "QAV_RT")) return std::nullopt;
  for (const auto& section : ini.Sections()) {
    bool gameSection = false;
    for (const auto& entry : section.entries)
      if (platform::EqualsIgnoreCase(entry.name, "GameTitle") || platform::EqualsIgnoreCase(entry.name, "FullPackageFlag"))
        gameSection = true;
    // The search ends at the first such section, even when the key is absent there.
    if (gameSection) return ini.Get(section.name, key);
  }
  return std::nullopt;
}

std::optional<std::string> GameIniValue(const std::string& key) {
  auto bytes = platform::ReadFileIfPresent(GameFilePath(GameBaseName() + ".ini"), platform::FileKind::Text);
  if (!bytes) return std::nullopt;
  return GameIniValue(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), key);
}

bool IsFullPackage() {
  auto value = GameIniValue("FullPackageFlag");
  // A missing value, a 0 or text without leading digits all mean no.
  return value && LeadingInteger(*value) != 0;
}

// Sources in order: the override, the stored setting, an RTP folder beside the program, then the
// installed one. A stored path is returned without checking that it exists.
std::string GetRuntimePackagePath() {
  if (!PackageOverride().empty()) return IncludeDelimiter(PackageOverride());
  platform::SettingsStore store(kPackageKey);
  std::string result = store.Read("", kPackageValue).value_or("");
  if (result.empty() && !ProgramFolder().empty()) {
    std::error_code ec;
    std::string beside = ProgramFolder() + "RTP";
    if (std::filesystem::is_directory(beside, ec)) {
      result = beside;
      // Stored, so later calls find it in the settings and skip this search.
      SetRuntimePackagePath(result);
    }
  }
  // An installed player (bin/QAV_RT) finds the package installed with it in
  // share/qav-rt/RTP; it is not stored, so the settings keep no path into a package
  // that may move or go with an upgrade.
  if (result.empty() && !ProgramFolder().empty()) {
    std::error_code ec;
    std::string installed = ProgramFolder() + "../share/qav-rt/RTP";
    // Removes the ".." from the text of the path: /opt/x/bin/../share/qav-rt/RTP becomes
    // /opt/x/share/qav-rt/RTP.
    if (std::filesystem::is_directory(installed, ec)) result = std::filesystem::path(installed).lexically_normal().string();
  }
  return IncludeDelimiter(result);
}

// Stored without trailing slashes; GetRuntimePackagePath adds the delimiter again when it reads
// the value. Returns whether the write succeeded.
bool SetRuntimePackagePath(const std::string& folder) {
  platform::SettingsStore store(kPackageKey);
  return store.Write("", kPackageValue, StripDelimiter(folder));
}

// Held in memory only and never written to the settings; an empty folder lifts the override.
void SetRuntimePackageOverride(const std::string& folder) { PackageOverride() = folder; }

TAssetLookup LookupAsset(const std::string& name, const std::string& folder,
                         std::span<const std::string_view> extensions) {
  TAssetLookup out;
  // When nothing is found, the caller still gets the bare name as the path, and `place` tells the
  // two cases apart.
  out.path = name;
  if (name.empty() || !StaysInside(name)) return out;
  // The game folder comes first, so a game can replace a package file by one of the same name. The
  // package path is worked out only when this fails.
  if (FindIn(GameFolder(), name, folder, extensions, out)) {
    out.place = TAssetPlace::Game;
  } else if (FindIn(GetRuntimePackagePath(), name, folder, extensions, out)) {
    out.place = TAssetPlace::Package;
  }
  return out;
}

std::string FindAsset(const std::string& name, const std::string& folder,
                      std::span<const std::string_view> extensions) {
  TAssetLookup found = LookupAsset(name, folder, extensions);
  // An empty name means no asset was asked for, so it brings no warning; strict mode brings none
  // either.
  if (found.place == TAssetPlace::Missing && !name.empty() && !StrictAssets()) ReportMissingAsset(folder, name);
  return found.path;
}

std::optional<std::string> FindAssetToLoad(const std::string& name, const std::string& folder,
                                           std::span<const std::string_view> extensions) {
  TAssetLookup found = LookupAsset(name, folder, extensions);
  // In strict mode a missing file still yields its bare name, leaving the failure to whoever loads
  // it. Otherwise the empty result tells the caller to go on without the asset.
  if (found.place != TAssetPlace::Missing || StrictAssets()) return found.path;
  if (!name.empty()) ReportMissingAsset(folder, name);
  return std::nullopt;
}

void ReportMissingAsset(const std::string& folder, const std::string& name) {
  // emplace both records the pair and tells whether it is new, so a file asked for every frame is
  // reported once. The name "(OFF)" is dropped before it is recorded.
  if (name.empty() || name == "(OFF)" || !ReportedMisses().emplace(folder, name).second) return;
  const std::string text = UserText(name);
  std::fprintf(stderr, "QAV_RT: warning: missing file %s/%s (the game goes on without it)\n", folder.c_str(),
               text.c_str());
  LogEvent("missing", {{"folder", folder}, {"name", text}});
}

void ReportUnusableAsset(const std::string& folder, const std::string& name, const std::string& why) {
  if (!ReportedMisses().emplace(folder, name).second) return;
  const std::string text = UserText(name);
  std::fprintf(stderr, "QAV_RT: warning: cannot use %s/%s: %s (the game goes on without it)\n", folder.c_str(),
               text.c_str(), why.c_str());
  LogEvent("unusable", {{"folder", folder}, {"name", text}, {"why", why}});
}

// After this, files already reported can be reported again.
void ForgetReportedMisses() { ReportedMisses().clear(); }

std::string GameFilePath(const std::string& name) { return ResolveCase(GameFolder() + name); }

bool IsRiffFile(const std::string& path) {
  auto head = platform::ReadFileHead(path, 4, platform::FileKind::Sound);
  // Goes by the first four bytes, not the extension. A file that is shorter or cannot be read
  // gives false.
  return head && head->size() == 4 && (*head)[0] == 'R' && (*head)[1] == 'I' && (*head)[2] == 'F' && (*head)[3] == 'F';
}

}  // namespace qav
