// Wave player: the music buffer and the sound channels, each a loaded sound with four voices.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "player/audio/AudioClock.h"
#include "player/audio/WaveFile.h"

namespace qav {

// One playing copy of a buffer's sound, with the device controls it was given:
// volume and pan in hundredths of a decibel, frequency in samples per second.
struct TWaveVoice {
  bool exists = false;
  bool playing = false;
  bool looping = false;
  int64_t position = 0;  // in 1/65536 sample frames
  int balance = 50;
  int volume = 100;
  int tempo = 100;
  bool fadingIn = false;
  bool fadingOut = false;
  int fadeTime = 0;
  int fadeLevel = 100;
  int64_t fadeStartTime = 0;
  int deviceVolume = 0;
  int devicePan = 0;
  int deviceFrequency = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

// One loaded wave file and up to four voices playing it. Every member runs under the
// audio device's lock (Render and Update from the mixer, the rest from the game thread).
class TWaveBuffer {
public:
  static constexpr int kVoices = 4;
  static constexpr int kAllVoices = -1;

  explicit TWaveBuffer(const TAudioClock& clock) : clock_(clock) {}

  // Takes decoded sound (read outside the lock) as this buffer's sound.
  void Assign(std::shared_ptr<const TWaveData> data, const std::string& fileName);
  void Release();
  void Play(int volume, int tempo, bool loop, int balance);
  void StopAll();
  void FadeIn(int milliseconds);
  void FadeOut(int milliseconds);
  void SetBalance(int voice, int percent);
  void SetVolume(int voice, int percent);
  void SetTempo(int voice, int percent);
  bool IsPlaying() const;
  void Update();
  double Position() const;  // seconds played by the first playing voice
  // Adds the playing voices to `mix` (interleaved stereo floats at the device rate).
  void Render(std::span<float> mix);

  const std::string& FileName() const { return fileName_; }
  int NextVoice() const { return nextVoice_; }
  const TWaveVoice& Voice(int i) const { return voices_[static_cast<size_t>(i)]; }

private:
  template <typename F>
  void ForVoices(int voice, F f);
  void ApplyPan(TWaveVoice& v);
  void ApplyFrequency(TWaveVoice& v);

  const TAudioClock& clock_;
  std::shared_ptr<const TWaveData> data_;
  std::string fileName_;
  std::array<TWaveVoice, kVoices> voices_{};
  int nextVoice_ = 0;
};

class TWavePlayer {
public:
  explicit TWavePlayer(const TAudioClock& clock) : clock_(clock), music_(clock) {}

  void SetChannelCount(int count);
  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  TWaveBuffer& Channel(int i) { return *channels_.at(static_cast<size_t>(i)); }
  TWaveBuffer& Music() { return music_; }
  void Update();  // every 50 ms of sound
  void Render(std::span<float> mix);

private:
  const TAudioClock& clock_;
  TWaveBuffer music_;
  std::vector<std::unique_ptr<TWaveBuffer>> channels_;
};

// Hundredths of a decibel (0 = full, -10000 = silence) as a linear gain.
float MillibelGain(int hundredths);
// Volume 0..100 at fade level 0..100 in hundredths of a decibel, as the device takes it.
int DeviceVolume(int volume, int level);

}  // namespace qav
