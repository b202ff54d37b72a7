// Whole-file reads and writes of game data files, and the file names of a game.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qav {

inline constexpr const char* kDataBaseFileName = "QAV_RT.ldb";
inline constexpr const char* kMapTreeFileName = "QAV_RT.lmt";
inline constexpr const char* kDataBaseSignature = "LcfDataBase";
inline constexpr const char* kMapTreeSignature = "LcfMapTree";
inline constexpr const char* kMapUnitSignature = "LcfMapUnit";

// The data files of the game being played: GameBaseName() + ".ldb" / ".lmt" (the names
// above unless the game folder uses another base name).
std::string DataBaseFileName();
std::string MapTreeFileName();

// The base name of the game in `folder`: "QAV_RT" when the folder holds QAV_RT.ldb (in
// any case) or no other candidate; else the base name of its one NAME.ldb that has a
// NAME.lmt beside it (names matched without regard to case). Two or more candidates
// raise Error naming them.
std::string FindGameBaseName(const std::string& folder);
// True when `folder` holds a game: QAV_RT.ldb, or at least one NAME.ldb with its NAME.lmt
// (FindGameBaseName then names it, or the games to choose from).
bool FolderHoldsGame(const std::string& folder);

// "Map%.4d.lmu": at least four digits (Map0007.lmu, Map10000.lmu).
std::string MapFileName(int32_t id);

// `folder` joined with `name` (folder may be empty). Games come from a system whose
// file names ignore case: when that file does not exist, a file whose path matches
// without regard to case is taken.
std::string JoinPath(const std::string& folder, const std::string& name);

// The whole file; raises Error when it cannot be opened or read.
std::vector<uint8_t> ReadDataFile(const std::string& path);
// Reads the whole file at `path` and hands its bytes to `load`. A read error from a
// damaged file comes back with a second line naming the file and, where known, the
// byte at which reading stopped: File "PATH", byte N.
void LoadDataFile(const std::string& path, const std::function<void(std::span<const uint8_t>)>& load);
// Writes `bytes` in one atomic step (a flushed temporary file beside `path`, renamed
// over it): readers see the old file or the new one. Raises Error on failure.
void WriteDataFile(const std::string& path, std::span<const uint8_t> bytes);

// Size in bytes and modification time of a file (both 0 when it cannot be read).
struct TFileStamp {
  uint64_t size = 0;
  int64_t date = 0;
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp FileStamp(const std::string& path);

}  // namespace qav
