// The movie's sound: a queue of 48 kHz stereo samples.
#include "player/audio/MovieSound.h"

#include <algorithm>

namespace qav {

void TMovieSound::Push(std::span<const int16_t> stereo) {
  // What was played is dropped before the queue grows, so it holds only what waits.
  if (read_ > 0 && read_ >= samples_.size() / 2) {
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
  }
  samples_.insert(samples_.end(), stereo.begin(), stereo.begin() + static_cast<std::ptrdiff_t>(stereo.size() & ~size_t{1}));
}

void TMovieSound::Render(std::span<float> stereo) {
  if (paused_) return;
  const size_t n = std::min(stereo.size() & ~size_t{1}, samples_.size() - read_);
  constexpr float kScale = 1.0f / 32768.0f;
  for (size_t i = 0; i < n; ++i) stereo[i] += static_cast<float>(samples_[read_ + i]) * kScale;
  read_ += n;
}

}  // namespace qav
