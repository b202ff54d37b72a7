// LZH member header parsing for levels 0, 1 and 2.
#include "platform/installer/LzhHeader.h"

#include <array>

#include "platform/Errors.h"
#include "platform/installer/InstallerText.h"

namespace qav::platform {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Bad(const std::string& what) { throw Error(Tr("压缩文件已损坏：") + what); }

void ReadOrBad(const LzhReadFn& read, uint8_t* into, size_t n) {
  if (n > 0 && !read(into, n)) Bad(Tr("文件头不完整"));
}

bool LooksLikeMethod(const std::string& m) { return m.size() == 5 && m[0] == '-' && m[4] == '-'; }

// Applies one extended header (type byte followed by its data) to the entry.
void ApplyExtension(LzhEntry& e, const uint8_t* data, size_t size, std::string& dir, std::string& name) {
  if (size == 0) return;
  uint8_t type = data[0];
  const char* body = reinterpret_cast<const char*>(data + 1);
  size_t len = size - 1;
  switch (type) {
    case 0x01: name.assign(body, len); break;
    case 0x02:
      dir.assign(body, len);
      if (!dir.empty() && static_cast<uint8_t>(dir.back()) != 0xFF) dir.push_back(static_cast<char>(0xFF));
      break;
    case 0x50:
      if (len >= 2) e.unixMode = U16(data + 1);
      break;
    default: break;  // times, owners, comments and CRCs change nothing we write
  }
}

// Reads the chain of extended headers that follows a level 1 or 2 base header.
// `nextSize` is the size of the first one; each holds the size of the next in its last two bytes.
uint64_t ReadExtensions(const LzhReadFn& read, LzhEntry& e, uint16_t nextSize, std::string& dir, std::string& name) {
  uint64_t total = 0;
  int count = 0;
  while (nextSize != 0) {
    if (nextSize < 3) Bad(Tr("扩展文件头大小无效"));
    if (++count > 1024) Bad(Tr("扩展文件头过多"));
    std::vector<uint8_t> ext(nextSize);
    ReadOrBad(read, ext.data(), ext.size());
    total += nextSize;
    ApplyExtension(e, ext.data(), ext.size() - 2, dir, name);
    nextSize = U16(ext.data() + ext.size() - 2);
  }
  return total;
}

}  // namespace

uint16_t LzhCrc16(const uint8_t* data, size_t size, uint16_t crc) {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
      t[i] = static_cast<uint16_t>(c);
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = static_cast<uint16_t>(table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

std::optional<LzhEntry> ReadLzhHeader(const LzhReadFn& read) {
  uint8_t first[2];
  if (!read(first, 1) || first[0] == 0) return std::nullopt;
  if (!read(first + 1, 1)) return std::nullopt;

  // Bytes 0..21 have the same place in every level; byte 20 is the level.
  std::vector<uint8_t> base(22);
  base[0] = first[0];
  base[1] = first[1];
  ReadOrBad(read, base.data() + 2, 20);
  LzhEntry e;
  e.method.assign(reinterpret_cast<const char*>(base.data() + 2), 5);
  if (!LooksLikeMethod(e.method)) Bad(Tr("不是 LZH 文件头"));
  e.level = base[20];
  e.originalSize = U32(base.data() + 11);
  std::string dir, name;

  if (e.level == 0 || e.level == 1) {
    size_t headerSize = base[0];  // bytes after the first two
    if (headerSize < 22) Bad(Tr("文件头太短"));
    base.resize(headerSize + 2);
    ReadOrBad(read, base.data() + 22, base.size() - 22);
    uint8_t sum = 0;
    for (size_t i = 2; i < base.size(); ++i) sum = static_cast<uint8_t>(sum + base[i]);
    if (sum != base[1]) Bad(Tr("文件头校验和错误"));
    size_t nameLen = base[21];
    size_t afterName = 22 + nameLen;
    if (afterName + 2 > base.size()) Bad(Tr("文件名长度无效"));
    name.assign(reinterpret_cast<const char*>(base.data() + 22), nameLen);
    e.crc = U16(base.data() + afterName);
    uint64_t sizeField = U32(base.data() + 7);
    e.headerBytes = base.size();
    if (e.level == 0) {
      // Optional Unix extension: OS id, mtime (4), mode (2), uid (2), gid (2).
      size_t p = afterName + 2;
      if (p < base.size()) e.osId = base[p];
      if (e.osId == 'U' && p + 7 <= base.size()) e.unixMode = U16(base.data() + p + 5);
      e.packedSize = sizeField;
    } else {
      if (afterName + 5 > base.size()) Bad(Tr("文件头太短"));
      e.osId = base[afterName + 2];
      uint16_t next = U16(base.data() + base.size() - 2);
      uint64_t extBytes = ReadExtensions(read, e, next, dir, name);
      if (extBytes > sizeField) Bad(Tr("扩展文件头超出数据"));
      e.headerBytes += extBytes;
      e.packedSize = sizeField - extBytes;
    }
  } else if (e.level == 2) {
    size_t total = U16(base.data());
    base.resize(26);
    ReadOrBad(read, base.data() + 22, 4);
    e.crc = U16(base.data() + 21);
    e.osId = base[23];
    e.packedSize = U32(base.data() + 7);
    uint64_t extBytes = ReadExtensions(read, e, U16(base.data() + 24), dir, name);
    uint64_t used = 26 + extBytes;
    if (used > total) Bad(Tr("文件头大小不符"));
    // Some writers pad the header by one byte.
    std::vector<uint8_t> pad(total - used);
    ReadOrBad(read, pad.data(), pad.size());
    e.headerBytes = total;
  } else {
    Bad(Tr("不支持的文件头级别 ") + std::to_string(e.level));
  }
  e.rawPath = dir + name;
  return e;
}

}  // namespace qav::platform
