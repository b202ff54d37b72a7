// The mixer: millisecond slices, timer periods, and the sum of synthesizer, waves, MP3 and movie sound.
#include "player/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "player/audio/MP3Player.h"
#include "player/audio/MidiPlay.h"
#include "player/audio/MovieSound.h"
#include "player/audio/WavePlayer.h"

namespace qav {

// The gain lives in synthGain_ between calls, so recovery runs on smoothly over slice edges. Both
// channels share one gain, which keeps the stereo balance.
void TAudioMixer::LimitSynth(std::span<float> stereo) {
  // Recovery per sample frame: 1 - e^(-1 / (0.25 s * 48000)).
  constexpr float kRelease = 1.0f / 12000.0f;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    const float peak = std::max(std::fabs(stereo[i]), std::fabs(stereo[i + 1]));
    float gain = synthGain_ + (1.0f - synthGain_) * kRelease;
    // A peak of 1.78 at gain 1 gives 0.5, applied to this very frame. The division is sound
    // because only a nonzero peak can pass the test.
    if (peak * gain > kSynthCeiling) gain = kSynthCeiling / peak;
    synthGain_ = gain;
    stereo[i] *= synthGain_;
    stereo[i + 1] *= synthGain_;
  }
}

void TAudioMixer::Mix(std::span<int16_t> out) {
  const size_t frames = out.size() / platform::kAudioChannels;
  mix_.assign(frames * 2, 0.0f);
  size_t done = 0;
  while (done < frames) {
    const int64_t inMs = clock.frames % TAudioClock::kFramesPerMs;
    // A slice that starts inside a millisecond runs no timers: after a 100-frame call inMs is 4,
    // so 44 frames are rendered before the next Tick.
    if (inMs == 0) {
      if (midi) midi->Tick();
      if (clock.Ms() % kUpdateMs == 0) {
        if (wave) wave->Update();
        if (mp3) mp3->Update();
      }
    }
    const size_t n = std::min(frames - done, static_cast<size_t>(TAudioClock::kFramesPerMs - inMs));
    const std::span<float> slice(mix_.data() + 2 * done, 2 * n);
    if (synth) {
      synthOut_.resize(2 * n);
      synth->Render(synthOut_);
      LimitSynth(synthOut_);
      for (size_t i = 0; i < 2 * n; ++i) slice[i] += synthOut_[i];
    }
    if (wave) wave->Render(slice);
    if (mp3) mp3->Render(slice);
    if (movie) movie->Render(slice);
    // Advanced only after rendering, so timers and players see the slice's start time.
    clock.frames += static_cast<int64_t>(n);
    done += n;
  }
  for (size_t i = 0; i < frames * 2; ++i) {
    // A sum of 1.0 scales to 32768, one past the int16_t range, hence the clamp before rounding.
    out[i] = static_cast<int16_t>(std::lrint(std::clamp(mix_[i] * 32768.0f, -32768.0f, 32767.0f)));
  }
}

}  // namespace qav
