// The uninstaller's work.
#include "uninstaller/GameDelete.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"
#include "platform/installer/FolderContents.h"
#include "platform/installer/InstallerFiles.h"
#include "setup/InstallRecord.h"
#include "platform/installer/InstallerText.h"

namespace qav {

using platform::Tr;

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
    ui.Report(Tr("跳过不属于 QAVKIT 的菜单项 ") + rel);
    return;
  }
  std::string path = ApplicationsFolder() + rel;
  if (platform::IsRegularFile(path) || platform::IsSymbolicLink(path)) {
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a link goes as a link
    ui.Report(Tr("删除 ") + path);
  }
}

// Removes a menu folder when it became empty; a link or a non-empty folder stays.
void RemoveEmptyMenuFolder(const std::string& path) {
  std::error_code ec;
  if (!platform::IsSymbolicLink(path) && std::filesystem::is_directory(path, ec) && std::filesystem::is_empty(path, ec))
    std::filesystem::remove(path, ec);
}

// "Save01.lsd" .. "Save15.lsd", in any case.
bool IsSaveName(const std::string& name) {
  if (name.size() != 10 || !platform::EqualsIgnoreCase(name.substr(0, 4), "Save") ||
      !platform::EqualsIgnoreCase(name.substr(6), ".lsd"))
    return false;
  if (name[4] < '0' || name[4] > '9' || name[5] < '0' || name[5] > '9') return false;
  const int slot = (name[4] - '0') * 10 + (name[5] - '0');
  return slot >= 1 && slot <= 15;
}

// The saves the player wrote into the game folder: plain files only, in name order.
std::vector<std::string> SaveFiles(const std::string& folder) {
  std::vector<std::string> saves;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (IsSaveName(name) && it->symlink_status(typeError).type() == std::filesystem::file_type::regular)
      saves.push_back(name);
  }
  std::sort(saves.begin(), saves.end());
  return saves;
}

std::string Joined(const std::vector<std::string>& names, const char* separator) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : separator) + n;
  return out;
}

constexpr size_t kNamesShown = 20;

// Up to kNamesShown names, one a line, and how many more there are.
std::string NameLines(const std::vector<std::string>& names, size_t total) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < kNamesShown; ++i) out += "\n  " + names[i];
  if (total > std::min(names.size(), kNamesShown))
    out += Tr("\n  …另有 ") + std::to_string(total - std::min(names.size(), kNamesShown)) + Tr(" 项");
  return out;
}

// What a removal left undone: entries it meant to remove that are still there.
struct Failures {
  std::vector<std::string> names;  // the first ones
  size_t total = 0;
  void Add(const std::string& name) {
    if (names.size() < kNamesShown) names.push_back(name);
    ++total;
  }
};

// Removes what the record lists and the saves, then the folders made, once empty. The
// install data file goes last, and only when everything else it meant to remove went.
Failures RemoveListed(const std::string& folder, const InstallRecord& record, const std::vector<std::string>& saves,
                      UninstallUi& ui) {
  using platform::RemoveResult;
  Failures failed;
  std::vector<std::string> files;
  for (const std::string& f : record.files)
    if (f != kInstallDataName) files.push_back(f);
  AddMissing(files, saves);
  for (const std::string& f : files) {
    RemoveResult r = platform::RemoveFileBelow(folder, f);
    if (r == RemoveResult::Removed) ui.Report(Tr("删除 ") + f);
    if (r == RemoveResult::Failed) failed.Add(f);
  }
  // Deepest first, so a folder's own folders go before it.
  std::vector<std::string> folders = record.folders;
  std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
  });
  for (const std::string& d : folders)
    if (platform::RemoveFolderBelow(folder, d) == RemoveResult::Failed) failed.Add(d + "/");
  if (failed.total > 0) return failed;
  if (platform::RemoveFileBelow(folder, kInstallDataName) == RemoveResult::Failed) failed.Add(kInstallDataName);
  else if (record.madeFolder && platform::RemoveEmptyFolder(folder) == RemoveResult::Failed) failed.Add(folder);
  return failed;
}

// A record of an earlier Setup: everything in the game folder goes but the saves to keep,
// the install data file last; the folder itself goes when nothing is kept.
Failures RemoveWholeFolder(const std::string& folder, const std::vector<std::string>& keep, UninstallUi& ui) {
  auto kept = [&](const std::string& name) {
    return name == kInstallDataName || std::find(keep.begin(), keep.end(), name) != keep.end();
  };
  ui.Report(Tr("删除文件夹 ") + folder);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (!kept(it->path().filename().string())) platform::RemoveTree(it->path().string());
  Failures failed;
  for (const std::string& name : platform::ListLeftovers(folder, SIZE_MAX))
    if (!kept(name)) failed.Add(name);
  if (failed.total > 0) return failed;
  if (keep.empty()) {
    if (!platform::RemoveTree(folder)) failed.Add(folder);
  } else if (platform::RemoveFileBelow(folder, kInstallDataName) == platform::RemoveResult::Failed) {
    failed.Add(kInstallDataName);
  }
  return failed;
}

}  // namespace

int RunGameDelete(const std::string& installDataFile, UninstallUi& ui) {
  if (installDataFile.empty() || installDataFile.front() != '/') {
    ui.Refuse(Tr("拒绝：安装数据文件的路径必须是绝对路径：") + installDataFile);
    return kDeleteRefused;
  }
  auto resolved = platform::ResolvePath(installDataFile);
  if (!resolved || !platform::IsRegularFile(*resolved) ||
      std::filesystem::path(*resolved).filename() != kInstallDataName) {
    ui.Refuse(std::string(Tr("拒绝：")) + installDataFile + Tr(" 不是游戏的 ") + kInstallDataName + Tr(" 文件。"));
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
    ui.Refuse(Tr("拒绝：") + *resolved + Tr(" 不是安装程序登记过的安装。"));
    return kDeleteRefused;
  }
  if (IsProtectedFolder(folder)) {
    ui.Refuse(Tr("拒绝：不会删除文件夹 ") + folder + Tr("。"));
    return kDeleteRefused;
  }
  const auto& [project, record] = *found;

  char question[1024];
  std::snprintf(question, sizeof question, Tr("%s をアンインストールしますか？"), title.c_str());
  std::string ask = question;
  std::vector<std::string> saves = SaveFiles(folder);
  if (!saves.empty()) ask += Tr("\n\n存档也会被删除：") + Joined(saves, Tr("、"));
  if (!record.listed) ask += Tr("\n\n将删除整个文件夹「") + folder + Tr("」及其中的所有文件。");
  if (!ui.AskYesNo(Tr(kConfirmCaption), ask)) return kDeleteDeclined;
  // The saves are the player's own: they may stay when the game goes.
  std::vector<std::string> keep;
  if (!saves.empty() && !ui.AskRemoveSaves(Tr(kConfirmCaption), Tr("同时删除以下存档吗？选择「否」则保留存档，游戏文件夹也随之保留。") +
                                                                  NameLines(saves, saves.size()))) {
    keep = saves;
    saves.clear();
  }

  Failures failed = record.listed ? RemoveListed(folder, record, saves, ui) : RemoveWholeFolder(folder, keep, ui);
  if (failed.total > 0) {
    ui.Finish(Tr("卸载没有完成：以下项目无法删除。") + NameLines(failed.names, failed.total) +
                  Tr("\n安装记录已保留，可以再次卸载。"),
              false);
    return kDeleteIncomplete;
  }

  RemoveMenuEntry(record.shortcutName, ui);
  RemoveMenuEntry(record.uninstallEntry, ui);
  const std::string menu = ApplicationsFolder() + kMenuFolder;
  RemoveEmptyMenuFolder(menu + "/" + kGameListFolder);
  RemoveEmptyMenuFolder(menu);

  const std::string section = UninstallSection(record.uninstallKeyName);
  if (!section.empty() && platform::SettingsStore(kUninstallParentKey).EraseSection(section))
    ui.Report(Tr("删除卸载信息 ") + record.uninstallKeyName);
  EraseInstallRecord(project);

  size_t total = 0;
  std::vector<std::string> left = platform::ListLeftovers(folder, kNamesShown, &total);
  if (total > 0)
    ui.Finish(Tr("以下文件不是安装程序安装的，保留在「") + folder + Tr("」中：") + NameLines(left, total), true);
  return kDeleteDone;
}

}  // namespace qav
