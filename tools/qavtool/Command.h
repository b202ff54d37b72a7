// The qavtool subcommand registry: each Cmd*.cpp registers its subcommands with a static
// QAV_TOOL_COMMAND registrar, so adding a subcommand never touches a shared table.
#pragma once
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace qav::tool {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work failed (a file could not be read, decoded or written)
inline constexpr int kExitUsage = 2;    // wrong arguments

struct Command {
  std::string name;     // the word after "qavtool"
  std::string usage;    // arguments, e.g. "FILE..."
  std::string summary;  // one line for --help
  // Runs with the arguments after the subcommand's name; returns an exit code.
  std::function<int(std::span<const std::string> args, std::ostream& out, std::ostream& err)> run;
};

// All registered commands, sorted by name.
std::vector<const Command*> AllCommands();
const Command* FindCommand(const std::string& name);
void AddCommand(Command command);

struct Registrar {
  explicit Registrar(Command command) { AddCommand(std::move(command)); }
};

// Prints "usage: qavtool NAME USAGE" to err and returns kExitUsage.
int UsageError(const Command& command, std::ostream& err);

// Runs `describe` on every argument that is a file and, for a folder, on every regular file
// below it whose name `wanted` accepts, in name order. Exit code 1 when any description
// fails or a folder cannot be read (named with `command` in the message), else 0.
int DescribeFilesAndFolders(std::span<const std::string> args, const std::string& command,
                            const std::function<bool(const std::string& path)>& wanted,
                            const std::function<bool(const std::string& path)>& describe, std::ostream& err);

}  // namespace qav::tool
