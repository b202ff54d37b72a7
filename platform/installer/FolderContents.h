// Entries below a game folder, reached without following links: removing one file or one
// empty folder named by a relative path, and listing what is left.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace qav::platform {

enum class RemoveResult {
  Removed,
  Absent,    // nothing of that kind is there (a link or another kind of entry is left alone)
  NotEmpty,  // a folder that still holds entries
  Failed,    // it is there and could not be removed, or the path is not a plain relative one
};

// Removes the file or link at `relative` ("a/b/c", below the folder `root`). Every folder
// on the way is opened without following links, so a link on the way makes it Absent.
RemoveResult RemoveFileBelow(const std::string& root, const std::string& relative);
// Removes the folder at `relative` below `root` when it is empty.
RemoveResult RemoveFolderBelow(const std::string& root, const std::string& relative);
// Removes the folder `path` itself when it is empty (a link there is Absent).
RemoveResult RemoveEmptyFolder(const std::string& path);

// What is left below `root`: files, links, other entries and empty folders (these with a
// trailing "/"), as relative paths in name order, at most `limit` of them. `total`, when
// given, receives how many there are in all. A folder deeper than kMaxFolderDepth is
// listed as one entry.
std::vector<std::string> ListLeftovers(const std::string& root, size_t limit, size_t* total = nullptr);

}  // namespace qav::platform
