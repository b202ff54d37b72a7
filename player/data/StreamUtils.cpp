// Memory streams and the compressed integer and string encodings.
#include "player/data/StreamUtils.h"

#include <cstring>

namespace qav {

// Moves through borrowed bytes and converts integers and strings to and from their 7-bit group
// form. Every read goes through the stream's limit check, so a truncated value raises instead of
// running on; ParseCompressedInt reports it as false. A seek exactly to the limit is allowed.
void TReadStream::Seek(uint64_t pos) {
  if (pos > limit_) throw EReadError(kStreamReadError, pos_);
  pos_ = pos;
}

void TReadStream::ReadInto(void* dest, uint64_t n) {
  auto b = Read(n);
  // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n != 0) std::memcpy(dest, b.data(), n);
}

int32_t ReadCompressedIntSlow(TReadStream& s) {
  uint32_t v = 0;
  for (;;) {
    uint8_t b = s.ReadByte();
    // Bytes 0x82 0x2C give 2, then 2 * 128 + 44 = 300.
    v = (v << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) return static_cast<int32_t>(v);
  }
}

bool ParseCompressedInt(std::span<const uint8_t> bytes, int32_t& value, size_t& used) {
  uint32_t v = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    v = (v << 7) | (bytes[i] & 0x7Fu);
    if ((bytes[i] & 0x80u) == 0) {
      value = static_cast<int32_t>(v);
      used = i + 1;
      return true;
    }
  }
  return false;
}

int CompressedIntSize(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  int n = 1;
  // For 300, v >> 7 is 2 and v >> 14 is 0, so n ends at 2.
  for (int i = 1; i <= 4; ++i)
    if ((v >> (7 * i)) != 0) n = i + 1;
  return n;
}

void WriteCompressedInt(TWriteStream& s, int32_t value, bool withLength) {
  uint32_t v = static_cast<uint32_t>(value);
  int n = CompressedIntSize(value);
  if (withLength) s.WriteByte(static_cast<uint8_t>(n));
  for (int i = n - 1; i >= 0; --i) {
    uint8_t b = static_cast<uint8_t>((v >> (7 * i)) & 0x7Fu);
    if (i != 0) b |= 0x80u;
    s.WriteByte(b);
  }
}

std::string ReadCompressedString(TReadStream& s) {
  // A negative count becomes a huge unsigned one, which Read rejects.
  uint32_t n = static_cast<uint32_t>(ReadCompressedInt(s));
  auto b = s.Read(n);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void WriteCompressedString(TWriteStream& s, std::string_view text) {
  WriteCompressedInt(s, static_cast<int32_t>(text.size()));
  s.Write(text.data(), text.size());
}

}  // namespace qav
