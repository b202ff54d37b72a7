// Wave player: voices with volume, pan and frequency as the device takes them, fades, mixing.
#include "player/audio/WavePlayer.h"

#include <algorithm>
#include <cmath>

namespace qav {

// Keeps percent settings for each voice beside the device values worked out from them, and mixes
// the playing voices into stereo. The setters clamp and store percentages, and Update moves fades
// on by the clock and refreshes the volume; both end in the gains and frequency that Render reads.
// Render adds to the mix, so music and channels sum in one buffer. Play does nothing until Assign
// has given the buffer a sound.
float MillibelGain(int hundredths) {
  if (hundredths <= -10000) return 0.0f;
  return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
}

// A product of 0 is silence; other values in range lie between -3500 and 0. The integer division
// drops fractions: volume 50 at level 50 gives 25, then 875 - 3500 = -2625, while volume 1 at
// level 50 gives -3500.
int DeviceVolume(int volume, int level) {
  if (volume * level == 0) return -10000;
  return volume * level / 100 * 35 - 3500;
}

template <typename F>
void TWaveBuffer::ForVoices(int voice, F f) {
  for (int i = 0; i < kVoices; ++i) {
    if ((voice == kAllVoices || voice == i) && voices_[static_cast<size_t>(i)].exists) f(voices_[static_cast<size_t>(i)]);
  }
}

void TWaveBuffer::Assign(std::shared_ptr<const TWaveData> data, const std::string& fileName) {
  Release();
  // Set before the loop, because ApplyFrequency reads the sample rate from it.
  data_ = std::move(data);
  for (TWaveVoice& v : voices_) {
    v = TWaveVoice{};
    v.exists = true;
    ApplyPan(v);
    ApplyFrequency(v);
  }
  Update();
  fileName_ = fileName;
}

void TWaveBuffer::Release() {
  StopAll();
  voices_.fill(TWaveVoice{});
  data_.reset();
  fileName_.clear();
}

// Voices are taken in rotation, so a fifth call restarts the first call's voice even if it is
// still playing.
void TWaveBuffer::Play(int volume, int tempo, bool loop, int balance) {
  if (!voices_[0].exists) return;
  const int i = nextVoice_;
  TWaveVoice& v = voices_[static_cast<size_t>(i)];
  // The fade is reset before SetVolume, whose Update would otherwise apply the old fade level.
  v.fadingIn = v.fadingOut = false;
  v.fadeLevel = 100;
  SetVolume(i, volume);
  SetTempo(i, tempo);
  SetBalance(i, balance);
  v.playing = true;
  v.looping = loop;
  v.position = 0;
  nextVoice_ = (nextVoice_ + 1) % kVoices;
}

void TWaveBuffer::StopAll() {
  for (TWaveVoice& v : voices_) v.playing = false;
}

void TWaveBuffer::FadeIn(int milliseconds) {
  // A fade-in already running on the first voice is not restarted.
  if (voices_[0].fadingIn) return;
  ForVoices(kAllVoices, [&](TWaveVoice& v) {
    v.fadingIn = milliseconds > 0;
    v.fadingOut = false;
    v.fadeLevel = milliseconds > 0 ? 0 : 100;
    v.fadeTime = milliseconds;
    v.fadeStartTime = clock_.Ms();
  });
  Update();
}

// A voice faded to 0 keeps playing unheard until its sound ends or it is stopped.
void TWaveBuffer::FadeOut(int milliseconds) {
  if (voices_[0].fadingOut) return;
  ForVoices(kAllVoices, [&](TWaveVoice& v) {
    v.fadingOut = milliseconds > 0;
    v.fadingIn = false;
    v.fadeLevel = milliseconds > 0 ? 100 : 0;
    v.fadeTime = milliseconds;
    v.fadeStartTime = clock_.Ms();
  });
  Update();
}

void TWaveBuffer::ApplyPan(TWaveVoice& v) {
  // Balance 50 is the centre; 75 gives 1500, which leaves the right side alone and cuts the left
  // by 15 dB, to about 0.18.
  v.devicePan = v.balance * 60 - 3000;
  const float volume = MillibelGain(v.deviceVolume);
  // A positive pan attenuates the left side, a negative one the right side.
  v.gainLeft = volume * (v.devicePan > 0 ? MillibelGain(-v.devicePan) : 1.0f);
  v.gainRight = volume * (v.devicePan < 0 ? MillibelGain(v.devicePan) : 1.0f);
}

void TWaveBuffer::ApplyFrequency(TWaveVoice& v) {
  const int64_t base = data_ ? data_->format.samplesPerSec : 0;
  // Tempo 150 on a 22050 Hz sound gives 33075; without a sound the lower bound of 100 applies.
  v.deviceFrequency = static_cast<int>(std::clamp<int64_t>(v.tempo * base / 100, 100, 100000));
}

void TWaveBuffer::SetBalance(int voice, int percent) {
  ForVoices(voice, [&](TWaveVoice& v) {
    v.balance = std::clamp(percent, 0, 100);
    ApplyPan(v);
  });
}

void TWaveBuffer::SetVolume(int voice, int percent) {
  ForVoices(voice, [&](TWaveVoice& v) { v.volume = std::clamp(percent, 0, 100); });
  Update();
}

void TWaveBuffer::SetTempo(int voice, int percent) {
  ForVoices(voice, [&](TWaveVoice& v) {
    v.tempo = std::clamp(percent, 1, 10000);
    ApplyFrequency(v);
  });
}

bool TWaveBuffer::IsPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const TWaveVoice& v) { return v.playing; });
}

void TWaveBuffer::Update() {
  const int64_t now = clock_.Ms();
  ForVoices(kAllVoices, [&](TWaveVoice& v) {
    if (v.fadingIn || v.fadingOut) {
      // 500 ms into a 2000 ms fade is step 25: level 25 fading in, 75 fading out.
      const int64_t step = std::clamp<int64_t>((now - v.fadeStartTime) * 100 / std::max(1, v.fadeTime), 0, 100);
      v.fadeLevel = static_cast<int>(v.fadingIn ? step : 100 - step);
      if (step >= 100) v.fadingIn = v.fadingOut = false;
    }
    v.deviceVolume = DeviceVolume(v.volume, v.fadeLevel);
    ApplyPan(v);
  });
}

double TWaveBuffer::Position() const {
  if (!data_) return 0.0;
  for (const TWaveVoice& v : voices_) {
    if (v.playing) {
      const int64_t cursor = (v.position >> 16) * data_->format.blockAlign;
      return static_cast<double>(cursor) / static_cast<double>(data_->bytesPerSecond);
    }
  }
  return 0.0;
}

void TWaveBuffer::Render(std::span<float> mix) {
  if (!data_) return;
  const int64_t frames = data_->Frames();
  const int channels = data_->channels;
  const int16_t* s = data_->samples.data();
  const int64_t length = frames << 16;
  const size_t count = mix.size() / 2;
  for (TWaveVoice& v : voices_) {
    if (!v.playing) continue;
    // A voice at half the device rate moves 32768, half a source frame, per output frame.
    const int64_t step = (static_cast<int64_t>(v.deviceFrequency) << 16) / platform::kAudioRate;
    const float gl = v.gainLeft / 32768.0f;
    const float gr = v.gainRight / 32768.0f;
    for (size_t i = 0; i < count; ++i) {
      if (v.position >= length) {
        if (!v.looping) {
          v.playing = false;
          break;
        }
        // The remainder keeps the overshoot past the end, so looping loses no time.
        v.position %= length;
      }
      const int64_t at = v.position >> 16;
      // The last frame blends into the first when looping and otherwise into itself, which avoids
      // reading past the samples.
      const int64_t next = at + 1 < frames ? at + 1 : (v.looping ? 0 : at);
      const float frac = static_cast<float>(v.position & 0xFFFF) / 65536.0f;
      const int16_t* a = s + at * channels;
      const int16_t* b = s + next * channels;
      const float l = a[0] + (b[0] - a[0]) * frac;
      const float r = channels == 2 ? a[1] + (b[1] - a[1]) * frac : l;
      mix[2 * i] += l * gl;
      mix[2 * i + 1] += r * gr;
      v.position += step;
    }
  }
}

void TWavePlayer::SetChannelCount(int count) {
  // Growing leaves existing buffers at their addresses, since the vector holds pointers; shrinking
  // destroys those past the count.
  count = std::max(0, count);
  while (static_cast<int>(channels_.size()) < count) channels_.push_back(std::make_unique<TWaveBuffer>(clock_));
  channels_.resize(static_cast<size_t>(count));
}

void TWavePlayer::Update() {
  music_.Update();
  for (auto& c : channels_) c->Update();
}

void TWavePlayer::Render(std::span<float> mix) {
  music_.Render(mix);
  for (auto& c : channels_) c->Render(mix);
}

}  // namespace qav
