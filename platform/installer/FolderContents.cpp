// Removing and listing entries below a game folder with openat, never following links.
#include "platform/installer/FolderContents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/installer/InstallerFiles.h"

namespace qav::platform {

namespace {

// Removes and lists what lies below a game folder by walking down one component at a time from an
// open descriptor. Each step opens the next folder relative to the last with O_NOFOLLOW, so a link
// put in place of a folder stops the walk instead of leading it elsewhere. Both removers share
// OpenParent to reach the parent folder, then check the entry's type and unlink it through that
// descriptor. The listing recurses over descriptors in the same way.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Sole owner of a descriptor, closed on destruction; -1 means none. Moving empties the source, so
// no descriptor is closed twice.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }

private:
  int fd_;
};

// Splits "a/b/c" into plain components; empty when any is "", "." or "..".
std::vector<std::string> Components(const std::string& relative) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets a trailing slash yield one last empty part, so "a/" is refused as a whole, as are
  // "" and "/a".
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return {};
    parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

// Opens the folder that holds the last component of `relative`, walking from `root`
// without following links. On failure `result` says why (Absent or Failed).
Fd OpenParent(const std::string& root, const std::string& relative, std::string& leaf, RemoveResult& result) {
  std::vector<std::string> parts = Components(relative);
  result = RemoveResult::Failed;
  // The empty test must come first, because size() - 1 would wrap around for an empty list.
  if (parts.empty() || parts.size() - 1 > static_cast<size_t>(kMaxFolderDepth)) return Fd();
  Fd dir(::open(root.c_str(), kFolderFlags));
  if (dir.get() < 0) {
    if (errno == ENOENT) result = RemoveResult::Absent;
    return Fd();
  }
  // Stops before the last component: for "a/b/c" it opens a, then b, and leaves c as `leaf`, which
  // is not opened.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    Fd next(::openat(dir.get(), parts[i].c_str(), kFolderFlags));
    if (next.get() < 0) {
      // Missing, or a file or link where the folder was: what was there is gone.
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) result = RemoveResult::Absent;
      return Fd();
    }
    dir = std::move(next);
  }
  leaf = parts.back();
  return dir;
}

// Lists the entries of `dir`, a folder `depth` levels below the root.
void List(int dir, const std::string& prefix, int depth, size_t limit, std::vector<std::string>& out,
          size_t& total) {
  // closedir also closes the descriptor it was given, so the stream gets a duplicate and `dir`
  // stays usable for fstatat and openat below.
  int listing = ::dup(dir);
  DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!d) {
    if (listing >= 0) ::close(listing);
    return;
  }
  std::vector<std::string> names;
  while (dirent* ent = ::readdir(d)) {
    if (std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0) continue;
    names.emplace_back(ent->d_name);
  }
  ::closedir(d);
  // readdir promises no order; sorting makes the list, and what falls within `limit`, repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    struct stat st;
    bool folder = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    Fd child(folder && depth + 1 <= kMaxFolderDepth ? ::openat(dir, name.c_str(), kFolderFlags) : -1);
    if (child.get() >= 0) {
      const size_t before = total;
      List(child.get(), prefix + name + "/", depth + 1, limit, out, total);
      // A folder with entries is represented by them alone. An empty one, or one that is too deep
      // or cannot be opened, is listed itself: a/x and an empty b give "a/x" and "b/", total 2.
      if (total > before) continue;
    }
    ++total;
    // `total` goes on counting after `out` is full, so the caller can tell how many entries were
    // left out.
    if (out.size() < limit) out.push_back(prefix + name + (folder ? "/" : ""));
  }
}

}  // namespace

RemoveResult RemoveFileBelow(const std::string& root, const std::string& relative) {
  std::string leaf;
  RemoveResult result;
  Fd dir = OpenParent(root, relative, leaf, result);
  if (dir.get() < 0) return result;
  struct stat st;
  if (::fstatat(dir.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? RemoveResult::Absent : RemoveResult::Failed;
  if (S_ISDIR(st.st_mode)) return RemoveResult::Absent;  // a folder put there since
  // Flag 0 removes a link itself, never its target. ENOENT afterwards means the entry vanished
  // between the check and this call.
  if (::unlinkat(dir.get(), leaf.c_str(), 0) == 0) return RemoveResult::Removed;
  return errno == ENOENT ? RemoveResult::Absent : RemoveResult::Failed;
}

RemoveResult RemoveFolderBelow(const std::string& root, const std::string& relative) {
  std::string leaf;
  RemoveResult result;
  Fd dir = OpenParent(root, relative, leaf, result);
  if (dir.get() < 0) return result;
  struct stat st;
  if (::fstatat(dir.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? RemoveResult::Absent : RemoveResult::Failed;
  if (!S_ISDIR(st.st_mode)) return RemoveResult::Absent;
  if (::unlinkat(dir.get(), leaf.c_str(), AT_REMOVEDIR) == 0) return RemoveResult::Removed;
  // Systems may report a folder that still has entries with either code.
  if (errno == ENOTEMPTY || errno == EEXIST) return RemoveResult::NotEmpty;
  return errno == ENOENT ? RemoveResult::Absent : RemoveResult::Failed;
}

// Takes a whole path instead of a root and a relative part, so only the last component is kept
// from being followed as a link.
RemoveResult RemoveEmptyFolder(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? RemoveResult::Absent : RemoveResult::Failed;
  if (!S_ISDIR(st.st_mode)) return RemoveResult::Absent;
  if (::rmdir(path.c_str()) == 0) return RemoveResult::Removed;
  if (errno == ENOTEMPTY || errno == EEXIST) return RemoveResult::NotEmpty;
  return RemoveResult::Failed;
}

// A root that cannot be opened gives an empty list and a total of 0, just like an empty root.
// `total` may be null.
std::vector<std::string> ListLeftovers(const std::string& root, size_t limit, size_t* total) {
  std::vector<std::string> out;
  size_t count = 0;
  Fd dir(::open(root.c_str(), kFolderFlags));
  if (dir.get() >= 0) List(dir.get(), "", 0, limit, out, count);
  if (total) *total = count;
  return out;
}

}  // namespace qav::platform
