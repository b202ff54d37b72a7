// The sound card through SDL: 48 kHz stereo 16-bit, pulled on SDL's audio thread.
#include <SDL.h>

#include <memory>

#include "platform/audio/AudioBackends.h"

namespace qav::platform {
namespace {

// Plays sound by letting SDL's audio thread call Callback, which fills each buffer from pull_.
// Open stores pull_ before the device exists and Close clears it after the device is gone, so the
// two threads do not touch it at once. Lock and Unlock hold the callback off while the caller
// changes state the pull uses. FrameTick has no work, as SDL sets the pace.
class SdlAudioDevice final : public AudioDevice {
public:
  ~SdlAudioDevice() override { Close(); }

  bool Open(AudioPull pull) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // SDL counts subsystem starts, so this records that one is owed back in Close, also when
    // opening the device fails.
    subsystem_ = true;
    pull_ = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = 1024;  // about 21 ms per callback
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      Close();
      return false;
    }
    // SDL opens devices paused; callbacks begin here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    pull_ = nullptr;
  }

  void Lock() override {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  void Unlock() override {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  void FrameTick() override {}

private:
  static void Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL gives the length in bytes: 1024 stereo frames are 4096 bytes, so 2048 samples.
    std::span<int16_t> out(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2);
    if (device->pull_) {
      device->pull_(out);
    } else {
      std::fill(out.begin(), out.end(), int16_t{0});
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  AudioPull pull_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace qav::platform
