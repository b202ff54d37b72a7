// Writes LZH archives with level 2 headers: members compressed with "-lh5-" (or stored as
// "-lh0-" when that is not smaller). The media builder packs game folders with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qav {

struct LzhMember {
  std::vector<std::string> folders;  // path of the member's folder, one component each
  std::string name;                  // file name; empty for a folder member
  std::string data;
  uint16_t unixMode = 0100644;
  uint32_t mtime = 0;                // seconds since the epoch
  bool compress = true;              // false stores the data as it is
};

// One member: header followed by its data.
std::string LzhMemberBytes(const LzhMember& member);
// A whole archive: every member, then the end mark.
std::string LzhArchiveBytes(const std::vector<LzhMember>& members);

}  // namespace qav
