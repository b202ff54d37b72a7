// Opus decoding on libopusfile from a file held in memory, as 16-bit stereo at 48 kHz.
#include <opusfile.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioBackends.h"
#include "platform/common/Files.h"

namespace qav::platform {
namespace {

class OpusDecoder final : public Mp3Decoder {
public:
  ~OpusDecoder() override { Close(); }

  bool Open(const std::string& path) override {
    auto bytes = ReadWholeFile(path);
    return bytes && OpenBytes(std::move(*bytes));
  }

  bool OpenBytes(std::vector<uint8_t> bytes) override {
    Close();
    data_ = std::move(bytes);  // the library reads from this buffer until Close
    int error = 0;
    file_ = op_open_memory(data_.data(), data_.size(), &error);
    return file_ != nullptr;
  }

  int Rate() const override { return 48000; }  // Opus always decodes at 48 kHz

  size_t Read(std::span<int16_t> out) override {
    if (file_ == nullptr) return 0;
    size_t done = 0;
    const size_t want = out.size() / 2;
    // Float output converted here, without the library's dither: the same stream always
    // gives the same samples, so a loop sounds the same every time round.
    float buffer[2 * 5760];
    while (done < want) {
      const int n = op_read_float_stereo(file_, buffer, static_cast<int>(std::min<size_t>(2 * (want - done), 2 * 5760)));
      if (n == OP_HOLE) continue;
      if (n <= 0) break;
      for (int i = 0; i < 2 * n; ++i) out[2 * done + static_cast<size_t>(i)] = ToSample(buffer[i]);
      done += static_cast<size_t>(n);
    }
    return done;
  }

  bool Rewind() override { return file_ != nullptr && op_pcm_seek(file_, 0) == 0; }

private:
  static int16_t ToSample(float v) {
    const float s = v * 32768.0f;
    return static_cast<int16_t>(s >= 32767.0f ? 32767 : s <= -32768.0f ? -32768 : static_cast<int>(s));
  }

  void Close() {
    if (file_ != nullptr) op_free(file_);
    file_ = nullptr;
  }

  OggOpusFile* file_ = nullptr;
  std::vector<uint8_t> data_;
};

}  // namespace

std::unique_ptr<Mp3Decoder> MakeOpusDecoder() { return std::make_unique<OpusDecoder>(); }

}  // namespace qav::platform
