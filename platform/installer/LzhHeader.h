// LZH member headers (levels 0, 1 and 2): parsed from raw bytes, every size checked.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qav::platform {

struct LzhEntry {
  std::string method;              // five characters, e.g. "-lh5-", "-lh0-", "-lhd-"
  uint64_t packedSize = 0;         // bytes of (compressed) data after the header
  uint64_t originalSize = 0;       // bytes after decoding
  uint16_t crc = 0;                // CRC-16 of the decoded data
  uint8_t level = 0;
  uint8_t osId = 0;                // 'U' for Unix, 'M' for MS-DOS, ...
  std::string rawPath;             // directory part and name as stored; directory parts end with 0xFF
  std::optional<uint16_t> unixMode;  // st_mode bits when the archive carries them
  uint64_t headerBytes = 0;        // bytes the header occupies in the archive

  bool IsDirectory() const { return method == "-lhd-"; }
};

// Reads exactly `n` bytes of the archive or returns false at its end.
using LzhReadFn = std::function<bool(uint8_t* into, size_t n)>;

// Parses the next member header. Returns nullopt at the archive's end (a zero size byte
// or the physical end of the file). Throws qav::Error for a malformed header.
std::optional<LzhEntry> ReadLzhHeader(const LzhReadFn& read);

// CRC-16 as LZH archives use it (reflected polynomial 0xA001, initial value 0).
uint16_t LzhCrc16(const uint8_t* data, size_t size, uint16_t crc = 0);

}  // namespace qav::platform
