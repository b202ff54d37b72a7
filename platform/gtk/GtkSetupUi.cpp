// The installer's GTK dialogs: gradient background, first dialog, install-path dialog,
// disk requests and copy progress.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gtk/GtkCommon.h"
#include "platform/gtk/GtkFolderTree.h"
#include "platform/gtk/GtkSetup.h"
#include "platform/installer/InstallerText.h"

namespace qav::platform {

namespace {

// 64 horizontal bands from dark blue to near white, pen width height / 64 + 2.
gboolean PaintBackground(GtkWidget* widget, cairo_t* cr, gpointer) {
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  // The division is in integers: at height 768 the pen is 768 / 64 + 2 = 14, while the lines lie
  // about 12 pixels apart, so neighbouring bands overlap and leave no gap.
  const double pen = height / 64 + 2;
  cairo_set_line_width(cr, pen);
  for (int i = 0; i < 64; ++i) {
    cairo_set_source_rgb(cr, 4 * i / 255.0, 4 * i / 255.0, (128 + 2 * i) / 255.0);
    // The pen stays inside the frame: the first line hangs below y = 0, the last above the bottom.
    double y = static_cast<double>(i * height / 63);
    // A line is centred on its y: with height 768 and pen 14, band 0 moves from y = 0 to 7 and
    // band 63 from 768 to 761.
    y = std::clamp(y, pen / 2, height - pen / 2);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, width, y);
    cairo_stroke(cr);
  }
  return TRUE;
}

// Puts `child` in a titled frame. `child` must itself be a container, since the 6-pixel border is
// set on it; the frame then holds it, so callers pack only the frame.
GtkWidget* Framed(const char* title, GtkWidget* child) {
  GtkWidget* frame = gtk_frame_new(title);
  gtk_container_set_border_width(GTK_CONTAINER(child), 6);
  gtk_container_add(GTK_CONTAINER(frame), child);
  return frame;
}

class GtkSetupUi;

// The install-path dialog: folder tree plus a text field; OK judges the path.
struct PathDialog {
  // Borrowed from the GtkSetupUi that opened the dialog. The struct itself sits on ChoosePath's
  // stack and its address goes to the signal handlers, so the dialog has to be destroyed before
  // ChoosePath returns.
  const InstallPathRules* rules;
  GtkWidget* dialog;
  GtkWidget* entry;
  GtkWidget* ok;
};

// Copies the tree's choice into the text field. When that changes the text, the "changed" signal
// runs OnPathEdited, which judges OK again; ChoosePath reads the path from the field and never
// from the tree.
void OnFolderSelected(const std::string& path, void* data) {
  auto* d = static_cast<PathDialog*>(data);
  gtk_entry_set_text(GTK_ENTRY(d->entry), path.c_str());
}

// Runs on every "changed" signal and once by hand from ChoosePath with a null editable, so it must
// reach the entry through `data` and not through its first argument.
void OnPathEdited(GtkEditable*, gpointer data) {
  auto* d = static_cast<PathDialog*>(data);
  gtk_widget_set_sensitive(d->ok, d->rules->IsAcceptableText(gtk_entry_get_text(GTK_ENTRY(d->entry))));
}

// The install-path dialog's questions and errors, as message boxes.
class GtkPathBoxes : public PathBoxes {
public:
  explicit GtkPathBoxes(const std::string& title) : title_(title) {}
  bool AskYesNo(const std::string& question) override { return GtkQuestion(title_, question); }
  void ShowError(const std::string& text) override { GtkErrorBox(title_, text); }

private:
  // A reference, not a copy: the string must outlive the boxes. ChoosePath passes GtkSetupUi's own
  // title_.
  const std::string& title_;
};

// Runs the installer's dialogs over one background window that lives as long as the object.
// Between dialogs the caller's code holds the main loop, so methods that open, change or close a
// window call Pump to let GTK catch up.
class GtkSetupUi : public SetupUi {
public:
  GtkSetupUi(std::string appTitle, const InstallPathRules& pathRules)
      : title_(std::move(appTitle)), pathRules_(pathRules) {
    background_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(background_), title_.c_str());
    gtk_window_set_decorated(GTK_WINDOW(background_), FALSE);
    // Used when no monitor is found. A display may name no primary monitor, and then its monitor 0
    // is taken.
    GdkRectangle area{0, 0, 1024, 768};
    GdkDisplay* display = gdk_display_get_default();
    if (GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr)
      gdk_monitor_get_geometry(monitor, &area);
    else if (display && gdk_display_get_n_monitors(display) > 0)
      gdk_monitor_get_geometry(gdk_display_get_monitor(display, 0), &area);
    gtk_window_move(GTK_WINDOW(background_), area.x, area.y);
    gtk_window_set_default_size(GTK_WINDOW(background_), area.width, area.height);
    GtkWidget* paint = gtk_drawing_area_new();
    g_signal_connect(paint, "draw", G_CALLBACK(PaintBackground), nullptr);
    gtk_container_add(GTK_CONTAINER(background_), paint);
    gtk_widget_show_all(background_);
    // Full screen is a request that the window manager may ignore; the size and position set above
    // then still make the undecorated window match the chosen monitor.
    gtk_window_fullscreen(GTK_WINDOW(background_));
  }
  ~GtkSetupUi() override { gtk_widget_destroy(background_); }

  // Returns true on the start button. ChoosePath writes an accepted path to `state.root` at once,
  // so it stays changed even if this dialog is then cancelled; the two options are written back
  // only on OK.
  bool RunFirstDialog(FirstDialogState& state) override {
    GtkWidget* d = gtk_dialog_new_with_buttons(Tr(state.caption.c_str()), GTK_WINDOW(background_), GTK_DIALOG_MODAL,
                                               Tr("开始安装"), GTK_RESPONSE_OK, Tr("取消"), GTK_RESPONSE_CANCEL, nullptr);
    gtk_window_set_position(GTK_WINDOW(d), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(d), FALSE);
    gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(d));
    gtk_box_set_spacing(GTK_BOX(box), 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new(state.label1.c_str()), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new(state.label2.c_str()), FALSE, FALSE, 0);

    // The dashed path box: read-only text and a small "..." button.
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    rootEntry_ = gtk_entry_new();
    gtk_editable_set_editable(GTK_EDITABLE(rootEntry_), FALSE);
    gtk_entry_set_width_chars(GTK_ENTRY(rootEntry_), 40);
    gtk_entry_set_text(GTK_ENTRY(rootEntry_), state.root.c_str());
    GtkWidget* dots = gtk_button_new_with_label(Tr("…"));
    gtk_box_pack_start(GTK_BOX(row), rootEntry_, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), dots, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), Framed(Tr("默认安装路径"), row), FALSE, FALSE, 0);
    firstDialog_ = d;
    root_ = &state.root;
    g_signal_connect(dots, "clicked", G_CALLBACK(+[](GtkButton*, gpointer ui) { static_cast<GtkSetupUi*>(ui)->ChoosePath(); }), this);
    g_signal_connect(rootEntry_, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer ui) -> gboolean {
      // GTK reports a double click as an extra event after the single presses, so it opens the
      // dialog once. FALSE lets the entry handle the press too.
      if (e->type == GDK_2BUTTON_PRESS) static_cast<GtkSetupUi*>(ui)->ChoosePath();
      return FALSE;
    }), this);
    g_signal_connect(rootEntry_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer ui) -> gboolean {
      if (e->keyval != GDK_KEY_space) return FALSE;
      static_cast<GtkSetupUi*>(ui)->ChoosePath();
      return TRUE;
    }), this);

    GtkWidget* options = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    GtkWidget* check1 = gtk_check_button_new_with_label(Tr("添加游戏的快捷方式到开始菜单"));
    GtkWidget* check2 = gtk_check_button_new_with_label(Tr("包含游戏的卸载功能"));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check1), state.shortcut);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check2), state.uninstall);
    if (const char* v = std::getenv("QAV_DIALOG_OPTIONS"); v && AutopilotOn()) {
      // Tests choose the options the way a user would tick them.
      std::string opts = v;
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check1), opts.find("shortcut") != std::string::npos);
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check2), opts.find("uninstall") != std::string::npos);
    }
    gtk_box_pack_start(GTK_BOX(options), check1, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(options), check2, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), Framed(Tr("选项"), options), FALSE, FALSE, 0);
    gtk_widget_show_all(d);

    const char* shot = std::getenv("QAV_DIALOG_SNAPSHOT");
    int autoResponse = AutopilotValue() == "start" ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL;
    if (AutopilotValue() == "path") {
      // Tests open the install-path dialog the way the "..." button does, then cancel.
      g_timeout_add(100, [](gpointer ui) -> gboolean {
        static_cast<GtkSetupUi*>(ui)->ChoosePath();
        return G_SOURCE_REMOVE;
      }, this);
    }
    int r = RunDialog(GTK_DIALOG(d), autoResponse, shot ? shot : "");
    if (r == GTK_RESPONSE_OK) {
      state.shortcut = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check1));
      state.uninstall = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check2));
    }
    gtk_widget_destroy(d);
    // With these two cleared, ChoosePath returns at once, before it could touch rootEntry_, whose
    // widget has gone with the dialog.
    firstDialog_ = nullptr;
    root_ = nullptr;
    Pump();
    return r == GTK_RESPONSE_OK;
  }

  // Asks until the user confirms or gives up. The folder button opens a chooser, stores the pick
  // in `folder` and goes round again so that the box shows it. `folder` can therefore have changed
  // even when the result is false.
  bool AskForDisk(const std::string& text, std::string& folder) override {
    for (;;) {
      GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(background_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                              GTK_BUTTONS_NONE, "%s", text.c_str());
      gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box), "%s", folder.c_str());
      gtk_window_set_title(GTK_WINDOW(box), title_.c_str());
      gtk_dialog_add_buttons(GTK_DIALOG(box), Tr("选择文件夹…"), 1, Tr("确定"), GTK_RESPONSE_OK, Tr("取消"), GTK_RESPONSE_CANCEL,
                             nullptr);
      gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
      int r = RunDialog(GTK_DIALOG(box), GTK_RESPONSE_OK);
      gtk_widget_destroy(box);
      Pump();
      if (r == GTK_RESPONSE_OK) return true;
      // GTK's own response codes are negative, so 1 cannot clash with them. Cancel and closing the
      // box both end here.
      if (r != 1) return false;
      GtkWidget* chooser = gtk_file_chooser_dialog_new(Tr("选择文件夹"), GTK_WINDOW(background_),
                                                       GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, Tr("取消"),
                                                       GTK_RESPONSE_CANCEL, Tr("确定"), GTK_RESPONSE_ACCEPT, nullptr);
      gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
      if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        // Null when the choice has no local path; `folder` then keeps its value. The string
        // belongs to the caller, hence g_free.
        if (gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
          folder = f;
          g_free(f);
        }
      }
      gtk_widget_destroy(chooser);
      Pump();
    }
  }

  void ShowInfo(const std::string& text) override { GtkInfoBox(title_, text); }
  void ShowError(const std::string& text) override { GtkErrorBox(title_, text); }
  void Report(const std::string&) override {}

  void SetBusy(bool busy) override {
    GdkWindow* win = gtk_widget_get_window(background_);
    if (!win) return;
    GdkCursor* cursor = busy ? gdk_cursor_new_from_name(gdk_window_get_display(win), "wait") : nullptr;
    gdk_window_set_cursor(win, cursor);
    // The window keeps its own reference to the cursor. When not busy, the null cursor brings back
    // the default one.
    if (cursor) g_object_unref(cursor);
    Pump();
  }

  // Opens the progress window and returns the function that moves its bar. That function uses
  // `this` and bar_, so call it only before EndCopy and while the object lives; it returns false
  // once Cancel has been pressed.
  ProgressFn BeginCopy(const std::string& what) override {
    cancelled_ = false;
    progress_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(progress_), title_.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(progress_), GTK_WINDOW(background_));
    gtk_window_set_modal(GTK_WINDOW(progress_), TRUE);
    gtk_window_set_position(GTK_WINDOW(progress_), GTK_WIN_POS_CENTER);
    gtk_window_set_deletable(GTK_WINDOW(progress_), FALSE);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new((Tr("正在复制 ") + what).c_str()), FALSE, FALSE, 0);
    bar_ = gtk_progress_bar_new();
    gtk_widget_set_size_request(bar_, 360, -1);
    gtk_box_pack_start(GTK_BOX(box), bar_, FALSE, FALSE, 0);
    GtkWidget* cancel = gtk_button_new_with_label(Tr("取消"));
    g_signal_connect(cancel, "clicked", G_CALLBACK(+[](GtkButton*, gpointer flag) { *static_cast<bool*>(flag) = true; }),
                     &cancelled_);
    gtk_box_pack_end(GTK_BOX(box), cancel, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(progress_), box);
    gtk_widget_show_all(progress_);
    Pump();
    return [this](uint64_t done, uint64_t total) {
      // 50 of 200 sets the bar to 0.25. A total of 0 has no fraction to work out and shows a full
      // bar.
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar_), total ? static_cast<double>(done) / total : 1.0);
      // A click on Cancel is handled inside this call, so the flag read next already includes it.
      // Without the call the window would freeze during the copy.
      Pump();
      return !cancelled_;
    };
  }

  void EndCopy() override {
    if (progress_) gtk_widget_destroy(progress_);
    // The bar was destroyed along with its window, so both pointers are cleared together; a second
    // EndCopy then finds nothing to destroy.
    progress_ = bar_ = nullptr;
    Pump();
  }

  // Runs the install-path dialog on top of the first one. On OK, pathRules_.Accept judges the
  // field's text: a refusal shows the dialog again with the text kept, while an accepted path goes
  // to both the caller's state and the first dialog's path box.
  void ChoosePath() {
    if (!firstDialog_ || !root_) return;
    PathDialog pd{};
    pd.rules = &pathRules_;
    pd.dialog = gtk_dialog_new_with_buttons(Tr("默认安装路径"), GTK_WINDOW(firstDialog_), GTK_DIALOG_MODAL, nullptr, nullptr);
    pd.ok = gtk_dialog_add_button(GTK_DIALOG(pd.dialog), Tr("确定(_O)"), GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(pd.dialog), Tr("取消"), GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(pd.dialog), GTK_RESPONSE_OK);
    gtk_window_set_position(GTK_WINDOW(pd.dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    gtk_window_set_default_size(GTK_WINDOW(pd.dialog), 420, 420);
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(pd.dialog));
    gtk_box_set_spacing(GTK_BOX(box), 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 8);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    // No folder may be selected before pd.entry exists, because OnFolderSelected writes to it;
    // SelectFolder is therefore called only after the entry is made.
    GtkWidget* tree = NewFolderTree(OnFolderSelected, &pd);
    gtk_container_add(GTK_CONTAINER(scroll), tree);
    gtk_box_pack_start(GTK_BOX(box), scroll, TRUE, TRUE, 0);
    pd.entry = gtk_entry_new();
    gtk_entry_set_max_length(GTK_ENTRY(pd.entry), static_cast<gint>(pathRules_.MaxLength()));
    gtk_entry_set_activates_default(GTK_ENTRY(pd.entry), TRUE);
    g_signal_connect(pd.entry, "changed", G_CALLBACK(OnPathEdited), &pd);
    gtk_box_pack_start(GTK_BOX(box), pd.entry, FALSE, FALSE, 0);
    gtk_entry_set_text(GTK_ENTRY(pd.entry), root_->c_str());
    // Setting an entry to the text it already holds, such as an empty root, sends no "changed"
    // signal, so OK's state is worked out once by hand.
    OnPathEdited(nullptr, &pd);
    gtk_widget_show_all(pd.dialog);
    SelectFolder(tree, *root_);

    const char* shot = std::getenv("QAV_DIALOG_PATH_SNAPSHOT");
    for (int attempt = 0;; ++attempt) {
      if (AutopilotOn() && attempt > 0) break;  // an automatic OK is tried once
      if (RunDialog(GTK_DIALOG(pd.dialog), GTK_RESPONSE_OK, shot ? shot : "") != GTK_RESPONSE_OK) break;
      GtkPathBoxes boxes(title_);
      auto accepted = pathRules_.Accept(gtk_entry_get_text(GTK_ENTRY(pd.entry)), boxes);
      if (accepted) {
        *root_ = *accepted;
        gtk_entry_set_text(GTK_ENTRY(rootEntry_), accepted->c_str());
        break;
      }
    }
    gtk_widget_destroy(pd.dialog);
  }

private:
  // Handles events until none is pending and does not wait for more. Signal handlers run inside
  // it, so members such as cancelled_ can change during the call.
  static void Pump() {
    while (gtk_events_pending()) gtk_main_iteration();
  }

  std::string title_;
  const InstallPathRules& pathRules_;
  GtkWidget* background_ = nullptr;
  GtkWidget* firstDialog_ = nullptr;
  GtkWidget* rootEntry_ = nullptr;
  std::string* root_ = nullptr;
  GtkWidget* progress_ = nullptr;
  GtkWidget* bar_ = nullptr;
  bool cancelled_ = false;
};

struct IdleRun {
  const std::function<int(SetupUi&)>* body;
  GtkSetupUi* ui;
  int result;
};

}  // namespace

// What the callback uses lives in this stack frame or the caller's, which stays valid because
// gtk_main blocks until the callback quits it. The whole of `body` runs inside that one callback,
// so its dialogs rely on nested loops and Pump.
int RunSetupDialogs(const std::string& appTitle, const InstallPathRules& pathRules,
                    const std::function<int(SetupUi&)>& body) {
  g_set_application_name(appTitle.c_str());
  GtkSetupUi ui(appTitle, pathRules);
  IdleRun run{&body, &ui, 1};
  // The installation starts at the first idle moment, so the gradient is on screen first.
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* r = static_cast<IdleRun*>(data);
        r->result = (*r->body)(*r->ui);
        // This ends the innermost running loop. The dialogs' loops have finished once body
        // returns, so it is the gtk_main below that stops.
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      &run);
  gtk_main();
  return run.result;
}

}  // namespace qav::platform
