// Helpers shared by the GTK dialogs: modal runs that tests can answer automatically.
#pragma once
#include <gtk/gtk.h>

#include <string>

namespace qav::platform {

// Runs `dialog` modally. When the environment variable QAV_DIALOG_AUTOPILOT is set (tests
// under Xvfb), the dialog answers itself with `autoResponse` shortly after it is drawn,
// first saving a screenshot of the screen to `snapshot` when that is not empty.
int RunDialog(GtkDialog* dialog, int autoResponse, const std::string& snapshot = {});
bool AutopilotOn();
std::string AutopilotValue();  // the variable's value ("start", "cancel", ...)

}  // namespace qav::platform
