// Test helper: the top-level chunk codes of a saved record, to tell which chunks a writer left out.
#pragma once
#include <cstdint>
#include <vector>

#include "player/data/StreamUtils.h"

namespace qav::test {

// Codes of the chunks before the closing code 0, in file order.
inline std::vector<int32_t> ChunkCodes(const std::vector<uint8_t>& record) {
  std::vector<int32_t> codes;
  TReadStream s(record);
  for (int32_t code = ReadCompressedInt(s); code != 0; code = ReadCompressedInt(s)) {
    codes.push_back(code);
    s.Read(static_cast<uint32_t>(ReadCompressedInt(s)));
  }
  return codes;
}

inline bool HasChunk(const std::vector<uint8_t>& record, int32_t code) {
  for (int32_t c : ChunkCodes(record))
    if (c == code) return true;
  return false;
}

}  // namespace qav::test
