// MIDI player: the sequencer that plays a loaded song on a MIDI synthesizer.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/MidiSynth.h"
#include "player/audio/AudioClock.h"
#include "player/audio/MidiFile.h"

namespace qav {

// Effective microseconds per quarter note for a song tempo and a tempo percentage,
// as the product of a 16-bit quotient and a divisor; never below 1.
int64_t MidiInterval(int64_t tempo, int tempoPercent);

// Plays one song at a time, looping at its controller 111 (or from its first event).
// Tick() is the periodic timer: the mixer calls it once per millisecond of sound, under
// the audio device's lock; every other member is called from the game thread under the
// same lock. Times come from the audio clock.
class TMidiPlayer {
public:
  static constexpr int kTimerPeriodUs = 1000;

  TMidiPlayer(platform::MidiSynth& out, const TAudioClock& clock);
  ~TMidiPlayer();

  // Parses and installs in one step (tests); the front end parses outside the lock and
  // installs with Install. Throws EInvalidMidiFile; the player is then empty.
  void Load(std::span<const uint8_t> bytes, const std::string& fileName);
  void Install(TMidiSong song, const std::string& fileName);
  void Clear();  // stops and empties the song (a load that failed)

  void Play();
  void Stop();
  void FadeIn(int milliseconds);
  void FadeOut(int milliseconds);
  void SetBalance(int percent);
  void SetVolume(int percent);
  void SetTempo(int percent);
  void Tick();

  bool Playing() const { return playing_; }
  bool ReachedEnd() const { return reachedEnd_; }
  int64_t SongPosition() const { return position_; }
  const std::string& FileName() const { return fileName_; }
  int Volume() const { return volume_; }
  int Balance() const { return balance_; }
  int TempoPercent() const { return tempoPercent_; }
  int FadeLevel() const { return fadeLevel_; }
  int64_t Interval() const { return interval_; }
  const TMidiSong& Song() const { return song_; }

private:
  void SendControl(int channel, int controller, int value);
  void ApplyVolumes();
  void ApplyPans();
  void SetSongTempo(int64_t tempo);
  // Sends every due event; a system-exclusive message ends the period.
  void SendDueEvents();

  platform::MidiSynth& out_;
  const TAudioClock& clock_;
  std::string fileName_;
  TMidiSong song_;
  int64_t numerator_ = 0;
  int64_t tempo_ = 500000;
  int64_t interval_ = 500000;
  std::array<int, 16> channelVolumes_{};
  std::array<int, 16> channelPans_{};
  size_t eventIndex_ = 0;
  int64_t position_ = 0;
  int64_t remainder_ = 0;
  int balance_ = 50;
  int volume_ = 100;
  int tempoPercent_ = 100;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  int fadeTime_ = 0;
  int fadeLevel_ = 100;
  int fadeStartLevel_ = 100;
  bool resetSent_ = false;
  bool resetDone_ = false;
  bool pitchRangeSent_ = false;
  bool volumesApplied_ = false;
  bool pansApplied_ = false;
  int64_t fadeStartTime_ = 0;
  int64_t lastVolumeTime_ = 0;
  int64_t startTime_ = 0;
  bool playing_ = false;
  bool reachedEnd_ = false;
};

}  // namespace qav
