// Headless audio device: the frame loop pulls 800 sample frames per pass, optionally into a WAV file.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackends.h"

namespace qav::platform {
namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class HeadlessAudioDevice final : public AudioDevice {
public:
  explicit HeadlessAudioDevice(std::string wavPath) : path_(std::move(wavPath)) {}
  ~HeadlessAudioDevice() override {
    Close();
    if (file_) std::fclose(file_);
  }

  bool Open(AudioPull pull) override {
    Close();
    // The file is created at the first Open and kept, so closing and opening again
    // (the audio object freed and made anew) continues the same recording.
    if (!path_.empty() && !file_) {
      file_ = std::fopen(path_.c_str(), "wb");
      if (!file_) return false;
      WriteHeader();
    }
    pull_ = std::move(pull);
    return true;
  }

  void Close() override { pull_ = nullptr; }
  void Lock() override {}
  void Unlock() override {}

  void FrameTick() override {
    if (!pull_) return;
    samples_.assign(static_cast<size_t>(kSamplesPerFrame) * kAudioChannels, 0);
    pull_(samples_);
    if (!file_) return;
    bytes_.clear();
    for (int16_t s : samples_) PutLe(bytes_, static_cast<uint16_t>(s), 2);
    // A WAV file holds at most 4 GiB of data; past that the recording stops growing.
    if (dataBytes_ + bytes_.size() > 0xFFFFFFF0u - 36) return;
    std::fseek(file_, 0, SEEK_END);
    std::fwrite(bytes_.data(), 1, bytes_.size(), file_);
    dataBytes_ += bytes_.size();
    WriteHeader();
  }

private:
  // Rewrites the 44-byte header with the current data size and flushes, so the file is
  // a valid WAV after every tick.
  void WriteHeader() {
    std::vector<uint8_t> h;
    const uint32_t data = static_cast<uint32_t>(dataBytes_);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    PutLe(h, 36 + data, 4);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);  // PCM
    PutLe(h, kAudioChannels, 2);
    PutLe(h, kAudioRate, 4);
    PutLe(h, kAudioRate * kAudioChannels * 2, 4);
    PutLe(h, kAudioChannels * 2, 2);
    PutLe(h, 16, 2);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    PutLe(h, data, 4);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fflush(file_);
  }

  std::string path_;
  std::FILE* file_ = nullptr;
  AudioPull pull_;
  uint64_t dataBytes_ = 0;
  std::vector<int16_t> samples_;
  std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeHeadlessAudioDevice(const std::string& wavPath) {
  return std::make_unique<HeadlessAudioDevice>(wavPath);
}

}  // namespace qav::platform
