// qavtool build JSON OUT: writes the file a dump describes (dump then build gives
// back the same bytes).
#include <fstream>
#include <iterator>
#include <ostream>

#include "player/data/DataFiles.h"
#include "tools/qavtool/ChunkJson.h"
#include "tools/qavtool/Command.h"

namespace qav::tool {
namespace {

int Run(std::span<const std::string> args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) return UsageError(*FindCommand("build"), err);
  try {
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes = BuildDataFile(ParseJson(text));
    WriteDataFile(args[1], bytes);
    return kExitOk;
  } catch (const std::exception& e) {
    err << args[0] << ": error: " << e.what() << '\n';
    return kExitFailure;
  }
}

const Registrar kBuild{{"build", "JSON OUT", "write the database, map tree, map or save file that a dump describes", Run}};

}  // namespace
}  // namespace qav::tool
