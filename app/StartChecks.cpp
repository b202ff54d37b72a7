// The checks made before the player starts: the files and folders the command line names.
#include "app/StartChecks.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "platform/common/Files.h"
#include "player/data/DataFiles.h"

namespace qav {

namespace {

namespace fs = std::filesystem;

// The pieces joined in order (built with += to keep GCC 12's false restrict warning away).
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s += p;
  return s;
}

std::string Quoted(const std::string& path) { return Join({"\"", path, "\""}); }

// The folder as the user wrote it, without a closing "/" (which would make a file look
// like a missing folder).
std::string Bare(const std::string& folder) {
  fs::path p(folder);
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p.string();
}

}  // namespace

std::string CheckOutputFile(const std::string& option, const std::string& file) {
  std::error_code ec;
  fs::path path(file);
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string why;
  if (file.empty() || fs::is_directory(path, ec))
    why = "it is a folder";
  else if (!fs::exists(folder, ec))
    why = Join({"its folder ", Quoted(folder.string()), " does not exist"});
  else if (!fs::is_directory(folder, ec))
    why = Join({Quoted(folder.string()), " is not a folder"});
  else if (!platform::IsWritableFolder(folder.string()))
    why = Join({"its folder ", Quoted(folder.string()), " is not writable"});
  if (why.empty()) return {};
  return Join({"cannot write ", Quoted(file), " (", option, "): ", why, "."});
}

std::string CheckGameFolder(const std::string& given) {
  std::error_code ec;
  const std::string folder = Bare(given);
  std::string message;
  if (!fs::exists(folder, ec)) {
    message = Join({"The game folder ", Quoted(folder), " does not exist.\n"});
  } else if (!fs::is_directory(folder, ec)) {
    message = Join({Quoted(folder), " is not a folder.\n"});
  } else {
    return {};
  }
  message += kGameFolderHolds;
  return message;
}

std::string CheckGameFiles(const std::string& given) {
  std::error_code ec;
  const std::string folder = Bare(given);
  if (fs::exists(JoinPath(folder, DataBaseFileName()), ec) || fs::exists(JoinPath(folder, MapTreeFileName()), ec))
    return {};
  std::string message = Join({"The folder ", Quoted(folder), " holds no game.\n"});
  message += kGameFolderHolds;
  return message;
}

std::string CheckPackageFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::string message = Join({"The run-time package folder ", Quoted(folder)});
  if (!fs::exists(folder, ec))
    message += " (--rtp) does not exist.";
  else if (!fs::is_directory(folder, ec))
    message += " (--rtp) is not a folder.";
  else
    return {};
  return message;
}

}  // namespace qav
