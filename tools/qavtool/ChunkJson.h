// Game data files (database, map tree, map, save) to JSON and back, byte for byte.
//
// The dump walks the file's chunks with the record tables as its schema: each chunk
// keeps its code, gets its field's name and its value in a readable form ("int",
// "bool", "real", "str", "byte", "words", "ints", "script", "route", "record",
// "catalog", "hex"). A chunk that the tables do not describe, or whose bytes the readable form
// would not give back exactly, is kept as "raw" bytes. Chunks stay in file order and
// only the chunks the file held are listed, so building the JSON gives back the
// file's exact bytes.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tools/qavtool/Json.h"

namespace qav::tool {

// What the dump met that the tables do not describe.
struct DumpReport {
  // Where (path of field names, "[]" for catalog items) -> code -> how often.
  std::map<std::string, std::map<int32_t, int>> unknownCodes;
  // Where -> how often a known chunk was kept as raw bytes.
  std::map<std::string, int> keptRaw;
};

// Writes the JSON of the file to `out` as it walks the file (record by record), so the
// document is never held whole. Raises std::runtime_error, before anything is written,
// for a file that is not a database, map tree, map or save.
void DumpDataFile(std::span<const uint8_t> bytes, std::ostream& out, DumpReport& report);
// The same JSON as a text.
std::string DumpDataFile(std::span<const uint8_t> bytes, DumpReport& report);
// Raises std::runtime_error naming what is wrong in the JSON.
std::vector<uint8_t> BuildDataFile(const Json& json);

}  // namespace qav::tool
