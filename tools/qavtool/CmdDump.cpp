// qavtool dump FILE: a database, map tree, map or save file as JSON on standard output;
// chunk codes the record tables do not describe are reported on standard error.
#include <ostream>

#include "player/data/DataFiles.h"
#include "tools/qavtool/ChunkJson.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

void Report(const std::string& file, const DumpReport& report, std::ostream& err) {
  for (const auto& [where, codes] : report.unknownCodes) {
    err << file << ": unknown chunk codes in " << where << ":";
    for (const auto& [code, n] : codes) {
      err << ' ' << code;
      if (n > 1) err << " (" << n << "x)";
    }
    err << '\n';
  }
  for (const auto& [where, n] : report.keptRaw)
    err << file << ": kept as raw bytes (not in the usual form): " << where << (n > 1 ? " (" + std::to_string(n) + "x)" : "")
        << '\n';
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return UsageError(*FindCommand("dump"), err);
  try {
    std::vector<uint8_t> bytes = ReadDataFile(args[0]);
    DumpReport report;
    DumpDataFile(bytes, out, report);
    Report(args[0], report, err);
    return kExitOk;
  } catch (const std::exception& e) {
    err << args[0] << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
}

const Registrar kDump{{"dump", "FILE",
                       "print a database (.ldb), map tree (.lmt), map (.lmu) or save (.lsd) file as JSON; chunk codes "
                       "the record tables do not describe are listed on standard error",
                       Run}};

}  // namespace
}  // namespace qav::tool
