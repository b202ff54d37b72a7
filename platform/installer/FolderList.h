// Folder listing for the install-path dialog's tree: roots, child folders listed on
// demand, and the chain of folders that leads to a path.
#pragma once
#include <string>
#include <vector>

namespace qav::platform {

struct FolderNode {
  std::string name;   // shown text
  std::string path;   // absolute path
  bool hasChildren;   // shows an expander
};

// The tree's roots: the home folder and the file system root.
std::vector<FolderNode> FolderRoots();
// Child folders of `path` (hidden ones too, links to folders too), ordered by name.
std::vector<FolderNode> ListChildFolders(const std::string& path);
// The root that holds `path` (the deepest matching root) and the folders from it down to
// `path`, as absolute paths; empty when `path` is not absolute.
std::vector<std::string> FolderChain(const std::string& path);

}  // namespace qav::platform
