// The movie's sound: 48 kHz stereo samples queued by the movie player and played by the mixer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qav {

// Push runs on the game thread and Render on the mixer's, both under the device's lock.
// When the queue runs dry the movie stays silent until more sound comes. While paused
// (the movie stands still) Render adds nothing and the queue keeps its place.
class TMovieSound {
public:
  // Appends interleaved left/right samples (an odd last sample is dropped).
  void Push(std::span<const int16_t> stereo);
  // Adds the next queued sound to `stereo` (interleaved left/right, full scale 1.0).
  void Render(std::span<float> stereo);
  // Sample frames still waiting to be played.
  size_t Queued() const { return (samples_.size() - read_) / 2; }
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

private:
  std::vector<int16_t> samples_;
  size_t read_ = 0;  // index of the next sample to play
  bool paused_ = false;
};

}  // namespace qav
