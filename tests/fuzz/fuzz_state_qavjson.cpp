// Fuzz target: qavtool's JSON input. Text that parses writes out and parses back to the
// same text; JSON that builds a game file dumps back to JSON that builds the same bytes,
// and the dump, written as the file is walked, is laid out as the whole-document writer
// lays out the same JSON.
// Bad input ends in an error naming the fault, never a crash.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "tools/qavtool/ChunkJson.h"
#include "tools/qavtool/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav::tool;
  Json json;
  try {
    json = ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::string text = WriteJson(json);
  try {
    if (WriteJson(ParseJson(text)) != text) std::abort();
  } catch (const std::runtime_error&) {
    std::abort();  // what the writer wrote must parse
  }

  std::vector<uint8_t> bytes;
  try {
    bytes = BuildDataFile(json);
  } catch (const std::runtime_error&) {
    return 0;
  }
  try {
    DumpReport report;
    const std::string dump = DumpDataFile(bytes, report);
    const Json back = ParseJson(dump);
    if (WriteJson(back) != dump) std::abort();
    if (BuildDataFile(back) != bytes) std::abort();
  } catch (const std::runtime_error&) {
    std::abort();  // a file the tool built must dump and build again
  }
  return 0;
}
