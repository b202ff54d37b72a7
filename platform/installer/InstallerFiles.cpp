// POSIX file operations of the installer pair.
#include "platform/installer/InstallerFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Errors.h"
#include "platform/installer/InstallerText.h"

namespace qav::platform {

namespace {

// Both magic values are compared with statfs's f_type in InspectPath.
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

// Sole owner of a descriptor, closed on every return path. Copying is disabled because two owners
// would close the same number twice.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller and disarms the destructor, so an explicit close whose
  // result matters is not followed by a second one.
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

private:
  int fd_;
};

// Reads errno, so it has to run before any cleanup call that may change it. The constant false
// lets callers return it directly.
bool SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // An interrupted write stored nothing, so it is retried; a short write moves data and size on
    // and the loop sends the remainder.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Returns what one read gives: a count that may be below size, 0 at the end of the file, or -1
// with errno set.
ssize_t ReadSome(int fd, uint8_t* data, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// Removes every entry inside the open folder `dir`; true when all went.
bool RemoveContents(int dir, int depth) {
  // The top folder is depth 0, so a folder nested kMaxFolderDepth (512) levels below it is still
  // emptied and level 513 is refused.
  if (depth > kMaxFolderDepth) return false;
  // closedir also closes the descriptor given to fdopendir, so the listing uses a duplicate and
  // dir stays open for the calls below.
  int listFd = ::dup(dir);
  if (listFd < 0) return false;
  DIR* d = ::fdopendir(listFd);
  if (!d) {
    ::close(listFd);
    return false;
  }
  // Names are gathered before anything is deleted, because removing entries during readdir can
  // make the listing unreliable.
  std::vector<std::string> names;
  while (dirent* ent = ::readdir(d)) {
    if (std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0) continue;
    names.emplace_back(ent->d_name);
  }
  ::closedir(d);
  bool ok = true;
  for (const std::string& name : names) {
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // An entry that vanished since the listing counts as removed; other errors make the result
      // false, but the remaining entries are still tried.
      ok = ok && errno == ENOENT;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // O_NOFOLLOW covers an entry swapped for a link after the fstatat: the open fails instead of
      // leading out of the tree.
      Fd child(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (child.get() < 0) {
        ok = false;
        continue;
      }
      // Unlinking entries needs write and search permission on their folder. A folder of mode 0500
      // gives 0500 != 0700 and is raised to 0700 through the open descriptor.
      if ((st.st_mode & S_IRWXU) != S_IRWXU && st.st_uid == ::geteuid()) ::fchmod(child.get(), 0700);
      // The recursive call stands left of && so it runs even when ok is already false.
      ok = RemoveContents(child.get(), depth + 1) && ok;
      if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) {
      ok = false;
    }
  }
  return ok;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

PathFacts InspectPath(const std::string& path) {
  PathFacts facts;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    facts.exists = true;
    facts.isFolder = S_ISDIR(st.st_mode);
  }
  // The nearest existing ancestor decides which file system the path is on.
  std::filesystem::path probe(path);
  while (::stat(probe.c_str(), &st) != 0) {
    // These errors come from the device rather than from a missing name, so climbing to the parent
    // would report on the wrong file system.
    if (errno == EIO || errno == ENOMEDIUM) {
      facts.mount = MountState::NotReady;
      return facts;
    }
    if (!probe.has_relative_path()) return facts;  // not even the root: a missing mount
    // Climbs one level per failed stat: for "/mnt/a/b" with only "/mnt" present, the probe stops
    // at "/mnt". A relative path that runs out of parents ends as Missing, the default.
    probe = probe.parent_path();
  }
  struct statfs fs;
  if (::statfs(probe.c_str(), &fs) != 0) {
    facts.mount = (errno == EIO || errno == ENOMEDIUM) ? MountState::NotReady : MountState::Missing;
    return facts;
  }
  struct statvfs vfs;
  // The disc test comes before the read-only flag, since discs are normally mounted read-only and
  // would otherwise be reported as ReadOnly.
  if (static_cast<long>(fs.f_type) == kIso9660Magic || static_cast<long>(fs.f_type) == kUdfMagic)
    facts.mount = MountState::OpticalDisc;
  else if (::statvfs(probe.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
    facts.mount = MountState::ReadOnly;
  else
    facts.mount = MountState::Usable;
  return facts;
}

WorkFolder::WorkFolder() {
  std::string base = Env("TMPDIR");
  if (base.empty() || base.front() != '/') base = "/tmp";
  std::string templ = base + "/QAV_TEMP-XXXXXX";
  // mkdtemp replaces the XXXXXX inside templ's own buffer, so templ holds the real folder name
  // afterwards.
  if (!::mkdtemp(templ.data())) throw Error(Tr("无法创建临时文件夹 ") + templ + Tr("：") + std::strerror(errno));
  path_ = templ;
}

WorkFolder::~WorkFolder() { RemoveTree(path_); }

// lstat examines the path itself, so a link to a folder takes the unlink branch and its target is
// untouched. An absent path counts as success.
bool RemoveTree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
  Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) return false;
  if ((st.st_mode & S_IRWXU) != S_IRWXU && st.st_uid == ::geteuid()) ::fchmod(dir.get(), 0700);
  bool ok = RemoveContents(dir.get(), 0);
  // rmdir is attempted even after a partial failure; both it and the emptying must succeed for a
  // true result.
  return ::rmdir(path.c_str()) == 0 && ok;
}

bool CreateFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The answer comes from the final state, not from the creation's result, so a folder that was
  // already there also gives true.
  return std::filesystem::is_directory(path, ec);
}

bool FolderIsEmpty(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) && std::filesystem::is_empty(path, ec) && !ec;
}

CopyResult CopyWithProgress(const std::string& from, const std::string& to, const ProgressFn& progress,
                            std::string* error) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return SetError(error, Tr("无法打开 ") + from), CopyResult::Failed;
  struct stat st;
  if (::fstat(in.get(), &st) != 0) return SetError(error, Tr("无法读取 ") + from), CopyResult::Failed;
  if (!S_ISREG(st.st_mode)) {
    // The fstat before this succeeded and left no meaningful errno, so one is set for SetError to
    // describe.
    errno = EINVAL;
    return SetError(error, Tr("不是普通文件 ") + from), CopyResult::Failed;
  }
  // O_EXCL makes an existing target an error. The unlink calls further down therefore remove only
  // a file created here.
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return SetError(error, Tr("无法创建 ") + to), CopyResult::Failed;
  const uint64_t total = static_cast<uint64_t>(st.st_size);
  std::vector<uint8_t> buf(64 * 1024);
  uint64_t done = 0;
  // Reports zero before the first chunk, so the caller can cancel at once and an empty source
  // still produces one call.
  if (progress && !progress(0, total)) {
    ::unlink(to.c_str());
    return CopyResult::Cancelled;
  }
  for (;;) {
    ssize_t n = ReadSome(in.get(), buf.data(), buf.size());
    if (n < 0) {
      // The error text is taken before the unlink, which could overwrite errno.
      SetError(error, Tr("无法读取 ") + from);
      ::unlink(to.c_str());
      return CopyResult::Failed;
    }
    if (n == 0) break;
    if (!WriteAll(out.get(), buf.data(), static_cast<size_t>(n))) {
      SetError(error, Tr("无法写入 ") + to);
      ::unlink(to.c_str());
      return CopyResult::Failed;
    }
    done += static_cast<uint64_t>(n);
    if (progress && !progress(done, total)) {
      ::unlink(to.c_str());
      return CopyResult::Cancelled;
    }
  }
  // Closed by hand because a delayed write error may surface only here, and the destructor would
  // discard it.
  if (::close(out.release()) != 0) {
    SetError(error, Tr("无法写入 ") + to);
    ::unlink(to.c_str());
    return CopyResult::Failed;
  }
  return CopyResult::Done;
}

bool JoinFiles(const std::vector<std::string>& parts, const std::string& to, std::string* error) {
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return SetError(error, Tr("无法创建 ") + to);
  // One buffer serves all parts, and each part is read to its end before the next is opened. An
  // empty list yields an empty file.
  uint8_t buf[8192];
  for (const std::string& part : parts) {
    Fd in(::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0) return SetError(error, Tr("无法打开 ") + part);
    for (;;) {
      ssize_t n = ReadSome(in.get(), buf, sizeof buf);
      if (n < 0) return SetError(error, Tr("无法读取 ") + part);
      if (n == 0) break;
      if (!WriteAll(out.get(), buf, static_cast<size_t>(n))) return SetError(error, Tr("无法写入 ") + to);
    }
  }
  if (::close(out.release()) != 0) return SetError(error, Tr("无法写入 ") + to);
  return true;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes, unsigned mode,
                        const std::string& mtimeFrom, std::string* error) {
  // Keeping the temporary file in the target's folder puts both on one file system, which rename
  // requires. mkstemp fills in the suffix in place.
  std::string temp = path + ".XXXXXX";
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return SetError(error, Tr("无法创建 ") + path);
  auto fail = [&](const std::string& what) {
    SetError(error, what);
    ::unlink(temp.c_str());
    return false;
  };
  if (!WriteAll(fd.get(), bytes.data(), bytes.size())) return fail(Tr("无法写入 ") + path);
  // mkstemp creates the file as 0600; fchmod then sets the mode without the umask taking bits
  // away.
  if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) return fail(Tr("无法设置权限 ") + path);
  if (!mtimeFrom.empty()) {
    struct stat st;
    if (::stat(mtimeFrom.c_str(), &st) != 0) return fail(Tr("无法读取日期 ") + mtimeFrom);
    // Access time is carried over along with modification time. This follows the last write, which
    // would otherwise reset the modification time.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(fd.get(), times) != 0) return fail(Tr("无法设置日期 ") + path);
  }
  // Data is flushed before the rename, so the final name does not point at unwritten contents. If
  // fsync fails, release is not reached and fd's destructor closes the file.
  if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) return fail(Tr("无法写入 ") + path);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(Tr("无法替换 ") + path);
  return true;
}

std::optional<int64_t> ModifiedTime(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  // Seconds 2 and nanoseconds 5 give 2000000005.
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // Follows links, unlike IsRegularFile. The type test is needed because a searchable folder also
  // passes X_OK.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> ResolvePath(const std::string& path) {
  // With a null buffer realpath allocates the result, which must be released with free.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

std::string ProgramPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir;
  return "/";
}

std::string FindOnPath(const std::string& name) {
  std::string path = Env("PATH");
  size_t start = 0;
  // The <= lets the last entry, which has no colon after it, end the loop: start becomes size + 1.
  // Empty and relative entries are skipped, so the result does not depend on the working folder.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/' && IsExecutableFile(dir + "/" + name)) return dir + "/" + name;
    start = end + 1;
  }
  return {};
}

}  // namespace qav::platform
