// POSIX file operations of the installer and the uninstaller: fresh work folders,
// no-follow deletion, chunked copies with progress, mount checks and safe file creation.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qav::platform {

// How deep folders may nest below a game folder: extraction refuses members deeper than
// this, and deletion reaches this deep, so whatever was installed can be removed.
inline constexpr int kMaxFolderDepth = 512;

// What the file system under a path allows, judged on the path's nearest existing
// ancestor: usable, mounted read-only, an optical disc (ISO 9660 / UDF), a mount that is
// missing, or a device that is not ready (I/O error or no medium).
enum class MountState { Usable, ReadOnly, OpticalDisc, Missing, NotReady };
struct PathFacts {
  MountState mount = MountState::Missing;
  bool exists = false;    // the path itself exists (following links)
  bool isFolder = false;  // ... and is a folder
};
PathFacts InspectPath(const std::string& path);

// A private work folder made with mkdtemp (mode 0700) under $TMPDIR (or /tmp), removed
// with everything in it when the object goes away.
class WorkFolder {
public:
  WorkFolder();  // throws qav::Error when the folder cannot be made
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

// Deletes `path` and, for a folder, everything below it. Symbolic links are removed as
// links and never followed; only "." and ".." are skipped. Read-only folders that the
// user owns are made writable first. Returns true when nothing is left.
bool RemoveTree(const std::string& path);

// Creates `path` and its missing parents (mode 0755). True when it is a folder afterwards.
bool CreateFolders(const std::string& path);

// True when `path` is a folder with no entries (false when it is missing).
bool FolderIsEmpty(const std::string& path);

// Copies `from` to the new file `to` in 64 KiB chunks, calling `progress(done, total)`
// after each; a false answer cancels, removes the partial copy and returns Cancelled.
enum class CopyResult { Done, Cancelled, Failed };
using ProgressFn = std::function<bool(uint64_t done, uint64_t total)>;
CopyResult CopyWithProgress(const std::string& from, const std::string& to, const ProgressFn& progress,
                            std::string* error);

// Creates the new file `to` from `parts` in order, reading 8192 bytes at a time.
bool JoinFiles(const std::vector<std::string>& parts, const std::string& to, std::string* error);

// Writes `bytes` to `path` through a temporary file in the same folder and a rename, so a
// link at `path` is replaced, never followed. `mode` is applied exactly; `mtimeFrom`, when
// not empty, names a file whose modification time the new file takes.
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes, unsigned mode,
                        const std::string& mtimeFrom, std::string* error);

// Modification time in nanoseconds since the epoch (not following a final link).
std::optional<int64_t> ModifiedTime(const std::string& path);

bool IsRegularFile(const std::string& path);     // not following a final link
bool IsExecutableFile(const std::string& path);  // a regular file the user may run
bool IsSymbolicLink(const std::string& path);

// The absolute, link-free form of an existing path; nullopt when it does not exist.
std::optional<std::string> ResolvePath(const std::string& path);
// The running program's own file.
std::string ProgramPath();
std::string HomeFolder();
// The first executable `name` in $PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace qav::platform
