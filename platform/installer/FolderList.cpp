// Folder listing for the install-path dialog.
#include "platform/installer/FolderList.h"

#include <algorithm>
#include <filesystem>

#include "platform/installer/InstallerFiles.h"

namespace qav::platform {

namespace fs = std::filesystem;

namespace {

bool HasChildFolder(const fs::path& path) {
  std::error_code ec;
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  // The type check shares ec, but a successful increment clears it, so an entry that cannot be
  // examined is passed over; only a failed open or step ends the scan.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) return true;
  return false;
}

std::string Trimmed(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::vector<FolderNode> FolderRoots() {
  std::string home = Trimmed(HomeFolder());
  std::vector<FolderNode> roots;
  if (home != "/") roots.push_back({home, home, HasChildFolder(home)});
  roots.push_back({"/", "/", true});
  return roots;
}

std::vector<FolderNode> ListChildFolders(const std::string& path) {
  std::vector<FolderNode> out;
  std::error_code ec;
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    // The entry's own error goes to e2: an unreadable type skips that entry, while an iterator
    // error in ec ends the listing with what was gathered so far.
    if (!it->is_directory(e2)) continue;
    out.push_back({it->path().filename().string(), it->path().string(), HasChildFolder(it->path())});
  }
  std::sort(out.begin(), out.end(), [](const FolderNode& a, const FolderNode& b) { return a.name < b.name; });
  return out;
}

std::vector<std::string> FolderChain(const std::string& path) {
  if (path.empty() || path.front() != '/') return {};
  std::string target = Trimmed(fs::path(path).lexically_normal().string());
  std::string root = "/";
  // The added "/" makes the prefix end at a folder boundary, so a home of "/home/u" does not claim
  // "/home/user2".
  for (const FolderNode& r : FolderRoots())
    if (r.path != "/" && (target == r.path || target.rfind(r.path + "/", 0) == 0)) root = r.path;
  std::vector<std::string> chain{root};
  // With root "/home/u" and target "/home/u/docs/x" the rest is "/docs/x", and the chain becomes
  // "/home/u", "/home/u/docs", "/home/u/docs/x".
  std::string rest = target.substr(root.size());
  std::string current = root;
  for (const auto& part : fs::path(rest)) {
    std::string p = part.string();
    if (p.empty() || p == "/") continue;
    current = current == "/" ? "/" + p : current + "/" + p;
    chain.push_back(current);
  }
  return chain;
}

}  // namespace qav::platform
