// Whole-file reads and writes of game data files.
#include "player/data/DataFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/Errors.h"
#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/data/StreamUtils.h"

namespace qav {

// Builds the file names of a game, finds which game a folder holds, and moves whole files between
// disk and memory. FindGameBaseName tries the fixed database name first and only then has
// OtherBaseNames pair databases with map trees. JoinPath turns a folder and a name into a path for
// the read, write and stamp functions. A failed read or write reaches the caller as an exception,
// while FileStamp reports failure as a zero stamp.
std::string MapFileName(int32_t id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Map%.4d.lmu", id);
  return buf;
}

std::string DataBaseFileName() { return GameBaseName() + ".ldb"; }
std::string MapTreeFileName() { return GameBaseName() + ".lmt"; }

namespace {

bool HasExtension(const std::string& name, const char* ext) {
  const size_t n = std::char_traits<char>::length(ext);
  // A name that is nothing but the extension has no base name, so ".ldb" is refused. `ext` must be
  // lower case, since only the name's letters are folded.
  if (name.size() <= n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = name[name.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != ext[i]) return false;
  }
  return true;
}

// The base names of the folder's NAME.ldb files that have a NAME.lmt beside them.
std::vector<std::string> OtherBaseNames(const std::string& folder) {
  std::error_code ec;
  // Base names (by matching key) of the map trees, then the databases that have one.
  std::map<std::string, std::string> trees;
  std::vector<std::string> databases;
  // An unreadable folder gives an empty list instead of an exception.
  for (std::filesystem::directory_iterator d(folder.empty() ? "." : folder, ec), end; !ec && d != end;
       d.increment(ec)) {
    // A separate error code, so an entry whose type cannot be read is skipped without ending the
    // loop through `ec`.
    std::error_code typeEc;
    if (!d->is_regular_file(typeEc)) continue;
    const std::string name = d->path().filename().string();
    if (HasExtension(name, ".lmt")) trees.emplace(FileNameKey(name.substr(0, name.size() - 4)), name);
    if (HasExtension(name, ".ldb")) databases.push_back(name);
  }
  std::vector<std::string> bases;
  // Pairing waits until the whole folder is listed, because a database may be listed before its
  // map tree. The result keeps the database's own spelling.
  for (const auto& name : databases) {
    std::string base = name.substr(0, name.size() - 4);
    if (trees.count(FileNameKey(base))) bases.push_back(base);
  }
  return bases;
}

}  // namespace

bool FolderHoldsGame(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(JoinPath(folder, kDataBaseFileName), ec) || !OtherBaseNames(folder).empty();
}

std::string FindGameBaseName(const std::string& folder) {
  std::error_code ec;
  // The fixed name wins even when other pairs are present, and its map tree is not checked here.
  if (std::filesystem::is_regular_file(JoinPath(folder, kDataBaseFileName), ec)) return "QAV_RT";
  std::vector<std::string> bases = OtherBaseNames(folder);
  if (bases.empty()) return "QAV_RT";
  if (bases.size() == 1) return bases.front();
  // Directory order is unspecified; sorting keeps the message the same from run to run.
  std::sort(bases.begin(), bases.end());
  std::string list;
  for (const auto& b : bases) list += (list.empty() ? "" : ", ") + b + ".ldb";
  throw Error("The game folder holds more than one game (" + list +
              "). Keep one database and its map tree (NAME.ldb and NAME.lmt) in the folder.");
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return ResolveCase(name);
  // An absolute `name` replaces `folder`, as the path operator does.
  return ResolveCase((std::filesystem::path(folder) / name).string());
}

std::vector<uint8_t> ReadDataFile(const std::string& path) {
  return platform::ReadFileOrThrow(path, platform::FileKind::Data);
}

void LoadDataFile(const std::string& path, const std::function<void(std::span<const uint8_t>)>& load) {
  // Reading stays outside the try block, so the file note is added only to errors raised by
  // `load`.
  std::vector<uint8_t> bytes = ReadDataFile(path);
  try {
    load(bytes);
  } catch (const EReadError& e) {
    std::string message = e.what();
    message += "\nFile \"";
    message += path;
    message += "\"";
    if (e.HasPosition()) {
      message += ", byte ";
      message += std::to_string(e.Position());
    }
    message += ".";
    throw EReadError(message);
  }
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
  // A failure in either query returns a fresh stamp, so a size is never paired with a missing
  // date.
  if (ec) return {};
  st.size = size;
  // Raw ticks of the file clock, useful for comparing stamps but not as a calendar date.
  st.date = static_cast<int64_t>(time.time_since_epoch().count());
  return st;
}

}  // namespace qav
