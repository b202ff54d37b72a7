// MP3 decoding on libmpg123 from a file held in memory, as 16-bit stereo.
#include <mpg123.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackends.h"
#include "platform/common/Files.h"

namespace qav::platform {
namespace {

// Decodes MP3 data out of memory by letting libmpg123 read it through callbacks. OpenBytes takes
// the bytes, fixes the output format and hands the library `this`; Read and Rewind then make the
// library call ReadCallback and SeekCallback, which move position_ over data_. Because the library
// holds that pointer, the object must stay where it is while a stream is open. Rate gives 0 until
// an open has succeeded.
class Mpg123Decoder final : public Mp3Decoder {
public:
  explicit Mpg123Decoder(mpg123_handle* handle) : handle_(handle) {}
  ~Mpg123Decoder() override {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }

  bool Open(const std::string& path) override {
    auto bytes = ReadWholeFile(path);
    return bytes && OpenBytes(std::move(*bytes));
  }

  bool OpenBytes(std::vector<uint8_t> bytes) override {
    // Ends the earlier stream before data_ is replaced, because the library reads it through the
    // callbacks.
    mpg123_close(handle_);
    data_ = std::move(bytes);
    position_ = 0;
    // Stereo 16-bit at whatever rate the file has (mono is doubled by the library).
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(handle_, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle_, &Mpg123Decoder::ReadCallback, &Mpg123Decoder::SeekCallback,
                                     nullptr) != MPG123_OK)
      return false;
    if (mpg123_open_handle(handle_, this) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Asking for the format makes the library parse up to the first audio frame, so bytes without
    // one fail here and not at the first Read.
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
      mpg123_close(handle_);
      return false;
    }
    rate_ = static_cast<int>(rate);
    // Leaves only the rate just found allowed, so the output cannot change to a rate other than
    // the one Rate reports.
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return true;
  }

  int Rate() const override { return rate_; }

  size_t Read(std::span<int16_t> out) override {
    size_t total = 0;
    // Counts whole stereo frames of 4 bytes: a span of 5 samples gives 2 frames, so 8 bytes, and
    // the last sample stays untouched.
    const size_t bytes = (out.size() / 2) * 4;
    auto* dest = reinterpret_cast<unsigned char*>(out.data());
    while (total < bytes) {
      size_t done = 0;
      const int rc = mpg123_read(handle_, dest + total, bytes - total, &done);
      total += done;
      // A new format is only an announcement and may come without bytes, so reading goes on. An OK
      // without bytes must end the loop, or it could spin forever.
      if (rc == MPG123_NEW_FORMAT || (rc == MPG123_OK && done > 0)) continue;
      break;  // end, error, or nothing more to give
    }
    // The result is in frames, not samples: 8 bytes are 2 frames.
    return total / 4;
  }

  bool Rewind() override { return mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

private:
  static mpg123_ssize_t ReadCallback(void* self, void* buffer, size_t count) {
    auto* d = static_cast<Mpg123Decoder*>(self);
    const size_t left = d->data_.size() - d->position_;
    // At the end of data_ this is 0, which the library takes as the end of the file.
    const size_t n = count < left ? count : left;
    std::memcpy(buffer, d->data_.data() + d->position_, n);
    d->position_ += n;
    return static_cast<mpg123_ssize_t>(n);
  }

  static off_t SeekCallback(void* self, off_t offset, int whence) {
    auto* d = static_cast<Mpg123Decoder*>(self);
    const auto size = static_cast<int64_t>(d->data_.size());
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(d->position_);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    const int64_t target = base + static_cast<int64_t>(offset);
    // The end itself is a valid position. Keeping position_ within the size stops the subtraction
    // in ReadCallback from wrapping round.
    if (target < 0 || target > size) return -1;
    d->position_ = static_cast<size_t>(target);
    return static_cast<off_t>(target);
  }

  mpg123_handle* handle_;
  std::vector<uint8_t> data_;
  size_t position_ = 0;
  int rate_ = 0;
};

}  // namespace

std::unique_ptr<Mp3Decoder> MakeMp3Decoder() {
  static std::once_flag once;
  static bool ready = false;
  // Runs once per process, with concurrent callers waiting for the result. A failed start is not
  // tried again, so later calls return null too.
  std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
  if (!ready) return nullptr;
  int error = 0;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return nullptr;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  return std::make_unique<Mpg123Decoder>(handle);
}

}  // namespace qav::platform
