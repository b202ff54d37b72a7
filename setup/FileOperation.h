// Gathering the game's archive into the work folder: one file, or numbered disk pieces
// that are copied one by one (asking for each disk after the first) and then joined.
#pragma once
#include <string>

#include "setup/SetupIni.h"
#include "platform/installer/SetupUi.h"

namespace qav {

// The piece name of disk `k`: "<project>.%.3d".
std::string PieceName(const std::string& projectName, int k);

// Copies the archive (or its pieces) from `setupFolder` into `workFolder` and returns the
// path of the complete archive there, "" when the user cancelled or aborted a copy. A
// missing first piece or single archive throws qav::Error.
std::string GatherArchive(const SetupIni& ini, const std::string& setupFolder, const std::string& workFolder,
                          platform::SetupUi& ui);

}  // namespace qav
