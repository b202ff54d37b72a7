// LZH members with level 2 headers.
#include "setup/LzhWriter.h"

#include "platform/installer/LzhHeader.h"
#include "setup/Lh5Encoder.h"
#include "platform/Errors.h"

namespace qav {

namespace {

// Serialises archive members as a little-endian header followed by the member's data.
// LzhMemberBytes first gathers the extension records, then builds the base header with sizes and
// checksum, chains the extensions behind it and puts the total header length in front.
// LzhArchiveBytes joins the members in the order given.
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string LzhMemberBytes(const LzhMember& m) {
  if (m.data.size() > 0xFFFFFFFFu) throw Error("file too large for an LZH member: " + m.name);
  const bool folder = m.name.empty();
  std::vector<std::string> ext;  // type byte + data
  if (!folder) ext.push_back('\x01' + m.name);
  if (!m.folders.empty()) {
    std::string dir = "\x02";
    for (const std::string& f : m.folders) dir += f + '\xFF';
    ext.push_back(dir);
  }
  std::string mode = "\x50";
  Put16(mode, folder ? 040755 : m.unixMode);
  ext.push_back(mode);

  const auto* bytes = reinterpret_cast<const uint8_t*>(m.data.data());
  std::string packed;
  // The 2 GiB bound is the encoder's limit; larger data is stored unpacked.
  if (!folder && m.compress && !m.data.empty() && m.data.size() < (size_t{1} << 31)) packed = Lh5Compress(m.data);
  // Packed data must be strictly smaller, otherwise the original bytes are stored and the method
  // name says so.
  const bool compressed = !packed.empty() && packed.size() < m.data.size();
  const std::string& payload = compressed ? packed : m.data;
  std::string base = folder ? "-lhd-" : compressed ? "-lh5-" : "-lh0-";
  Put32(base, static_cast<uint32_t>(payload.size()));
  Put32(base, static_cast<uint32_t>(m.data.size()));
  Put32(base, m.mtime);
  base.push_back(0x20);
  base.push_back(2);
  // The checksum covers the original bytes, not the packed ones.
  Put16(base, platform::LzhCrc16(bytes, m.data.size()));
  base.push_back('U');
  // Each size counts the type byte, the data and the two-byte size that follows, and it stands
  // before the record it describes. The mode record is present in every member, so ext.front()
  // exists; the last size is 0 and ends the chain.
  Put16(base, static_cast<uint32_t>(ext.front().size() + 2));
  for (size_t i = 0; i < ext.size(); ++i) {
    base += ext[i];
    Put16(base, i + 1 < ext.size() ? static_cast<uint32_t>(ext[i + 1].size() + 2) : 0);
  }
  if (base.size() + 2 > 0xFFFF) throw Error("LZH header too long: " + m.name);
  std::string out;
  Put16(out, static_cast<uint32_t>(base.size() + 2));
  return out + base + payload;
}

std::string LzhArchiveBytes(const std::vector<LzhMember>& members) {
  std::string out;
  for (const LzhMember& m : members) out += LzhMemberBytes(m);
  out.push_back('\0');
  return out;
}

}  // namespace qav
