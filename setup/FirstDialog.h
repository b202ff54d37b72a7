// The first dialog's contents: labels, the suggested install root and the stored options.
#pragma once
#include "setup/SetupIni.h"
#include "setup/SetupUi.h"

namespace qav {

// "$XDG_DATA_HOME/Falcorinth/QAVKIT/", replaced by the stored "ApplicationPath".
std::string SuggestedInstallRoot();
// Labels from the ini, root as suggested, options as stored.
FirstDialogState PrepareFirstDialog(const SetupIni& ini);
// Stores "RegisterProgramOption", "PrepareUninstallOption" and "ApplicationPath".
bool StoreFirstDialogChoices(const FirstDialogState& state);

}  // namespace qav
