// The first dialog's contents: labels, the suggested install root and the stored options.
#pragma once
#include "setup/SetupIni.h"
#include "platform/installer/SetupUi.h"

namespace qav {

// "$XDG_DATA_HOME/Falcorinth/QAVKIT/", replaced by the stored "ApplicationPath".
std::string SuggestedInstallRoot();
// Labels from the ini, root as suggested, options as stored.
platform::FirstDialogState PrepareFirstDialog(const SetupIni& ini);
// Stores "RegisterProgramOption", "PrepareUninstallOption" and "ApplicationPath".
bool StoreFirstDialogChoices(const platform::FirstDialogState& state);

}  // namespace qav
