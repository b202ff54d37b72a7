// MP3 player: looping MP3 music with fades, volume, balance and rate, through a decoder.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Mp3Decoder.h"
#include "player/audio/AudioClock.h"

namespace qav {

// Plays one opened decoder at a time and loops it. Every member runs under the audio
// device's lock (Render and Update from the mixer, the rest from the game thread).
class TMP3Player {
public:
  explicit TMP3Player(const TAudioClock& clock) : clock_(clock) {}

  // Starts an opened decoder (opening reads the file, so it happens outside the lock).
  void Play(std::unique_ptr<platform::Mp3Decoder> decoder);
  void Stop();
  void FadeIn(int milliseconds);
  void FadeOut(int milliseconds);
  void SetBalance(int percent);
  void SetVolume(int percent);
  void SetTempo(int percent);
  void Update();            // every 50 ms of sound and after every change
  double Position() const;  // seconds into the file
  void Render(std::span<float> mix);

  bool Playing() const { return playing_; }
  bool Looped() const { return looped_; }
  int Volume() const { return volume_; }
  int FadeLevel() const { return fadeLevel_; }
  int DeviceVolume() const { return deviceVolume_; }
  int DevicePan() const { return devicePan_; }
  int DeviceRate() const { return deviceRate_; }

private:
  bool NextFrame();  // moves the interpolation window one decoded frame on

  const TAudioClock& clock_;
  std::unique_ptr<platform::Mp3Decoder> decoder_;
  bool playing_ = false;
  bool looped_ = false;
  int balance_ = 50;
  int volume_ = 0;
  int tempo_ = 100;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  int fadeTime_ = 0;
  int fadeLevel_ = 0;
  int64_t fadeStartTime_ = 0;
  // What the running stream was given: hundredths of a decibel, and rate in percent.
  int deviceVolume_ = 0;
  int devicePan_ = 0;
  int deviceRate_ = 100;
  // Decoding and resampling state.
  std::vector<int16_t> buffer_;
  size_t bufferFrames_ = 0;
  size_t bufferAt_ = 0;
  int64_t framesPlayed_ = 0;  // decoded frames consumed since the start of the file
  int16_t current_[2] = {0, 0};
  int16_t next_[2] = {0, 0};
  uint32_t fraction_ = 0;  // position between current_ and next_, in 1/65536
};

}  // namespace qav
