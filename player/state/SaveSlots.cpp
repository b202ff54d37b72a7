// Save slots: folder, file names and header-only reads.
#include "player/state/SaveSlots.h"

#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/engine/RuntimeData.h"

namespace qav {

std::string SaveFolder() {
  const TRuntimeData& rt = Runtime();
  if (rt.ReadOnlyMedia) return IncludeDelimiter(IncludeDelimiter(UserDataFolder()) + rt.GameFolderName);
  return IncludeDelimiter(GameFolder());
}

std::string SaveFilePath(int slot) { return ResolveCase(SaveFolder() + SaveFileName(slot)); }

std::optional<TLcfgSaveHeader> LoadSaveHeader(int slot) {
  auto bytes = platform::ReadWholeFile(SaveFilePath(slot));
  if (!bytes) return std::nullopt;
  return ReadSaveHeader(*bytes);
}

bool AnySaveExists() {
  for (int slot = 1; slot <= kSaveSlotCount; ++slot) {
    auto header = LoadSaveHeader(slot);
    if (header && header->saveTime > 0) return true;
  }
  return false;
}

}  // namespace qav
