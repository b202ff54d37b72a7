// The subcommand registry.
#include "tools/qavtool/Command.h"

#include <algorithm>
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
  std::string name = command.name;
  Registry().insert_or_assign(std::move(name), std::move(command));
}

std::vector<const Command*> AllCommands() {
  std::vector<const Command*> all;
  for (const auto& [name, command] : Registry()) all.push_back(&command);
  return all;
}

const Command* FindCommand(const std::string& name) {
  const auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

int UsageError(const Command& command, std::ostream& err) {
  err << "usage: qavtool " << command.name << ' ' << command.usage << '\n';
  return kExitUsage;
}

}  // namespace qav::tool
