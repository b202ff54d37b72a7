// Whole-file reads and writes of game data files.
#include "player/data/DataFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "platform/common/Files.h"
#include "player/core/Paths.h"

namespace qav {

std::string MapFileName(int32_t id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Map%.4d.lmu", id);
  return buf;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return ResolveCase(name);
  return ResolveCase((std::filesystem::path(folder) / name).string());
}

std::vector<uint8_t> ReadDataFile(const std::string& path) {
  return platform::ReadFileOrThrow(path, platform::FileKind::Data);
}

void WriteDataFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::string why;
  if (!platform::WriteFileAtomic(path, bytes, &why)) throw Error("Cannot write file \"" + path + "\": " + why);
}

TFileStamp FileStamp(const std::string& path) {
  std::error_code ec;
  TFileStamp st;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  st.size = size;
  st.date = static_cast<int64_t>(time.time_since_epoch().count());
  return st;
}

}  // namespace qav
