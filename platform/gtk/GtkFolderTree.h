// The install-path dialog's folder tree: a GtkTreeView whose folders are listed when first
// expanded.
#pragma once
#include <gtk/gtk.h>

#include <string>

namespace qav::platform {

// A new tree view over the folder roots; `onSelect(path)` is called when the selection changes.
GtkWidget* NewFolderTree(void (*onSelect)(const std::string& path, void* data), void* data);
// Expands the tree along `path` and selects the deepest folder reached.
void SelectFolder(GtkWidget* tree, const std::string& path);

}  // namespace qav::platform
