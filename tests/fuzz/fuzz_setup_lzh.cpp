// Fuzz target: LZH headers, member names and extraction into a scratch folder; nothing may
// appear outside the destination, and everything made is listed below it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/Errors.h"
#include "platform/installer/ArchiveName.h"
#include "platform/installer/FolderContents.h"
#include "platform/installer/InstallerFiles.h"
#include "platform/installer/LzhExtract.h"
#include "platform/installer/LzhHeader.h"
#include "tests/fuzz/FuzzScratch.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Scratch() {
  static const fs::path scratch = [] {
    fs::path p = qav::fuzz::ScratchPath("lzh");
    fs::remove_all(p);
    fs::create_directories(p);
    std::atexit([] { fs::remove_all(Scratch()); });
    return p;
  }();
  return scratch;
}

// True for a path that stays below the folder it is joined to. A trailing slash counts as an empty
// last part, so "a/" is refused as well as "a/../b".
bool PlainRelative(const std::string& path) {
  // Joining an absolute path with operator/ would discard the destination folder, so a leading
  // slash is refused first.
  if (path.empty() || path.front() == '/') return false;
  for (const auto& part : fs::path(path))
    if (part == ".." || part == "." || part.empty()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  const int codePages[] = {950, 932, 936, 949, 1252};
  // The first byte picks the code page and is still part of the archive: 7 gives 7 % 5 = 2, code
  // page 936. Empty input takes 950.
  const int codePage = codePages[size > 0 ? data[0] % 5 : 0];

  // Headers and names alone.
  size_t pos = 0;
  auto read = [&](uint8_t* into, size_t n) {
    // Comparing with what is left avoids overflow in pos + n. A read that does not fit consumes
    // nothing.
    if (n > size - pos) return false;
    std::copy(data + pos, data + pos + n, into);
    pos += n;
    return true;
  };
  try {
    for (int members = 0; members < 64; ++members) {
      auto entry = platform::ReadLzhHeader(read);
      if (!entry) break;
      platform::MemberPath path = platform::SplitMemberPath(entry->rawPath, codePage);
      // A path without a refusal counts as accepted, so it must have at least one part and no part
      // may climb or hold a slash.
      if (path.refusal.empty()) {
        if (path.parts.empty()) std::abort();
        for (const std::string& part : path.parts)
          if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) std::abort();
      }
      // This check keeps pos at or below size; otherwise the unsigned size - pos in read would
      // wrap to a huge number.
      if (entry->packedSize > size - pos) break;
      pos += static_cast<size_t>(entry->packedSize);
    }
  } catch (const Error&) {
  }

  // Extraction: the archive and the destination side by side in the scratch folder.
  const fs::path archive = Scratch() / "a.lzh";
  const fs::path dest = Scratch() / "dest";
  fs::remove_all(dest);
  fs::create_directory(dest);
  std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Declared outside the try block so that what was logged before a failed extraction is still
  // checked and removed below.
  platform::ExtractLog log;
  try {
    platform::ExtractLzhArchive(archive.string(), dest.string(), {codePage}, &log);
  } catch (const Error&) {
  }
  // A member that climbed out with ".." would show up here beside the archive and the destination.
  for (const auto& entry : fs::directory_iterator(Scratch()))
    if (entry.path() != archive && entry.path() != dest) std::abort();
  for (const std::string& f : log.files)
    if (!PlainRelative(f) || fs::is_symlink(dest / f)) std::abort();
  for (const std::string& d : log.createdFolders)
    if (!PlainRelative(d) || !fs::is_directory(dest / d) || fs::is_symlink(dest / d)) std::abort();
  // What was made can be removed again, file by file and folder by folder.
  for (const std::string& f : log.files) platform::RemoveFileBelow(dest.string(), f);
  // Reverse order removes a folder before the parent that was logged ahead of it.
  for (auto it = log.createdFolders.rbegin(); it != log.createdFolders.rend(); ++it)
    platform::RemoveFolderBelow(dest.string(), *it);
  // Anything still here was made without being logged, or could not be removed through its logged
  // name.
  if (!fs::is_empty(dest)) std::abort();
  return 0;
}
