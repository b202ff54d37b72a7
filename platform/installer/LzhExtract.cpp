// LZH extraction: our own header parsing and path checks, liblhasa's decoders.
#include "platform/installer/LzhExtract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

extern "C" {
#include <lha_decoder.h>
}

#include "platform/installer/ArchiveName.h"
#include "platform/installer/InstallerFiles.h"
#include "platform/installer/LzhHeader.h"
#include "platform/installer/TextCodec.h"
#include "platform/Errors.h"
#include "platform/installer/InstallerText.h"

namespace qav::platform {

namespace {

// Movable, so EnterFolder can return a folder and the extraction loop can step down by assignment,
// which closes the parent it replaces.
class Fd {
public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      // The old descriptor is closed before the new one is taken; the self-check above keeps that
      // from closing the one being moved.
      reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
};

// Reads from the archive with a known end, so no member can claim bytes it does not have.
struct ArchiveReader {
  // Borrowed from the caller, which keeps the archive open for the reader's lifetime.
  int fd;
  uint64_t size;
  // Stays at or below size, which the subtraction in Read relies on.
  uint64_t pos = 0;

  bool Read(uint8_t* into, size_t n) {
    // Comparing with what remains avoids the overflow that pos + n could have.
    if (n > size - pos) return false;
    size_t got = 0;
    while (got < n) {
      ssize_t r = ::pread(fd, into + got, n - got, static_cast<off_t>(pos + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    // Moves only after the full amount has arrived, so a failed read leaves the position
    // unchanged.
    pos += n;
    return true;
  }
};

// Feeds a decoder the packed bytes of one member and no more.
struct PackedSource {
  ArchiveReader* reader;
  uint64_t left;
};

// Zero means either that the member's bytes are used up or that reading failed. The decoder sees
// both as the end of input, and WriteMember's size and CRC checks judge the result. With 100 bytes
// left, a request for 4096 gets 100 and the next gets 0.
size_t FeedDecoder(void* buf, size_t len, void* data) {
  auto* src = static_cast<PackedSource*>(data);
  size_t n = static_cast<size_t>(std::min<uint64_t>(len, src->left));
  if (n == 0 || !src->reader->Read(static_cast<uint8_t*>(buf), n)) return 0;
  src->left -= n;
  return n;
}

struct DecoderFree {
  void operator()(LHADecoder* d) const { lha_decoder_free(d); }
};

// Gives the member name for messages and the returned list; byte 0xFF, the folder separator in the
// raw path, becomes "/". Names used on disk come from SplitMemberPath instead.
std::string Shown(const std::string& raw, int codePage) {
  std::string text;
  for (char c : raw) text.push_back(static_cast<unsigned char>(c) == 0xFF ? '/' : c);
  return TextToUtf8(text, codePage);
}

[[noreturn]] void Refuse(const std::string& member, const std::string& why) {
  throw Error(Tr("压缩文件中的项目「") + member + Tr("」被拒绝：") + why);
}

// Opens (creating when missing) the folder `name` inside `parent` without following links;
// `created` tells whether it was made here.
Fd EnterFolder(int parent, const std::string& name, const std::string& member, bool& created) {
  created = ::mkdirat(parent, name.c_str(), 0755) == 0;
  // An existing entry is acceptable at this point; the open below decides whether it is a real
  // folder, since a link or a file fails there.
  if (!created && errno != EEXIST) Refuse(member, std::string(Tr("无法创建文件夹：")) + std::strerror(errno));
  Fd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) Refuse(member, Tr("路径中有链接或文件"));
  return fd;
}

// Expects reader.pos at the member's first packed byte and may leave it anywhere up to the end of
// that data; the caller repositions it. The folder descriptor stays the caller's.
void WriteMember(ArchiveReader& reader, const LzhEntry& e, int folder, const std::string& leaf,
                 const std::string& member) {
  // data() on this copy supplies the non-const character pointer the lookup takes.
  std::string method = e.method;
  LHADecoderType* type = lha_decoder_for_name(method.data());
  if (!type) Refuse(member, Tr("不支持的压缩方式 ") + e.method);
  // The decoder keeps a pointer to source, so source is declared first and outlives it.
  PackedSource source{&reader, e.packedSize};
  std::unique_ptr<LHADecoder, DecoderFree> decoder(
      lha_decoder_new(type, FeedDecoder, &source, static_cast<size_t>(e.originalSize)));
  if (!decoder) throw Error(Tr("内存不足"));

  // A fresh temporary name, then a rename: a link or hard link already at the target is
  // replaced, never written through.
  std::string temp = ".qav-part-" + std::to_string(::getpid());
  ::unlinkat(folder, temp.c_str(), 0);
  // Only the execute bits matter: 0100755 and 0104755 both give 0755, while 0100640 or no Unix
  // mode gives 0644.
  const bool executable = e.unixMode && (*e.unixMode & 0111);
  const mode_t mode = executable ? 0755 : 0644;
  Fd out(::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (out.get() < 0) Refuse(member, std::string(Tr("无法创建文件：")) + std::strerror(errno));
  // Callers build the reason, including any strerror text, before this runs, so the unlink cannot
  // change it. Refuse throws, so nothing after a fail call is executed.
  auto fail = [&](const std::string& why) {
    ::unlinkat(folder, temp.c_str(), 0);
    Refuse(member, why);
  };
  std::vector<uint8_t> buf(64 * 1024);
  uint64_t written = 0;
  for (;;) {
    size_t n = lha_decoder_read(decoder.get(), buf.data(), buf.size());
    if (n == 0) break;
    written += n;
    // Checked before the chunk is written, so the file on disk never grows beyond the declared
    // size.
    if (written > e.originalSize) fail(Tr("数据长度不符"));
    size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(out.get(), buf.data() + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) fail(std::string(Tr("无法写入：")) + std::strerror(errno));
      done += static_cast<size_t>(w);
    }
  }
  if (written != e.originalSize) fail(Tr("数据不完整"));
  // The decoder's CRC covers the output read so far, so it is compared only after the loop has
  // drained it.
  if (lha_decoder_get_crc(decoder.get()) != e.crc) fail(Tr("CRC 校验错误"));
  // fchmod restores bits the umask removed at creation, and close can report a late write error.
  if (::fchmod(out.get(), mode) != 0 || ::close(out.release()) != 0) fail(Tr("无法写入"));
  // The final name appears only after size, CRC and close have succeeded, so a damaged member
  // leaves an existing file as it was.
  if (::renameat(folder, temp.c_str(), folder, leaf.c_str()) != 0) fail(std::string(Tr("无法写入：")) + std::strerror(errno));
}

}  // namespace

// Works member by member and throws at the first refusal. Members finished before that stay on
// disk, and log, filled as the work proceeds, already names them.
std::vector<std::string> ExtractLzhArchive(const std::string& archive, const std::string& destination,
                                           const ExtractOptions& options, ExtractLog* log) {
  Fd file(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw Error(Tr("无法打开压缩文件 ") + archive + Tr("：") + std::strerror(errno));
  struct stat st;
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw Error(Tr("无法读取压缩文件 ") + archive);
  Fd root(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (root.get() < 0) throw Error(Tr("无法打开目标文件夹 ") + destination + Tr("：") + std::strerror(errno));

  ArchiveReader reader{file.get(), static_cast<uint64_t>(st.st_size)};
  std::vector<std::string> written;
  auto read = [&reader](uint8_t* into, size_t n) { return reader.Read(into, n); };
  while (auto entry = ReadLzhHeader(read)) {
    const LzhEntry& e = *entry;
    const std::string member = Shown(e.rawPath, options.codePage);
    MemberPath path = SplitMemberPath(e.rawPath, options.codePage);
    if (!path.refusal.empty()) Refuse(member, path.refusal);
    if (e.unixMode) {
      // The top bits hold the file type: 0120000 is a link, 0100000 a regular file, 0040000 a
      // folder. Zero means no type was recorded and is accepted.
      unsigned kind = *e.unixMode & 0170000u;
      if (kind == 0120000u) Refuse(member, Tr("链接"));
      if (kind != 0 && kind != 0100000u && kind != 0040000u) Refuse(member, Tr("设备文件"));
    }
    // Also guarantees that the sum for dataEnd below cannot overflow or pass the end of the
    // archive.
    if (e.packedSize > reader.size - reader.pos) Refuse(member, Tr("数据超出压缩文件"));
    const uint64_t dataEnd = reader.pos + e.packedSize;
    const bool folderOnly = e.IsDirectory() || (e.unixMode && (*e.unixMode & 0170000u) == 0040000u);

    // A file "a/b/c.txt" has three parts and needs two folders; a folder member "a/b" needs both
    // of its parts.
    const size_t folders = folderOnly ? path.parts.size() : path.parts.size() - 1;
    if (folders > static_cast<size_t>(kMaxFolderDepth))
      Refuse(member, Tr("文件夹超过 ") + std::to_string(kMaxFolderDepth) + Tr(" 层"));
    // Works on a duplicate because the loop replaces folder at each level, and root must stay open
    // for the next member.
    Fd folder(::dup(root.get()));
    std::string relative;
    for (size_t i = 0; i < folders; ++i) {
      relative += (i ? "/" : "") + path.parts[i];
      bool created = false;
      // The child is opened relative to its parent before the assignment closes the parent, so no
      // step resolves a longer path again.
      folder = EnterFolder(folder.get(), path.parts[i], member, created);
      if (created && log) log->createdFolders.push_back(relative);
    }
    if (!folderOnly) {
      WriteMember(reader, e, folder.get(), path.parts.back(), member);
      // Reached only when WriteMember returns, so the log lists completed files only.
      if (log) log->files.push_back(relative + (relative.empty() ? "" : "/") + path.parts.back());
    }
    // The decoder may stop before using all packed bytes, and a folder member's data is not read
    // at all; the next header starts here in either case.
    reader.pos = dataEnd;
    written.push_back(member);
  }
  return written;
}

}  // namespace qav::platform
