// Splitting and checking archive member names by code page.
#include "platform/installer/ArchiveName.h"
#include "platform/installer/InstallerText.h"

namespace qav::platform {

// Turns a raw archive name into plain path components or a reason for refusing it. The byte tests
// for each code page let the splitter take a double-byte character whole, so its second byte is
// never read as a separator or a forbidden character. Other bytes are checked one by one, and each
// finished component is judged before it is kept.
bool IsLeadByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 950:
    case 936:
    case 949: return b >= 0x81 && b <= 0xFE;
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    default: return false;
  }
}

bool IsTrailByte(int codePage, unsigned char b) {
  switch (codePage) {
    case 950: return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
    case 936: return b >= 0x40 && b <= 0xFE && b != 0x7F;
    case 932: return b >= 0x40 && b <= 0xFC && b != 0x7F;
    case 949: return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
    default: return false;
  }
}

MemberPath SplitMemberPath(std::string_view raw, int codePage) {
  MemberPath out;
  // Clears the components gathered so far, so a refused name never carries a partial path.
  auto refuse = [&](const char* why) {
    out.parts.clear();
    out.refusal = why;
    return out;
  };
  if (raw.empty()) return refuse(Tr("名称为空"));
  std::string part;
  bool first = true;
  // Ends one component; returns why it is refused, or nullptr.
  auto finish = [&]() -> const char* {
    if (part.empty()) {
      // A separator at the very start makes the name absolute; doubled or trailing ones are harmless.
      if (first) return Tr("绝对路径");
    } else if (part == "..") {
      return Tr("包含“..”");
    } else if (part != ".") {
      out.parts.push_back(part);
    }
    part.clear();
    first = false;
    return nullptr;
  };
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(raw[i]);
    // In page 950 the bytes A5 5C stay together as one character; in 1252 the 5C separates. A lead
    // byte without a valid trail byte is treated as a single byte, so a "/" after it still
    // separates.
    if (IsLeadByte(codePage, b) && i + 1 < raw.size() && IsTrailByte(codePage, static_cast<unsigned char>(raw[i + 1]))) {
      part.push_back(raw[i]);
      part.push_back(raw[++i]);
      continue;
    }
    if (b == 0xFF || b == '\\' || b == '/') {
      if (const char* why = finish()) return refuse(why);
      continue;
    }
    if (b < 0x20 || b == 0x7F) return refuse(Tr("包含控制字符"));
    if (b == '|') return refuse(Tr("链接"));
    // Only one character before the colon in the first component counts as a drive: "c:x" is
    // refused here, "ab:c" is not.
    if (b == ':' && first && part.size() == 1) return refuse(Tr("绝对路径"));
    part.push_back(static_cast<char>(b));
    if (part.size() > 255) return refuse(Tr("名称太长"));
  }
  if (!part.empty()) {
    if (const char* why = finish()) return refuse(why);
  }
  // Reached by names such as "./.", whose components have all been dropped.
  if (out.parts.empty()) return refuse(Tr("名称为空"));
  return out;
}

}  // namespace qav::platform
