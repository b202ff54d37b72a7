// Folder tree with on-demand listing.
#include "platform/gtk/GtkFolderTree.h"

#include <vector>

#include "platform/installer/FolderList.h"

namespace qav::platform {

namespace {

// Store columns in the order of the types given to gtk_tree_store_new; kColumns is their number.
// kLoaded is true once a row needs no more listing.
enum Column { kName, kPath, kLoaded, kColumns };

struct TreeData {
  void (*onSelect)(const std::string&, void*);
  void* data;
};

// A folder without children starts as loaded, so LoadChildren returns early for it. One with
// children gets a placeholder row, because GTK draws an expander just for rows that have a child.
void AddNode(GtkTreeStore* store, GtkTreeIter* parent, const FolderNode& node) {
  GtkTreeIter it;
  gtk_tree_store_append(store, &it, parent);
  gtk_tree_store_set(store, &it, kName, node.name.c_str(), kPath, node.path.c_str(), kLoaded, !node.hasChildren, -1);
  if (node.hasChildren) {
    GtkTreeIter dummy;  // shows the expander until the folder is listed
    gtk_tree_store_append(store, &dummy, &it);
    gtk_tree_store_set(store, &dummy, kName, "", kPath, "", kLoaded, TRUE, -1);
  }
}

void LoadChildren(GtkTreeStore* store, GtkTreeIter* it) {
  gboolean loaded = FALSE;
  gchar* path = nullptr;
  // The model hands out a copy of the string, which has to be freed even when the row turns out to
  // be loaded.
  gtk_tree_model_get(GTK_TREE_MODEL(store), it, kLoaded, &loaded, kPath, &path, -1);
  std::string folder = path ? path : "";
  g_free(path);
  if (loaded) return;
  // The mark makes a later expansion reuse the rows; collapsing and reopening a folder does not
  // list it again.
  gtk_tree_store_set(store, it, kLoaded, TRUE, -1);
  GtkTreeIter child;
  while (gtk_tree_model_iter_children(GTK_TREE_MODEL(store), &child, it)) gtk_tree_store_remove(store, &child);
  // The placeholder is gone by now, so a folder whose listing is empty loses its expander.
  for (const FolderNode& node : ListChildFolders(folder)) AddNode(store, it, node);
}

gboolean OnTestExpand(GtkTreeView* view, GtkTreeIter* it, GtkTreePath*, gpointer) {
  // Null while the view is not realized, for example when SelectFolder expands rows before the
  // window is shown; the cursor steps are then skipped.
  GdkWindow* win = gtk_widget_get_window(GTK_WIDGET(view));
  GdkCursor* wait = win ? gdk_cursor_new_from_name(gdk_window_get_display(win), "wait") : nullptr;
  if (win) gdk_window_set_cursor(win, wait);
  LoadChildren(GTK_TREE_STORE(gtk_tree_view_get_model(view)), it);
  if (win) gdk_window_set_cursor(win, nullptr);
  if (wait) g_object_unref(wait);
  // FALSE lets the expansion go ahead, now with the real rows in place.
  return FALSE;
}

void OnSelectionChanged(GtkTreeSelection* sel, gpointer user) {
  auto* d = static_cast<TreeData*>(user);
  GtkTreeModel* model = nullptr;
  GtkTreeIter it;
  // "changed" also arrives when the selection becomes empty; the callback is not told about that.
  if (!gtk_tree_selection_get_selected(sel, &model, &it)) return;
  gchar* path = nullptr;
  gtk_tree_model_get(model, &it, kPath, &path, -1);
  // The empty path of a placeholder row is not reported.
  if (path && *path) d->onSelect(path, d->data);
  g_free(path);
}

// Looks through one level, the top one when `parent` is null, and compares full paths, not shown
// names. Rows that are not listed yet cannot be found, so the parent has to be expanded first.
bool FindChild(GtkTreeModel* model, GtkTreeIter* parent, const std::string& path, GtkTreeIter* out) {
  GtkTreeIter it;
  if (!(parent ? gtk_tree_model_iter_children(model, &it, parent) : gtk_tree_model_get_iter_first(model, &it)))
    return false;
  do {
    gchar* p = nullptr;
    gtk_tree_model_get(model, &it, kPath, &p, -1);
    bool match = p && path == p;
    g_free(p);
    if (match) {
      *out = it;
      return true;
    }
  } while (gtk_tree_model_iter_next(model, &it));
  return false;
}

}  // namespace

GtkWidget* NewFolderTree(void (*onSelect)(const std::string&, void*), void* data) {
  GtkTreeStore* store = gtk_tree_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_BOOLEAN);
  for (const FolderNode& root : FolderRoots()) AddNode(store, nullptr, root);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds its own reference, so the store now lives as long as the view.
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
  GtkCellRenderer* icon = gtk_cell_renderer_pixbuf_new();
  g_object_set(icon, "icon-name", "folder", nullptr);
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  gtk_tree_view_column_pack_start(column, icon, FALSE);
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  gtk_tree_view_column_pack_start(column, text, TRUE);
  gtk_tree_view_column_add_attribute(column, text, "text", kName);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
  auto* d = new TreeData{onSelect, data};
  // Ties the TreeData to the view, which deletes it when it goes. `data` itself stays the caller's
  // and must outlive the tree.
  g_object_set_data_full(G_OBJECT(view), "qav-tree", d, [](gpointer p) { delete static_cast<TreeData*>(p); });
  g_signal_connect(view, "test-expand-row", G_CALLBACK(OnTestExpand), nullptr);
  g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), "changed", G_CALLBACK(OnSelectionChanged), d);
  return view;
}

// Walks down from the top level one path at a time and selects the deepest folder that has a row.
// If the first two of three steps are found, the second is selected.
void SelectFolder(GtkWidget* tree, const std::string& path) {
  GtkTreeView* view = GTK_TREE_VIEW(tree);
  GtkTreeModel* model = gtk_tree_view_get_model(view);
  std::vector<std::string> chain = FolderChain(path);
  GtkTreeIter current;
  bool have = false;
  for (const std::string& step : chain) {
    GtkTreeIter next;
    if (have) {
      GtkTreePath* tp = gtk_tree_model_get_path(model, &current);
      // Expanding emits "test-expand-row", whose handler lists the folder, so FindChild below has
      // rows to search. The selected folder itself is not opened on a full match, since this runs
      // only ahead of a further step.
      gtk_tree_view_expand_row(view, tp, FALSE);
      gtk_tree_path_free(tp);
    }
    if (!FindChild(model, have ? &current : nullptr, step, &next)) break;
    current = next;
    have = true;
  }
  if (!have) return;
  GtkTreePath* tp = gtk_tree_model_get_path(model, &current);
  // This emits "changed", so the onSelect callback runs here just as it does for a click.
  gtk_tree_selection_select_path(gtk_tree_view_get_selection(view), tp);
  gtk_tree_view_scroll_to_cell(view, tp, nullptr, TRUE, 0.5f, 0.0f);
  gtk_tree_path_free(tp);
}

}  // namespace qav::platform
