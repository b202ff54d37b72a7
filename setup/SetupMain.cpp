// The installation sequence.
#include "setup/SetupMain.h"

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/common/IniText.h"
#include "platform/installer/LzhExtract.h"
#include "platform/Errors.h"
#include "setup/FileOperation.h"
#include "setup/FirstDialog.h"
#include "setup/InstallRecord.h"
#include "platform/installer/InstallerText.h"

namespace qav {

using platform::Tr;

namespace {

// Runs an installation from the first dialog to the final message. RunInstallation shows the
// dialog, stores the choices and calls Install, which checks the destination, gathers and extracts
// the archive, and then optionally registers the uninstaller and creates the shortcut. One
// InstallRecord passes through these steps and is saved several times on the way, so a broken
// install still leaves a trace. Failures travel as exceptions to RunInstallation, which turns them
// into messages and an exit code; Cancelled marks a stop by the user and carries no message.
struct Cancelled {};

// Keeps a lone "/" intact, since stripping it would leave an empty path.
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void WriteText(const std::string& path, const std::string& text) {
  std::string error;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (!platform::WriteFileReplacing(path, bytes, 0644, "", &error)) throw Error(error);
}

// A non-empty destination is only used again for an earlier install of the same project,
// so no file of the user's is ever overwritten or taken for the game's.
void CheckDestination(const std::string& dest, const std::string& project) {
  // The slash has to go before the link test, because a path ending in "/" refers to the target of
  // a link and not to the link itself.
  std::string folder = WithoutSlash(dest);
  if (platform::IsSymbolicLink(folder)) throw Error(Tr("目标文件夹「") + folder + Tr("」是一个链接，已拒绝。"));
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return;
  if (!std::filesystem::is_directory(folder, ec)) throw Error(Tr("目标「") + folder + Tr("」不是文件夹。"));
  if (platform::FolderIsEmpty(folder)) return;
  auto record = ReadInstallRecord(project);
  auto resolved = platform::ResolvePath(folder);
  // Records hold the resolved folder, so the destination is resolved before comparing. A record of
  // the same project in another folder does not count.
  if (record && resolved && record->folder == *resolved) return;
  throw Error(Tr("目标文件夹「") + folder + Tr("」不是空的，也不是此游戏以前的安装，已拒绝。"));
}

// The player the shortcut starts: the game's own, else the installed one on the PATH, else the
// one beside Setup.
std::string ChoosePlayer(const std::string& dest, const std::string& programPath) {
  std::string own = dest + kPlayerName;
  if (platform::IsExecutableFile(own)) return own;
  // An installed player (on the search path) outlives the media Setup runs from.
  std::string onPath = platform::FindOnPath(kPlayerName);
  if (!onPath.empty()) return platform::ResolvePath(onPath).value_or(onPath);
  std::string beside = std::filesystem::path(programPath).parent_path().string() + "/" + kPlayerName;
  if (platform::IsExecutableFile(beside)) return platform::ResolvePath(beside).value_or(beside);
  // As a last resort the bare name goes into the shortcut and is looked up on the search path when
  // the shortcut is started.
  return kPlayerName;
}

void RegisterUninstaller(const InstallContext& ctx, const std::string& dest, InstallRecord& record, platform::SetupUi& ui) {
  const std::string shared = SharedFolder();
  if (!platform::CreateFolders(shared)) throw Error(Tr("无法创建文件夹 ") + shared);
  const std::string uninstaller = shared + kUninstallerName;
  auto have = platform::ModifiedTime(uninstaller);
  auto mine = platform::ModifiedTime(ctx.programPath);
  // The uninstaller is shared by all installed games, so a copy at least as new as this Setup is
  // kept. If either time is unknown, the file is written again.
  if (platform::IsRegularFile(uninstaller) && have && mine && *have >= *mine) {
    ui.Report(Tr("保留现有的 ") + uninstaller);
  } else {
    if (ctx.uninstaller.empty()) throw Error(Tr("安装程序中没有卸载程序。"));
    std::string error;
    if (!platform::WriteFileReplacing(uninstaller, ctx.uninstaller, 0755, ctx.programPath, &error)) throw Error(error);
    ui.Report(Tr("写入 ") + uninstaller);
  }

  const std::string& title = ctx.ini.gameTitle;
  const std::string keyName = UninstallKeyName(ctx.ini.projectName);
  const std::string ind = dest + kInstallDataName;
  platform::IniText data;
  data.Set("Install Data", "Title", title);
  data.Set("Install Data", "UninstallKeyName", keyName);
  data.Set("Install Data", "ShortcutName", ShortcutRelativePath(title));
  // The data file is entered in the record and the record saved before the file is written. If a
  // later step throws, the saved record already names it.
  AddMissing(record.files, {kInstallDataName});
  WriteInstallRecord(ctx.ini.projectName, record);
  WriteText(ind, data.Print());
  ui.Report(Tr("写入 ") + ind);

  platform::SettingsStore store(kUninstallParentKey);
  // For project "Demo" the section is "QAVKITDemo". An empty result means the key name was
  // refused; the condition below then throws before anything is stored.
  const std::string section = UninstallSection(keyName);
  const std::string uninstallString = QuoteExecArgument(uninstaller) + " " + QuoteExecArgument(ind);
  if (section.empty() || !store.Write(section, "DisplayName", "QAVKIT - " + title) ||
      !store.Write(section, "DisplayIcon", dest + kPlayerName) ||
      !store.Write(section, "UninstallString", uninstallString))
    throw Error(Tr("无法写入卸载信息 ") + keyName);
  ui.Report(Tr("登记卸载信息 ") + keyName);

  const std::string entry = UninstallEntryRelativePath(title);
  const std::string entryPath = ApplicationsFolder() + entry;
  platform::CreateFolders(std::filesystem::path(entryPath).parent_path().string());
  WriteText(entryPath, DesktopEntryText("Uninstall " + title, {uninstaller, ind}, ""));
  ui.Report(Tr("写入 ") + entryPath);

  // Stored in resolved form because FindInstallByData compares exact strings. These three fields
  // are set after every step above has succeeded, and the last write in Install saves them.
  record.installData = platform::ResolvePath(ind).value_or(ind);
  record.uninstallKeyName = keyName;
  record.uninstallEntry = entry;
}

void CreateShortcut(const InstallContext& ctx, const std::string& dest, InstallRecord& record, platform::SetupUi& ui) {
  const std::string rel = ShortcutRelativePath(ctx.ini.gameTitle);
  const std::string full = ApplicationsFolder() + rel;
  // The folder serves both as the --game argument and as the working directory, written without
  // the trailing slash.
  const std::string folder = WithoutSlash(dest);
  const std::string player = ChoosePlayer(dest, ctx.programPath);
  if (!platform::CreateFolders(std::filesystem::path(full).parent_path().string()))
    throw Error(Tr("无法创建文件夹 ") + full);
  WriteText(full, DesktopEntryText(ctx.ini.gameTitle, {player, "--game", folder}, folder));
  record.shortcutName = rel;
  ui.Report(Tr("写入快捷方式 ") + full);
}

// The record of an install into `folder`: an earlier install of the project into the same
// folder keeps its lists (a repeated install adds to them), or stays without a list when
// an earlier Setup wrote it; otherwise a new list, whose folder is Setup's when it was made now.
InstallRecord StartRecord(const std::string& project, const std::string& folder, bool folderExisted) {
  InstallRecord record;
  record.folder = folder;
  auto earlier = ReadInstallRecord(project);
  // Both sides are resolved paths. An earlier record for a different folder is not carried over,
  // since its lists are relative to that other folder.
  if (earlier && earlier->folder == folder) {
    record.listed = earlier->listed;
    record.madeFolder = earlier->madeFolder;
    record.files = std::move(earlier->files);
    record.folders = std::move(earlier->folders);
  } else {
    record.listed = true;
    // Decides whether the folder itself counts as Setup's work; a folder that already existed,
    // even an empty one, does not.
    record.madeFolder = !folderExisted;
  }
  return record;
}

void AddMade(InstallRecord& record, const platform::ExtractLog& made) {
  AddMissing(record.folders, made.createdFolders);
  AddMissing(record.files, made.files);
}

void Install(const InstallContext& ctx, const platform::FirstDialogState& state, platform::SetupUi& ui) {
  const std::string dest = state.root + ctx.ini.projectName + "/";
  CheckDestination(dest, ctx.ini.projectName);
  InstallRecord record;
  {
    // The work folder lives as long as this block, and so must the use of the archive gathered in
    // it. The record is declared outside because the later steps add to it.
    platform::WorkFolder work;
    ui.Report(Tr("临时文件夹 ") + work.Path());
    std::string archive = GatherArchive(ctx.ini, ctx.setupFolder, work.Path(), ui);
    // An empty path means the user gave up while the archive was being gathered. At this point the
    // destination has not been created or recorded.
    if (archive.empty()) throw Cancelled{};
    std::error_code ec;
    // Has to be asked before CreateFolders, after which the folder exists in either case and
    // madeFolder would be lost.
    const bool existed = std::filesystem::exists(WithoutSlash(dest), ec);
    if (!platform::CreateFolders(dest)) throw Error(Tr("无法创建文件夹 ") + dest);
    record = StartRecord(ctx.ini.projectName, platform::ResolvePath(dest).value_or(WithoutSlash(dest)), existed);
    // Recorded before extraction and again whatever its outcome, so an interrupted install
    // can be repeated into the same folder and what it made is known.
    WriteInstallRecord(ctx.ini.projectName, record);
    ui.Report(Tr("解压到 ") + dest);
    // Declared outside the try block so that the handler can still read what was extracted before
    // the failure.
    platform::ExtractLog made;
    try {
      platform::ExtractLzhArchive(archive, dest, {ctx.ini.codePage}, &made);
    } catch (...) {
      AddMade(record, made);
      WriteInstallRecord(ctx.ini.projectName, record);
      throw;
    }
    AddMade(record, made);
    WriteInstallRecord(ctx.ini.projectName, record);
  }
  if (state.uninstall) RegisterUninstaller(ctx, dest, record, ui);
  if (state.shortcut) CreateShortcut(ctx, dest, record, ui);
  // This write adds the uninstall and shortcut names set by the two steps above, and its failure
  // fails the whole install.
  if (!WriteInstallRecord(ctx.ini.projectName, record)) throw Error(Tr("无法记录安装信息。"));
}

}  // namespace

// Returns an empty string when the values are usable. Both must be single path components: Install
// appends projectName to the chosen root, and gameTitle becomes part of the menu file names.
std::string CheckSetupIni(const SetupIni& ini) {
  if (ini.projectName.empty() || ini.gameTitle.empty()) return kMissingValues;
  if (!IsSafeComponent(ini.projectName)) return Tr("ProjectName「") + ini.projectName + Tr("」不能用作文件夹名称。");
  if (!IsSafeComponent(ini.gameTitle)) return Tr("GameTitle「") + ini.gameTitle + Tr("」不能用作文件名称。");
  return {};
}

int RunInstallation(const InstallContext& ctx, platform::SetupUi& ui) {
  platform::FirstDialogState state = PrepareFirstDialog(ctx.ini);
  // Leaving the dialog returns before any choice is stored or any file is touched.
  if (!ui.RunFirstDialog(state)) return kSetupCancelled;
  bool done = false;
  try {
    ui.SetBusy(true);
    // Stored before installing, so the choices are kept even when the installation fails.
    StoreFirstDialogChoices(state);
    Install(ctx, state, ui);
    ui.SetBusy(false);
    ui.ShowInfo(Tr(kMsgInstallDone));
    done = true;
  } catch (const Cancelled&) {
    // Cancelled does not derive from std::exception, so it needs its own handler. The user then
    // sees the interruption message alone.
    ui.SetBusy(false);
  } catch (const std::exception& e) {
    ui.SetBusy(false);
    ui.ShowError(e.what());
  }
  // After an error this is a second message, following the one that gave the cause.
  if (!done) ui.ShowError(Tr(kMsgInstallInterrupted));
  // kSetupCancelled is reserved for leaving the first dialog; a cancel during gathering reports
  // kSetupFailed.
  return done ? kSetupDone : kSetupFailed;
}

}  // namespace qav
