// Byte streams over memory and the compressed integer and string encodings that
// every data file is built from.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace qav {

// A read that runs past the data (or past the chunk being read) and a bad file
// signature raise this error; the message says which. Errors raised by a stream
// also know the byte position where reading stopped, so a file's reader can name
// the place.
class EReadError : public Error {
public:
  explicit EReadError(const std::string& message) : Error(message) {}
  EReadError(const std::string& message, uint64_t position) : Error(message), position_(position) {}
  bool HasPosition() const { return position_ != kNoPosition; }
  uint64_t Position() const { return position_; }

private:
  static constexpr uint64_t kNoPosition = ~uint64_t{0};
  uint64_t position_ = kNoPosition;
};

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kInvalidSignature = "無效的簽署。";

// Reads from borrowed bytes. Positions are 64-bit. Reads stop at the current limit
// (the end of the data, or the end of the chunk being read, see TStreamLimit) and a
// read past it raises EReadError, so no length from a file can read stray memory.
class TReadStream {
public:
  explicit TReadStream(std::span<const uint8_t> bytes) : data_(bytes), limit_(bytes.size()) {}

  uint64_t Position() const { return pos_; }
  uint64_t Size() const { return data_.size(); }
  uint64_t Limit() const { return limit_; }
  uint64_t Left() const { return limit_ - pos_; }
  bool AtLimit() const { return pos_ >= limit_; }

  // Moves to `pos`, which must lie within the current limit.
  void Seek(uint64_t pos);
  uint8_t ReadByte() {
    if (pos_ >= limit_) throw EReadError(kStreamReadError, pos_);
    return data_[pos_++];
  }
  // The unread bytes up to the limit, and a step over `n` of them (n <= Left()).
  const uint8_t* Here() const { return data_.data() + pos_; }
  void Skip(uint64_t n) { pos_ += n; }
  // The next `n` bytes, exactly; raises when fewer are left.
  std::span<const uint8_t> Read(uint64_t n) {
    if (n > limit_ - pos_) throw EReadError(kStreamReadError, pos_);
    auto out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  void ReadInto(void* dest, uint64_t n);

  // Narrows the limit to `end` (which must not pass the current one) and returns
  // the old limit for RestoreLimit.
  uint64_t NarrowLimit(uint64_t end) {
    if (end > limit_ || end < pos_) throw EReadError(kStreamReadError, pos_);
    uint64_t old = limit_;
    limit_ = end;
    return old;
  }
  void RestoreLimit(uint64_t oldLimit) { limit_ = oldLimit; }

private:
  std::span<const uint8_t> data_;
  uint64_t pos_ = 0;
  uint64_t limit_;
};

// Narrows a stream's limit for one scope (one chunk's data).
class TStreamLimit {
public:
  TStreamLimit(TReadStream& s, uint64_t end) : s_(s), old_(s.NarrowLimit(end)) {}
  ~TStreamLimit() { s_.RestoreLimit(old_); }
  TStreamLimit(const TStreamLimit&) = delete;
  TStreamLimit& operator=(const TStreamLimit&) = delete;

private:
  TReadStream& s_;
  uint64_t old_;
};

// Appends to an owned byte vector.
class TWriteStream {
public:
  void WriteByte(uint8_t b) { bytes_.push_back(b); }
  void Write(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void Write(const void* p, size_t n) { Write(std::span(static_cast<const uint8_t*>(p), n)); }
  uint64_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  void Clear() { bytes_.clear(); }

private:
  std::vector<uint8_t> bytes_;
};

// Compressed integer: groups of 7 bits, most significant first, high bit set on
// every byte but the last. The reader has no group limit (surplus leading groups
// wrap away in the 32-bit result); the writer uses the fewest groups (1..5), so a
// negative value always takes 5 bytes.
int32_t ReadCompressedIntSlow(TReadStream& s);
inline int32_t ReadCompressedInt(TReadStream& s) {
  // Most integers are one or two bytes.
  if (s.Left() >= 2) {
    const uint8_t* p = s.Here();
    if (p[0] < 0x80) {
      s.Skip(1);
      return p[0];
    }
    if (p[1] < 0x80) {
      s.Skip(2);
      return static_cast<int32_t>((static_cast<uint32_t>(p[0] & 0x7F) << 7) | p[1]);
    }
  }
  return ReadCompressedIntSlow(s);
}
// As above but without raising: parses from `bytes` and tells how many were used;
// false when the integer does not end within them.
bool ParseCompressedInt(std::span<const uint8_t> bytes, int32_t& value, size_t& used);
// Number of bytes the writer uses for `value` (1..5).
int CompressedIntSize(int32_t value);
// With `withLength`, first writes one byte holding the group count (the length of
// an Int chunk's data).
void WriteCompressedInt(TWriteStream& s, int32_t value, bool withLength = false);

// Compressed string: a compressed byte count, then the bytes (no terminator). The
// count is checked against the bytes left before anything is allocated.
std::string ReadCompressedString(TReadStream& s);
void WriteCompressedString(TWriteStream& s, std::string_view text);

}  // namespace qav
