// The subcommand registry.
#include "tools/qavtool/Command.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

namespace qav::tool {
namespace {

// Built on first use, so registrars in any translation unit may run first.
std::map<std::string, Command>& Registry() {
  static std::map<std::string, Command> commands;
  return commands;
}

}  // namespace

void AddCommand(Command command) {
  // The name is copied out first because the whole command, name included, is then moved into the
  // map.
  std::string name = command.name;
  // A second command with the same name replaces the first.
  Registry().insert_or_assign(std::move(name), std::move(command));
}

// The pointers refer to the map's own nodes, which stay in place when further commands are added.
std::vector<const Command*> AllCommands() {
  std::vector<const Command*> all;
  for (const auto& [name, command] : Registry()) all.push_back(&command);
  return all;
}

// Gives null for an unknown name, so a caller with a name typed by the user must test the result.
const Command* FindCommand(const std::string& name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

int UsageError(const Command& command, std::ostream& err) {
  err << "usage: qavtool " << command.name << ' ' << command.usage << '\n';
  return kExitUsage;
}

int DescribeFilesAndFolders(std::span<const std::string> args, const std::string& command,
                            const std::function<bool(const std::string& path)>& wanted,
                            const std::function<bool(const std::string& path)>& describe, std::ostream& err) {
  namespace fs = std::filesystem;
  bool allGood = true;
  for (const std::string& arg : args) {
    std::error_code ec;
    // A path that does not exist is no directory either, so it reaches describe, which reports it.
    if (!fs::is_directory(arg, ec)) {
      // The call stands before the && so that an earlier failure does not skip the remaining
      // files.
      allGood = describe(arg) && allGood;
      continue;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(arg, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && wanted(it->path().string())) files.push_back(it->path().string());
    }
    // A walk cut short counts as a failure, yet the files gathered up to then are still described.
    if (ec) {
      err << "qavtool " << command << ": cannot read folder \"" << arg << "\": " << ec.message() << '\n';
      allGood = false;
    }
    // Directory iteration has no fixed order; sorting makes the output repeatable.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) allGood = describe(f) && allGood;
  }
  return allGood ? kExitOk : kExitFailure;
}

}  // namespace qav::tool
