// Archive member names: split into path components by the archive's code page and checked
// so that no member can reach outside the folder it is extracted into.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qav::platform {

// True when `byte` begins a double-byte character in code page `codePage`
// (950 Big5, 936 GBK, 932 Shift-JIS, 949 UHC; 1252 and unknown pages have none).
bool IsLeadByte(int codePage, unsigned char byte);
// True when `byte` may follow a lead byte in `codePage`.
bool IsTrailByte(int codePage, unsigned char byte);

struct MemberPath {
  std::vector<std::string> parts;  // plain components, in the archive's own bytes
  std::string refusal;             // why the name is refused; empty when it is usable
};

// Splits a stored member path at 0xFF, "\" and "/" that are not the second byte of a
// double-byte character (a Big5 trail byte 0x5C is part of the name, not a separator).
// Refuses absolute names, drive letters, ".." components, NUL and control bytes,
// link markers ("|") and components longer than 255 bytes. "." components are dropped.
MemberPath SplitMemberPath(std::string_view raw, int codePage);

}  // namespace qav::platform
