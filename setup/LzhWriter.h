// Writes LZH archives of stored ("-lh0-") members with level 2 headers: the format the
// media builder uses to pack a game folder.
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
};

// One member: header followed by its (stored) data.
std::string LzhMemberBytes(const LzhMember& member);
// A whole archive: every member, then the end mark.
std::string LzhArchiveBytes(const std::vector<LzhMember>& members);

}  // namespace qav
