// The installer pair's GTK 3 front: opening the display, message boxes, and the dialogs
// that drive an installation. No GTK type appears here.
#pragma once
#include <functional>
#include <string>

#include "platform/installer/SetupUi.h"

namespace qav::platform {

// Initialises GTK; false when no display can be opened.
bool OpenGtkDisplay(int& argc, char**& argv);

// Message boxes with `caption` as their title.
void GtkErrorBox(const std::string& caption, const std::string& text);
void GtkInfoBox(const std::string& caption, const std::string& text);
bool GtkQuestion(const std::string& caption, const std::string& text);  // yes / no

// Shows the full-screen gradient background, then, from the first idle moment, runs `body`
// with the GTK dialogs as its user interface; returns what `body` returned. `appTitle`
// captions every box; the install-path dialog follows `pathRules`.
int RunSetupDialogs(const std::string& appTitle, const InstallPathRules& pathRules,
                    const std::function<int(SetupUi&)>& body);

}  // namespace qav::platform
