// The mixer: runs the players' timers in step with the sound and adds their output (and a movie's sound).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/MidiSynth.h"
#include "player/audio/AudioClock.h"

namespace qav {

class TMidiPlayer;
class TWavePlayer;
class TMP3Player;
class TMovieSound;

// The device's pull. Sound is made in slices of at most one millisecond (48 sample
// frames); before each whole millisecond the sequencer's timer period runs, and every
// 50 ms the wave and MP3 players update, so the schedule depends only on the sound
// produced, never on thread timing. The players are owned elsewhere; their pointers are
// changed only under the device's lock.
class TAudioMixer {
public:
  static constexpr int kUpdateMs = 50;

  TAudioClock clock;
  TMidiPlayer* midi = nullptr;
  platform::MidiSynth* synth = nullptr;
  TWavePlayer* wave = nullptr;
  TMP3Player* mp3 = nullptr;
  TMovieSound* movie = nullptr;  // while a movie plays

  void Mix(std::span<int16_t> out);

private:
  // Keeps the synthesizer's peaks below kSynthCeiling: the MIDI output is made as loud as
  // mastered wave music, and the few songs that are much louder than most are turned down
  // at their peaks instead of clipping. The gain drops at once and recovers over about
  // a quarter of a second.
  void LimitSynth(std::span<float> stereo);

  static constexpr float kSynthCeiling = 0.89f;  // -1 dBFS
  std::vector<float> mix_;
  std::vector<float> synthOut_;
  float synthGain_ = 1.0f;
};

}  // namespace qav
