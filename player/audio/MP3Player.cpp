// MP3 player: decoding on the mixer's thread, looping at the end, volume, pan and rate.
#include "player/audio/MP3Player.h"

#include <algorithm>

#include "player/audio/WavePlayer.h"

namespace qav {

// Streams decoded music into the mix, resampled by linear interpolation between two neighbouring
// frames. Play primes that window, Render moves through it, and NextFrame refills the buffer and
// rewinds the decoder at the end. The setters and Update leave their results in the device values
// that Render reads; a running fade advances only when Update is called.
void TMP3Player::Play(std::unique_ptr<platform::Mp3Decoder> decoder) {
  Stop();
  decoder_ = std::move(decoder);
  // A new stream starts centred at normal rate; balance and tempo reach it when set again.
  devicePan_ = 0;
  deviceRate_ = 100;
  bufferFrames_ = bufferAt_ = 0;
  framesPlayed_ = 0;
  fraction_ = 0;
  // The first call leaves frame 0 in next_, the second shifts it to current_ and reads frame 1.
  // The count is then cleared so that priming does not show in Position.
  playing_ = NextFrame() && NextFrame();
  framesPlayed_ = 0;
  Update();
}

void TMP3Player::Stop() {
  decoder_.reset();
  playing_ = false;
  looped_ = false;
}

void TMP3Player::FadeIn(int milliseconds) {
  // A repeated call does not restart a running fade.
  if (fadingIn_) return;
  fadingIn_ = milliseconds > 0;
  fadingOut_ = false;
  fadeLevel_ = milliseconds > 0 ? 0 : 100;
  fadeTime_ = milliseconds;
  fadeStartTime_ = clock_.Ms();
  Update();
}

void TMP3Player::FadeOut(int milliseconds) {
  if (fadingOut_) return;
  fadingOut_ = milliseconds > 0;
  fadingIn_ = false;
  fadeLevel_ = milliseconds > 0 ? 100 : 0;
  fadeTime_ = milliseconds;
  fadeStartTime_ = clock_.Ms();
  Update();
}

void TMP3Player::SetBalance(int percent) {
  balance_ = std::clamp(percent, 0, 100);
  // Percent 0, 50 and 100 give -3000, 0 and 3000; Render weakens only the side opposite the pan.
  if (decoder_) devicePan_ = balance_ * 60 - 3000;
}

void TMP3Player::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  Update();
}

void TMP3Player::SetTempo(int percent) {
  tempo_ = std::clamp(percent, 1, 10000);
  if (decoder_) deviceRate_ = tempo_;
}

void TMP3Player::Update() {
  if (fadingIn_ || fadingOut_) {
    // 500 ms into a 2000 ms fade the step is 25, so a fade out stands at 75.
    const int64_t step = std::clamp<int64_t>((clock_.Ms() - fadeStartTime_) * 100 / std::max(1, fadeTime_), 0, 100);
    fadeLevel_ = static_cast<int>(fadingIn_ ? step : 100 - step);
    if (fadingIn_ && fadeLevel_ > 99) fadingIn_ = false;
    if (fadingOut_ && fadeLevel_ <= 0) fadingOut_ = false;
  }
  if (decoder_) deviceVolume_ = qav::DeviceVolume(volume_, fadeLevel_);
}

double TMP3Player::Position() const {
  if (!decoder_ || decoder_->Rate() <= 0) return 0.0;
  return static_cast<double>(framesPlayed_) / decoder_->Rate();
}

bool TMP3Player::NextFrame() {
  if (bufferAt_ >= bufferFrames_) {
    buffer_.resize(4096 * 2);
    bufferAt_ = 0;
    bufferFrames_ = decoder_->Read(buffer_);
    if (bufferFrames_ == 0) {
      // The end of the file: start again from the top and remember that it looped.
      if (!decoder_->Rewind()) return false;
      bufferFrames_ = decoder_->Read(buffer_);
      // Without this, a stream that has no frames would have its empty buffer taken for sound.
      if (bufferFrames_ == 0) return false;
      looped_ = true;
      framesPlayed_ = 0;
    }
  }
  current_[0] = next_[0];
  current_[1] = next_[1];
  next_[0] = buffer_[2 * bufferAt_];
  next_[1] = buffer_[2 * bufferAt_ + 1];
  ++bufferAt_;
  ++framesPlayed_;
  return true;
}

void TMP3Player::Render(std::span<float> mix) {
  if (!playing_ || !decoder_) return;
  const float volume = MillibelGain(deviceVolume_);
  const float gl = volume * (devicePan_ > 0 ? MillibelGain(-devicePan_) : 1.0f) / 32768.0f;
  const float gr = volume * (devicePan_ < 0 ? MillibelGain(devicePan_) : 1.0f) / 32768.0f;
  // Source frames per output frame in 1/65536: a source at half the device rate gives 32768 at 100
  // percent. The product needs 64 bits.
  const uint64_t step = (static_cast<uint64_t>(decoder_->Rate()) * static_cast<uint64_t>(deviceRate_) << 16) /
                        (100u * platform::kAudioRate);
  const size_t count = mix.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    const float f = static_cast<float>(fraction_) / 65536.0f;
    mix[2 * i] += (current_[0] + (next_[0] - current_[0]) * f) * gl;
    mix[2 * i + 1] += (current_[1] + (next_[1] - current_[1]) * f) * gr;
    uint64_t advanced = fraction_ + step;
    // One output frame may use up several source frames; the rest stays below 65536 as the new
    // fraction.
    while (advanced >= 65536) {
      if (!NextFrame()) {
        playing_ = false;
        return;
      }
      advanced -= 65536;
    }
    fraction_ = static_cast<uint32_t>(advanced);
  }
}

}  // namespace qav
