// Gathering the archive: copies with progress, disk requests, joining pieces.
#include "setup/FileOperation.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/Errors.h"
#include "platform/installer/InstallerText.h"

namespace qav {

using platform::Tr;

namespace {

std::string Slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

// Copies one file into the work folder with the UI's progress; false when cancelled.
bool CopyIn(const std::string& from, const std::string& to, platform::SetupUi& ui) {
  ui.Report(Tr("复制 ") + from);
  platform::ProgressFn progress = ui.BeginCopy(from);
  std::string error;
  platform::CopyResult r = platform::CopyWithProgress(from, to, progress, &error);
  ui.EndCopy();
  if (r == platform::CopyResult::Failed) throw Error(error);
  return r == platform::CopyResult::Done;
}

// Pieces on the media are only read, so a link to one is as good as the file.
bool IsPieceThere(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string DiskRequest(int k) {
  char text[96];
  std::snprintf(text, sizeof text, Tr("请插入编号为 %d 的游戏磁盘。 "), k);
  return text;
}

}  // namespace

std::string PieceName(const std::string& projectName, int k) {
  char ext[16];
  std::snprintf(ext, sizeof ext, ".%.3d", k);
  return projectName + ext;
}

std::string GatherArchive(const SetupIni& ini, const std::string& setupFolder, const std::string& workFolder,
                          platform::SetupUi& ui) {
  const std::string archive = Slash(workFolder) + ini.projectName + ".lzh";
  if (ini.diskNumber <= 0) {
    std::string source = Slash(setupFolder) + ini.projectName + ".lzh";
    if (!IsPieceThere(source)) throw Error(Tr("无法打开文件 ") + source);
    return CopyIn(source, archive, ui) ? archive : std::string();
  }
  if (ini.diskNumber > 999) throw Error(Tr("DiskNumber 太大：") + std::to_string(ini.diskNumber));
  std::string folder = Slash(setupFolder);
  std::vector<std::string> pieces;
  for (int k = 1; k <= ini.diskNumber; ++k) {
    std::string source = folder + PieceName(ini.projectName, k);
    if (k == 1) {
      if (!IsPieceThere(source)) throw Error(Tr("无法打开文件 ") + source);
    } else {
      // Ask until the piece can be seen; the user may point at the folder that holds it.
      do {
        if (!ui.AskForDisk(DiskRequest(k), folder)) return {};
        folder = Slash(folder);
        source = folder + PieceName(ini.projectName, k);
      } while (!IsPieceThere(source));
    }
    std::string copy = Slash(workFolder) + PieceName(ini.projectName, k);
    if (!CopyIn(source, copy, ui)) return {};
    pieces.push_back(copy);
  }
  std::string error;
  ui.Report(Tr("合并 ") + std::to_string(pieces.size()) + Tr(" 个分卷"));
  if (!platform::JoinFiles(pieces, archive, &error)) throw Error(error);
  return archive;
}

}  // namespace qav
