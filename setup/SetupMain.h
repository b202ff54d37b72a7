// The installation: first dialog, work folder, archive, extraction, uninstall entry and
// shortcut, with the outcome shown at the end.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "setup/SetupIni.h"
#include "platform/installer/SetupUi.h"

namespace qav {

enum SetupExit : int { kSetupDone = 0, kSetupFailed = 1, kSetupUsage = 2, kSetupCancelled = 3 };

struct InstallContext {
  SetupIni ini;
  std::string programPath;                // Setup's own file; its date is the uninstaller's
  std::string setupFolder;                // where the archive or its pieces are
  std::span<const uint8_t> uninstaller;   // the GameDelete program carried by Setup
};

// Why the ini cannot be installed from: "" when it can. Missing values give kMissingValues
// (the program then ends without a window); names that cannot be one path component give
// a message naming them.
inline constexpr const char* kMissingValues = "missing";
std::string CheckSetupIni(const SetupIni& ini);

// Runs the whole installation through `ui`. Returns kSetupDone, kSetupCancelled (the first
// dialog was cancelled: nothing was written) or kSetupFailed ("安装已经中断。" was shown).
int RunInstallation(const InstallContext& ctx, platform::SetupUi& ui);

inline constexpr const char* kMsgInstallDone = "安装已经完成。";
inline constexpr const char* kMsgInstallInterrupted = "安装已经中断。";

}  // namespace qav
