// qavtool: inspects and converts game files; the subcommands register themselves.
#include <iostream>
#include <string>
#include <vector>

#include <filesystem>

#include "platform/Platform.h"
#include "player/core/Paths.h"
#include "tools/qavtool/Command.h"

namespace {

// Picks a subcommand by the first argument and runs it with the rest, returning its exit code. The
// commands come from the registry, which the registrars fill during static initialisation, so the
// help lists whatever is linked in. Requested help goes to standard output with exit code 0; after
// a missing or unknown command the same text goes to standard error with code 2.
void PrintHelp(std::ostream& out) {
  out << "usage: qavtool COMMAND [ARGS...]\n"
         "       qavtool COMMAND --help\n\n"
         "commands:\n";
  for (const qav::tool::Command* c : qav::tool::AllCommands())
    out << "  " << c->name << ' ' << c->usage << "\n      " << c->summary << '\n';
  out << "\nexit codes: 0 success, 1 failure, 2 wrong arguments\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qav::tool;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // As the player does, the tool finds a run-time package installed beside it.
  qav::SetProgramFolder(std::filesystem::path(qav::platform::ProgramFilePath(argc > 0 ? argv[0] : "qavtool")).parent_path().string());
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    // "help NAME" shows one command; an unknown name falls through to the full list and still
    // exits with 0.
    if (args.size() > 1) {
      if (const Command* c = FindCommand(args[1])) {
        std::cout << "usage: qavtool " << c->name << ' ' << c->usage << '\n' << c->summary << '\n';
        return kExitOk;
      }
    }
    PrintHelp(std::cout);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    std::cerr << "qavtool: unknown command \"" << args[0] << "\"\n";
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // A help flag anywhere among the arguments wins, so the command does no work, even if other
  // arguments are valid.
  for (const std::string& a : rest) {
    if (a == "--help" || a == "-h") {
      std::cout << "usage: qavtool " << command->name << ' ' << command->usage << '\n' << command->summary << '\n';
      return kExitOk;
    }
  }
  // A standard exception that leaves a command becomes a message with its name and exit code 1
  // instead of ending the program abnormally.
  try {
    return command->run(rest, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "qavtool " << command->name << ": " << e.what() << '\n';
    return kExitFailure;
  }
}
