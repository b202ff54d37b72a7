// Chunk data in the dump's readable forms ("int", "bool", "real", "str", "byte", "words",
// "ints", "script", "route", "hex"), and the hex text of raw bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/data/Catalog.h"
#include "tools/qavtool/Json.h"

namespace qav::tool {

std::string Hex(std::span<const uint8_t> bytes);
// A compressed integer's bytes as the writer writes them.
std::vector<uint8_t> EncodeInt(int32_t v);
// Adds the readable value of a chunk that is not a nested record or catalog (field `d`,
// bytes `data`) to `o` under its form's key; false when the readable form would not give
// back exactly these bytes.
bool AddReadableValue(const TCatalogVarData& d, std::span<const uint8_t> data, JsonObject& o);
// The same for a block (Bytes or Blob) read as `hint` says; "hex" when the hint's form
// does not fit.
bool AddBlockValue(TFieldHint hint, std::span<const uint8_t> data, JsonObject& o);

}  // namespace qav::tool
