// Ogg Vorbis decoding on libvorbisfile from a file held in memory, as 16-bit stereo.
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackends.h"
#include "platform/common/Files.h"

namespace qav::platform {
namespace {

// Decodes Ogg Vorbis data out of memory through libvorbisfile, which reaches data_ by the read,
// seek and tell callbacks sharing position_. OpenBytes must succeed before Read or Rewind do
// anything, and open_ records that. The library keeps `this` as its data source, so the object
// must not move while open. Read takes float samples and converts them to 16-bit stereo itself.
class VorbisDecoder final : public Mp3Decoder {
public:
  ~VorbisDecoder() override { Close(); }

  bool Open(const std::string& path) override {
    auto bytes = ReadWholeFile(path);
    return bytes && OpenBytes(std::move(*bytes));
  }

  bool OpenBytes(std::vector<uint8_t> bytes) override {
    Close();
    data_ = std::move(bytes);
    position_ = 0;
    // The order is read, seek, close, tell. There is no close callback because data_ belongs to
    // this object.
    const ov_callbacks callbacks = {&VorbisDecoder::ReadCallback, &VorbisDecoder::SeekCallback, nullptr,
                                    &VorbisDecoder::TellCallback};
    // open_ is set only after success, so Close never calls ov_clear on a stream that did not
    // open.
    if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0) return false;
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr || info->rate <= 0 || info->channels < 1) {
      Close();
      return false;
    }
    rate_ = static_cast<int>(info->rate);
    return true;
  }

  int Rate() const override { return rate_; }

  size_t Read(std::span<int16_t> out) override {
    if (!open_) return 0;
    const size_t want = out.size() / 2;
    size_t done = 0;
    while (done < want) {
      float** pcm = nullptr;
      int section = 0;
      // The library may return fewer frames than asked for, hence the outer loop. pcm then points
      // at its own buffers, one array per channel.
      const long n = ov_read_float(&file_, &pcm, static_cast<int>(std::min<size_t>(want - done, 4096)), &section);
      if (n == OV_HOLE) continue;  // a gap in the data: go on after it
      if (n <= 0) break;           // the end, or damage
      // Chained streams may differ in channel count, so it is looked up for the section these
      // frames came from.
      const vorbis_info* info = ov_info(&file_, section);
      const int channels = info != nullptr ? info->channels : 1;
      for (long i = 0; i < n; ++i, ++done) {
        // Mono goes to both sides; with more than two channels only the first two are used.
        const float left = pcm[0][i], right = channels > 1 ? pcm[1][i] : left;
        out[2 * done] = ToSample(left);
        out[2 * done + 1] = ToSample(right);
      }
    }
    return done;
  }

  bool Rewind() override { return open_ && ov_pcm_seek(&file_, 0) == 0; }

private:
  static int16_t ToSample(float v) {
    const float s = v * 32768.0f;
    // Clips before the cast, since 1.0 scales to 32768, one above the 16-bit maximum. Other values
    // are cut toward zero: 0.5 gives 16384.
    return static_cast<int16_t>(s >= 32767.0f ? 32767 : s <= -32768.0f ? -32768 : static_cast<int>(s));
  }

  void Close() {
    if (open_) ov_clear(&file_);
    open_ = false;
  }

  static size_t ReadCallback(void* buffer, size_t size, size_t count, void* self) {
    auto* d = static_cast<VorbisDecoder*>(self);
    if (size == 0) return 0;
    const size_t left = d->data_.size() - d->position_;
    // Copies whole items only: with 10 bytes left and items of 4, at most 2 items or 8 bytes are
    // copied.
    const size_t n = std::min(count, left / size);
    std::memcpy(buffer, d->data_.data() + d->position_, n * size);
    d->position_ += n * size;
    return n;
  }

  static int SeekCallback(void* self, ogg_int64_t offset, int whence) {
    auto* d = static_cast<VorbisDecoder*>(self);
    const auto size = static_cast<int64_t>(d->data_.size());
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(d->position_);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    const int64_t target = base + static_cast<int64_t>(offset);
    // position_ may equal the size but not pass it, which ReadCallback's subtraction relies on.
    if (target < 0 || target > size) return -1;
    d->position_ = static_cast<size_t>(target);
    return 0;
  }

  // The library learns the data's length by seeking to the end and asking for the position.
  static long TellCallback(void* self) { return static_cast<long>(static_cast<VorbisDecoder*>(self)->position_); }

  OggVorbis_File file_{};
  bool open_ = false;
  std::vector<uint8_t> data_;
  size_t position_ = 0;
  int rate_ = 0;
};

}  // namespace

std::unique_ptr<Mp3Decoder> MakeVorbisDecoder() { return std::make_unique<VorbisDecoder>(); }

}  // namespace qav::platform
