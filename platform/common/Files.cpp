// Bounded whole-file reads and crash-safe whole-file writes on POSIX.
#include "platform/common/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Errors.h"

namespace qav::platform {

// Reads files whole within a limit per kind, and replaces files in one step. The read functions go
// through ReadBounded, which lets OpenChecked vet the file first; they differ in whether a
// ReadFailure becomes nullopt, a message or an Error. WriteFileAtomic fills a temporary file
// beside the target and renames it into place. A kind outside the enum gets the limit 0, which
// only an empty file meets.
uint64_t MaxFileSize(FileKind kind) {
  constexpr uint64_t kMB = 1024 * 1024;
  switch (kind) {
    case FileKind::Data: return 64 * kMB;
    case FileKind::Picture: return 32 * kMB;
    case FileKind::Sound: return 256 * kMB;
    case FileKind::Text: return 16 * kMB;
  }
  return 0;
}

namespace {

// Missing is kept apart from NotAFile for ReadFileIfPresent, which accepts an absent file but no
// other failure; the message is the same for both.
enum class ReadFailure { None, Missing, NotAFile, TooLarge, Unreadable };

// Opens `path` for reading when it is a regular file of at most `limit` bytes.
ReadFailure OpenChecked(const std::string& path, uint64_t limit, int& fd, uint64_t& size) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused right after.
  fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // ENOTDIR means that a parent in the path is not a folder, so nothing can be there. Other
  // errors, such as denied permission, count as NotAFile.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::NotAFile;
  struct stat st;
  ReadFailure failure = ReadFailure::None;
  // Checks the open descriptor and not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    failure = ReadFailure::NotAFile;
  else if (static_cast<uint64_t>(st.st_size) > limit)
    failure = ReadFailure::TooLarge;
  if (failure != ReadFailure::None) {
    close(fd);
    // The caller owns fd only when None is returned.
    fd = -1;
    return failure;
  }
  size = static_cast<uint64_t>(st.st_size);
  return ReadFailure::None;
}

// Reads the checked file whole, or only its first `headOnly` bytes when that is not 0.
ReadFailure ReadBounded(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes, size_t headOnly = 0) {
  int fd = -1;
  uint64_t size = 0;
  if (ReadFailure failure = OpenChecked(path, limit, fd, size); failure != ReadFailure::None) return failure;
  const bool head = headOnly != 0;
  // With headOnly 16, a file of 10 bytes gets a buffer of 10 and one of 100 bytes gets 16.
  bytes.assign(head ? static_cast<size_t>(std::min<uint64_t>(size, headOnly)) : static_cast<size_t>(size), 0);
  size_t done = 0;
  uint8_t more[16 * 1024];  // bytes beyond the size found: a file that grows is still held to the limit
  for (;;) {
    // Fills the sized buffer first. Once it is full, reads go to `more`, to find the end of the
    // file or bytes added since the check.
    const bool inFile = done < bytes.size();
    uint8_t* into = inFile ? bytes.data() + done : more;
    const size_t room = inFile ? bytes.size() - done : sizeof more;
    ssize_t n = read(fd, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return ReadFailure::Unreadable;
    }
    if (n == 0) break;
    // A head read has all it wants by now, so the extra bytes are dropped.
    if (!inFile && head) break;
    if (!inFile) {
      // With a limit of 16 MB and 16 MB already read, a single further byte is refused. Files that
      // report size 0 but still give bytes are held to the limit here too.
      if (done + static_cast<size_t>(n) > limit) {
        close(fd);
        return ReadFailure::TooLarge;
      }
      bytes.insert(bytes.end(), more, more + n);
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
  // Cuts off the zero filling when the file turned out shorter than its checked size.
  bytes.resize(done);
  return ReadFailure::None;
}

std::string FailureText(ReadFailure failure, const std::string& path) {
  switch (failure) {
    case ReadFailure::None: break;
    case ReadFailure::Missing:
    case ReadFailure::NotAFile: return "Cannot open file \"" + path + "\"";
    case ReadFailure::TooLarge: return "File too large \"" + path + "\"";
    case ReadFailure::Unreadable: return "Cannot read file \"" + path + "\"";
  }
  return {};
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, FileKind kind, std::string* error) {
  std::vector<uint8_t> bytes;
  ReadFailure failure = ReadBounded(path, MaxFileSize(kind), bytes);
  if (failure == ReadFailure::None) return bytes;
  if (error) *error = FailureText(failure, path);
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  // Sound is chosen for its limit, 256 MB, the largest in MaxFileSize; a larger kind added there
  // would have to be named here.
  return ReadWholeFile(path, FileKind::Sound);
}

std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t count, FileKind kind,
                                                 std::string* error) {
  std::vector<uint8_t> bytes;
  // ReadBounded takes 0 as the whole file, so a count of 0 is answered here with an empty result
  // and the file is not opened.
  ReadFailure failure = count == 0 ? ReadFailure::None : ReadBounded(path, MaxFileSize(kind), bytes, count);
  if (failure == ReadFailure::None) return bytes;
  if (error) *error = FailureText(failure, path);
  return std::nullopt;
}

std::vector<uint8_t> ReadFileOrThrow(const std::string& path, FileKind kind) {
  std::string error;
  auto bytes = ReadWholeFile(path, kind, &error);
  if (!bytes) throw Error(error);
  return std::move(*bytes);
}

std::optional<std::vector<uint8_t>> ReadFileIfPresent(const std::string& path, FileKind kind) {
  std::vector<uint8_t> bytes;
  ReadFailure failure = ReadBounded(path, MaxFileSize(kind), bytes);
  if (failure == ReadFailure::None) return bytes;
  if (failure == ReadFailure::Missing) return std::nullopt;
  throw Error(FailureText(failure, path));
}

namespace {

// Reads errno, so it must run before cleanup calls such as close and unlink can change it. It
// returns false so that a caller can return its result directly.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path folder = target.parent_path();
  // A bare file name has no parent part. The temporary file must share the target's folder,
  // because rename cannot cross file systems.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, mkstemp fails below and
  // reports it.
  fs::create_directories(folder, ec);

  // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on `"." + string`.
  std::string name = ".";
  name += target.filename().string();
  // mkstemp replaces the six X in place: for "game.ini" the pattern is ".game.ini.XXXXXX".
  name += ".XXXXXX";
  std::string temp = (folder / name).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) return Fail(error, "cannot create a file in " + folder.string());
  // mkstemp makes the file readable by its owner only; this lets other users read the result.
  fchmod(fd, 0644);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write just goes round again with the rest. Zero counts as failure, so the loop
    // cannot spin without progress.
    if (n <= 0) {
      Fail(error, "cannot write " + temp);
      close(fd);
      unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The file is closed whether or not the flush worked.
  const bool flushed = fsync(fd) == 0;
  // Some file systems report a failed write only at close, so its result counts as well.
  const bool closed = close(fd) == 0;
  if (!flushed || !closed) {
    Fail(error, "cannot flush " + temp);
    unlink(temp.c_str());
    return false;
  }
  // Comes after the flush, so that a crash cannot leave the target's name on a file whose bytes
  // never reached the disk.
  if (rename(temp.c_str(), path.c_str()) != 0) {
    Fail(error, "cannot replace " + path);
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // Failure here is not reported, since the new file is already in place.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error) {
  // Writes exactly the text's bytes, with no terminator and no newline conversion.
  return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

// Creating a file takes both write and search permission on the folder. access checks them for the
// real user, not the effective one.
bool IsWritableFolder(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

}  // namespace qav::platform
