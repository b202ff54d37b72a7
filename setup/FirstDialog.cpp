// The first dialog's contents and the options it stores.
#include "setup/FirstDialog.h"

#include "platform/SettingsStore.h"
#include "setup/InstallPath.h"
#include "setup/InstallRecord.h"
#include "platform/installer/InstallerText.h"

namespace qav {

using platform::Tr;

namespace {

// Fills the first dialog from the ini and the settings store, and writes the choices back under
// the same names, so that the next run starts from them. A flag that is absent or spelled in a way
// not listed here reads as off.
bool StoredFlag(const platform::SettingsStore& store, const char* name) {
  auto v = store.Read("", name);
  return v && (*v == "1" || *v == "true" || *v == "True" || *v == "TRUE");
}

}  // namespace

std::string SuggestedInstallRoot() {
  platform::SettingsStore store(kQavkitKey);
  auto stored = store.Read("", "ApplicationPath");
  // A stored root that fails the path check is ignored, and the shared folder is suggested
  // instead.
  if (stored && IsAcceptablePathText(*stored)) return WithTrailingSlash(*stored);
  return WithTrailingSlash(SharedFolder());
}

platform::FirstDialogState PrepareFirstDialog(const SetupIni& ini) {
  platform::SettingsStore store(kQavkitKey);
  platform::FirstDialogState s;
  s.label1 = Tr("将安装 ") + ini.gameTitle + Tr(" 。");
  s.label2 = Tr("在路径「") + ini.projectName + Tr("」下生成新文件夹。");
  s.root = SuggestedInstallRoot();
  s.shortcut = StoredFlag(store, "RegisterProgramOption");
  s.uninstall = StoredFlag(store, "PrepareUninstallOption");
  return s;
}

bool StoreFirstDialogChoices(const platform::FirstDialogState& state) {
  platform::SettingsStore store(kQavkitKey);
  // The chain stops at the first failed write, so a false result can leave earlier values already
  // stored.
  return store.Write("", "RegisterProgramOption", state.shortcut ? "1" : "0") &&
         store.Write("", "PrepareUninstallOption", state.uninstall ? "1" : "0") &&
         store.Write("", "ApplicationPath", state.root);
}

}  // namespace qav
