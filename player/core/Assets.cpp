// Asset lookup: the game folder first, then the run-time package, by extension lists.
#include "player/core/Assets.h"

#include <cstdlib>
#include <filesystem>

#include "player/core/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"

namespace qav {

namespace {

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

std::string StripDelimiter(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string FindIn(const std::string& base, const std::string& name, const std::string& folder,
                   std::span<const std::string_view> extensions) {
  for (auto ext : extensions) {
    std::string candidate = base + folder + "/" + name + "." + std::string(ext);
    std::string resolved = ResolveCase(candidate);
    std::error_code ec;
    if (std::filesystem::is_regular_file(resolved, ec)) return resolved;
  }
  return {};
}

}  // namespace

bool IsFullPackage() {
  auto bytes = platform::ReadFileIfPresent(GameFilePath("QAV_RT.ini"), platform::FileKind::Text);
  if (!bytes) return false;
  auto ini = platform::IniText::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  auto value = ini.Get("QAV_RT", "FullPackageFlag");
  return value && LeadingInteger(*value) != 0;
}

std::string GetRuntimePackagePath() {
  if (!PackageOverride().empty()) return IncludeDelimiter(PackageOverride());
  platform::SettingsStore store(kPackageKey);
  std::string result = store.Read("", kPackageValue).value_or("");
  if (result.empty() && !ProgramFolder().empty()) {
    std::error_code ec;
    std::string beside = ProgramFolder() + "RTP";
    if (std::filesystem::is_directory(beside, ec)) {
      result = beside;
      SetRuntimePackagePath(result);
    }
  }
  return IncludeDelimiter(result);
}

bool SetRuntimePackagePath(const std::string& folder) {
  platform::SettingsStore store(kPackageKey);
  return store.Write("", kPackageValue, StripDelimiter(folder));
}

void SetRuntimePackageOverride(const std::string& folder) { PackageOverride() = folder; }

std::string FindAsset(const std::string& name, const std::string& folder,
                      std::span<const std::string_view> extensions) {
  if (name.empty()) return {};
  std::string found = FindIn(GameFolder(), name, folder, extensions);
  if (!found.empty()) return found;
  found = FindIn(GetRuntimePackagePath(), name, folder, extensions);
  if (!found.empty()) return found;
  return name;
}

std::string GameFilePath(const std::string& name) { return ResolveCase(GameFolder() + name); }

bool IsRiffFile(const std::string& path) {
  auto head = platform::ReadFileHead(path, 4, platform::FileKind::Sound);
  return head && head->size() == 4 && (*head)[0] == 'R' && (*head)[1] == 'I' && (*head)[2] == 'F' && (*head)[3] == 'F';
}

}  // namespace qav
