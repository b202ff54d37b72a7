// Folders of the running game and case-insensitive file lookup inside them.
#include "player/core/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/SettingsStore.h"

namespace qav {

namespace fs = std::filesystem;

namespace {

std::string& GameFolderRef() {
  static std::string folder;
  return folder;
}

std::string& ProgramFolderRef() {
  static std::string folder;
  return folder;
}

std::map<std::string, std::vector<std::string>>& Listings() {
  static std::map<std::string, std::vector<std::string>> listings;
  return listings;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

const std::vector<std::string>& Listing(const std::string& folder) {
  auto& cache = Listings();
  auto it = cache.find(folder);
  if (it != cache.end()) return it->second;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator d(folder.empty() ? "." : folder, ec), end; !ec && d != end; d.increment(ec))
    names.push_back(d->path().filename().string());
  std::sort(names.begin(), names.end());
  return cache.emplace(folder, std::move(names)).first->second;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

const std::string& GameFolder() { return GameFolderRef(); }
void SetGameFolder(const std::string& folder) { GameFolderRef() = IncludeDelimiter(folder); }
const std::string& ProgramFolder() { return ProgramFolderRef(); }
void SetProgramFolder(const std::string& folder) { ProgramFolderRef() = IncludeDelimiter(folder); }

std::string IncludeDelimiter(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

std::string TempFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string folder = env && *env ? env : "/tmp";
  if (folder.size() > 259) folder = "/tmp";
  return IncludeDelimiter(folder);
}

std::string UserDataFolder() { return IncludeDelimiter(platform::DocumentsFolder()); }

std::string ResolveCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  // Walk from the root (or the current folder) component by component.
  std::string resolved;
  size_t pos = 0;
  if (path.front() == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty() || part == "." || part == "..") {
      if (!part.empty()) resolved += part + "/";
      continue;
    }
    std::string exact = resolved + part;
    if (!Exists(exact)) {
      bool found = false;
      for (const auto& name : Listing(resolved))
        if (SameIgnoringCase(name, part)) {
          exact = resolved + name;
          found = true;
          break;
        }
      if (!found) return path;
    }
    resolved = exact;
    if (pos <= path.size()) resolved += '/';
  }
  return resolved;
}

bool FileExistsAnyCase(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(ResolveCase(path), ec);
}

void ForgetFolderListings() { Listings().clear(); }

}  // namespace qav
