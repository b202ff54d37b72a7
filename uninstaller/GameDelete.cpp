// The uninstaller's work.
#include "uninstaller/GameDelete.h"

#include <cstdio>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"
#include "platform/installer/InstallerFiles.h"
#include "setup/InstallRecord.h"

namespace qav {

namespace {

std::string Trimmed(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// "/", the home folder and its ancestors are never deleted, whatever a record says.
bool IsProtectedFolder(const std::string& folder) {
  if (folder.empty() || folder == "/") return true;
  std::string home = Trimmed(platform::ResolvePath(platform::HomeFolder()).value_or(platform::HomeFolder()));
  if (folder == home || home.rfind(folder + "/", 0) == 0) return true;
  std::string shared = Trimmed(platform::ResolvePath(SharedFolder()).value_or(SharedFolder()));
  return folder == shared || shared.rfind(folder + "/", 0) == 0;
}

void RemoveMenuEntry(const std::string& rel, UninstallUi& ui) {
  if (rel.empty()) return;
  if (!IsOurMenuEntry(rel)) {
    ui.Report("跳过不属于 QAVKIT 的菜单项 " + rel);
    return;
  }
  std::string path = ApplicationsFolder() + rel;
  if (platform::IsRegularFile(path) || platform::IsSymbolicLink(path)) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a link goes as a link
    ui.Report("删除 " + path);
  }
}

// Removes a menu folder when it became empty; a link or a non-empty folder stays.
void RemoveEmptyMenuFolder(const std::string& path) {
  std::error_code ec;
  if (!platform::IsSymbolicLink(path) && std::filesystem::is_directory(path, ec) && std::filesystem::is_empty(path, ec))
    std::filesystem::remove(path, ec);
}

}  // namespace

int RunGameDelete(const std::string& installDataFile, UninstallUi& ui) {
  if (installDataFile.empty() || installDataFile.front() != '/') {
    ui.Refuse("拒绝：安装数据文件的路径必须是绝对路径：" + installDataFile);
    return kDeleteRefused;
  }
  auto resolved = platform::ResolvePath(installDataFile);
  if (!resolved || !platform::IsRegularFile(*resolved) ||
      std::filesystem::path(*resolved).filename() != kInstallDataName) {
    ui.Refuse(std::string("拒绝：") + installDataFile + " 不是游戏的 " + kInstallDataName + " 文件。");
    return kDeleteRefused;
  }
  auto bytes = platform::ReadWholeFile(*resolved, platform::FileKind::Text);
  platform::IniText data =
      platform::IniText::Parse(bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                                     : std::string_view());
  const std::string title = data.Get("Install Data", "Title").value_or("");
  if (title.empty()) return kDeleteDone;

  const std::string folder = std::filesystem::path(*resolved).parent_path().string();
  auto found = FindInstallByData(*resolved);
  if (!found || Trimmed(found->second.folder) != folder) {
    ui.Refuse("拒绝：" + *resolved + " 不是安装程序登记过的安装。");
    return kDeleteRefused;
  }
  if (IsProtectedFolder(folder)) {
    ui.Refuse("拒绝：不会删除文件夹 " + folder + "。");
    return kDeleteRefused;
  }
  const auto& [project, record] = *found;

  char question[1024];
  std::snprintf(question, sizeof question, "%s をアンインストールしますか？", title.c_str());
  if (!ui.AskYesNo(kConfirmCaption, question)) return kDeleteDeclined;

  ui.Report("删除文件夹 " + folder);
  if (!platform::RemoveTree(folder)) ui.Report("有些文件无法删除：" + folder);

  RemoveMenuEntry(record.shortcutName, ui);
  RemoveMenuEntry(record.uninstallEntry, ui);
  const std::string menu = ApplicationsFolder() + kMenuFolder;
  RemoveEmptyMenuFolder(menu + "/" + kGameListFolder);
  RemoveEmptyMenuFolder(menu);

  const std::string section = UninstallSection(record.uninstallKeyName);
  if (!section.empty() && platform::SettingsStore(kUninstallParentKey).EraseSection(section))
    ui.Report("删除卸载信息 " + record.uninstallKeyName);
  EraseInstallRecord(project);
  return kDeleteDone;
}

}  // namespace qav
