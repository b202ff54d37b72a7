// Whole-file reads and writes of game data files.
#include "player/data/DataFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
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
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot open file \"" + path + "\"");
  // One read of the whole file: its size first (a folder has none), then the bytes.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw Error("Cannot read file \"" + path + "\"");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    throw Error("Cannot read file \"" + path + "\"");
  return bytes;
}

void WriteDataFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("Cannot create file \"" + path + "\"");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      throw Error("Cannot write file \"" + path + "\"");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw Error("Cannot write file \"" + path + "\"");
  }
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
