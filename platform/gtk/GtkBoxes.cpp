// Display start-up, message boxes and modal runs with the test autopilot.
#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/gtk/GtkCommon.h"
#include "platform/gtk/GtkSetup.h"

namespace qav::platform {

namespace {

// Lives on the stack of RunDialog, so the timer that points to it must be gone before that
// function returns.
struct AutoAnswer {
  GtkDialog* dialog;
  int response;
  std::string snapshot;
  bool fired = false;
};

gboolean AnswerNow(gpointer data) {
  auto* a = static_cast<AutoAnswer*>(data);
  // Tells RunDialog that this source removes itself through G_SOURCE_REMOVE and must not be
  // removed a second time.
  a->fired = true;
  if (!a->snapshot.empty()) {
    while (gtk_events_pending()) gtk_main_iteration();
    // The root window covers the whole screen, so the picture shows more than the dialog.
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    if (shot) {
      gdk_pixbuf_save(shot, a->snapshot.c_str(), "png", nullptr, nullptr);
      g_object_unref(shot);
    }
  }
  gtk_dialog_response(a->dialog, a->response);
  return G_SOURCE_REMOVE;
}

int MessageBox(const std::string& caption, const std::string& text, GtkMessageType type, GtkButtonsType buttons,
               int autoResponse) {
  // The text goes through "%s" so that a '%' in it is not read as a format.
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  int r = RunDialog(GTK_DIALOG(box), autoResponse);
  // gtk_dialog_run leaves the dialog alive, so it is destroyed here once the response is known.
  gtk_widget_destroy(box);
  return r;
}

}  // namespace

// Being set is enough: an empty value also turns the autopilot on.
bool AutopilotOn() { return std::getenv("QAV_DIALOG_AUTOPILOT") != nullptr; }
std::string AutopilotValue() {
  const char* v = std::getenv("QAV_DIALOG_AUTOPILOT");
  return v ? v : "";
}

int RunDialog(GtkDialog* dialog, int autoResponse, const std::string& snapshot) {
  AutoAnswer answer{dialog, autoResponse, snapshot};
  guint source = 0;
  // The timer fires inside the main loop that gtk_dialog_run starts, 400 ms later at the earliest,
  // which gives the dialog time to be drawn.
  if (AutopilotOn()) source = g_timeout_add(400, AnswerNow, &answer);
  int r = gtk_dialog_run(dialog);
  // If the dialog was answered before the timer fired, the timer would still hold a pointer to
  // `answer`.
  if (source != 0 && !answer.fired) g_source_remove(source);
  return r;
}

// gtk_init_check returns FALSE when no display opens, where gtk_init would end the program. It
// also takes GTK's own options out of argc and argv.
bool OpenGtkDisplay(int& argc, char**& argv) { return gtk_init_check(&argc, &argv) == TRUE; }

void GtkErrorBox(const std::string& caption, const std::string& text) {
  MessageBox(caption, text, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, GTK_RESPONSE_OK);
}

void GtkInfoBox(const std::string& caption, const std::string& text) {
  MessageBox(caption, text, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, GTK_RESPONSE_OK);
}

bool GtkQuestion(const std::string& caption, const std::string& text) {
  // Closing the box without a button gives another response code and so counts as no.
  return MessageBox(caption, text, GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, GTK_RESPONSE_YES) == GTK_RESPONSE_YES;
}

}  // namespace qav::platform
