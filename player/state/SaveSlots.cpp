// Save slots: folder, file names and header-only reads.
#include "player/state/SaveSlots.h"

#include <cctype>
#include <chrono>
#include <filesystem>

#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/engine/RuntimeData.h"

namespace qav {

// Turns slot numbers into paths in one save folder, probes the slots by their headers, and clears
// out leftover temporary files. The path builder and the cleanup both ask for the folder on each
// call, so they follow the read-only setting together. The cleanup deletes a file only after its
// name, kind and age have all passed.
std::string SaveFolder() {
  const TRuntimeData& rt = Runtime();
  if (rt.ReadOnlyMedia) return IncludeDelimiter(IncludeDelimiter(UserDataFolder()) + rt.GameFolderName);
  return IncludeDelimiter(GameFolder());
}

std::string SaveFilePath(int slot) { return ResolveCase(SaveFolder() + SaveFileName(slot)); }

std::optional<TLcfgSaveHeader> LoadSaveHeader(int slot) {
  auto bytes = platform::ReadWholeFile(SaveFilePath(slot), platform::FileKind::Data);
  if (!bytes) return std::nullopt;
  return ReadSaveHeader(*bytes);
}

bool AnySaveExists() {
  for (int slot = 1; slot <= kSaveSlotCount; ++slot) {
    auto header = LoadSaveHeader(slot);
    // A header whose time is zero does not count as a save, and the search stops at the first slot
    // that qualifies.
    if (header && header->saveTime > 0) return true;
  }
  return false;
}

bool IsSaveTemporaryName(std::string_view name) {
  // ".Save01.lsd." and six characters of mkstemp's alphabet.
  constexpr std::string_view kStem = ".save", kExtension = ".lsd.";
  // The sum is 18: ".save" at 0 to 4, the slot digits at 5 and 6, ".lsd." at 7 to 11, the random
  // part at 12 to 17. Checking it first keeps every fixed index below in range.
  constexpr size_t kLength = 1 + 4 + 2 + 5 + 6;
  if (name.size() != kLength) return false;
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i < kStem.size(); ++i)
    if (lower(name[i]) != kStem[i]) return false;
  if (!digit(name[5]) || !digit(name[6])) return false;
  const int slot = (name[5] - '0') * 10 + (name[6] - '0');
  // Two digits can also spell 00 or 16 to 99, which are no slots.
  if (slot < 1 || slot > kSaveSlotCount) return false;
  for (size_t i = 0; i < kExtension.size(); ++i)
    if (lower(name[7 + i]) != kExtension[i]) return false;
  for (size_t i = 12; i < kLength; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

int RemoveStaleSaveTemporaries(int minimumAgeSeconds) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(SaveFolder(), ec);
  if (ec) return 0;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& path = it->path();
    if (!IsSaveTemporaryName(path.filename().string())) continue;
    // Links, folders and the like are not ours: only a plain file is removed.
    std::error_code statError;
    if (!fs::is_regular_file(fs::symlink_status(path, statError))) continue;
    const auto written = fs::last_write_time(path, statError);
    // The error is tested before the age because a failed query returns no real time. At the
    // default of 60, a file 59 seconds old stays; one dated in the future has a negative age and
    // stays too.
    if (statError || now - written < std::chrono::seconds(minimumAgeSeconds)) continue;
    if (fs::remove(path, statError)) ++removed;
  }
  return removed;
}

}  // namespace qav
