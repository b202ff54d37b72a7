// The audio object: chooses the music player by content and manages the sound channels.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/MidiSynth.h"
#include "platform/Mp3Decoder.h"
#include "player/audio/MP3Player.h"
#include "player/audio/MidiPlay.h"
#include "player/audio/Mixer.h"
#include "player/audio/MovieSound.h"
#include "player/audio/WavePlayer.h"

namespace qav {

using SynthFactory = std::function<std::unique_ptr<platform::MidiSynth>()>;
using Mp3DecoderFactory = std::function<std::unique_ptr<platform::Mp3Decoder>()>;

// Runs on the game thread. Every operation catches every error and reports false. Files
// are read and decoded outside the device's lock; players change only under it.
class TAudioSonvale {
public:
  static constexpr int kChannels = 16;

  // Opens `device` (not owned; may be null) with the mixer as its pull. Without an open
  // device no player can be created and everything stays silent.
  TAudioSonvale(platform::AudioDevice* device, SynthFactory makeSynth, Mp3DecoderFactory makeMp3Decoder);
  ~TAudioSonvale();
  TAudioSonvale(const TAudioSonvale&) = delete;
  TAudioSonvale& operator=(const TAudioSonvale&) = delete;

  // Decoders of Ogg Vorbis and Opus music (chosen by the file's first page); they play
  // through the MP3 player, which is created for them when there is none.
  void SetOggDecoders(Mp3DecoderFactory vorbis, Mp3DecoderFactory opus);

  bool InitMidi();
  bool InitWave();
  bool FreeMidi();
  bool FreeWave();
  bool PlayMusic(const std::string& path);
  bool StopMusic();
  bool IsMusicPlaying();
  bool HasMusicLooped();
  bool FadeInMusic(int milliseconds);
  bool FadeOutMusic(int milliseconds);
  bool SetMusicVolume(int percent);
  bool SetMusicTempo(int percent);
  bool SetMusicBalance(int percent);
  bool PlaySound(const std::string& path, int volume, int tempo, int balance);
  bool StopSounds();
  bool LoadSound(const std::string& path);
  bool UnloadSound(const std::string& path);
  int GetMusicPosition();
  // A movie's sound: an empty queue the mixer plays from, filled as the movie decodes,
  // dropped by StopMovieSound.
  bool StartMovieSound();
  bool QueueMovieSound(std::span<const int16_t> stereo);
  bool StopMovieSound();
  // Holds the movie's sound where it is (the movie stands still) or lets it play on;
  // false without a movie.
  bool PauseMovieSound(bool paused);
  // Sample frames of movie sound still waiting to be played (0 without a movie).
  size_t MovieSoundQueued();

  // For tests and the frame loop's diagnostics (call under the device's lock when a
  // device thread is running).
  TMidiPlayer* MidiPlayer() { return midi_.get(); }
  TWavePlayer* WavePlayer() { return wave_.get(); }
  TMP3Player* MP3Player() { return mp3_.get(); }
  bool Pinned(int channel) const { return pinned_.at(static_cast<size_t>(channel)); }
  int LastChannel() const { return lastChannel_; }

private:
  class Lock;
  template <typename F>
  bool Guarded(F f);
  int FindSoundChannel(const std::string& fullPath);
  int FindPinnedChannel(const std::string& fullPath);
  int FreeSoundChannel();
  void StopMusicLocked();
  std::shared_ptr<const TWaveData> ReadSound(const std::string& fullPath) const;
  bool PlayStream(const Mp3DecoderFactory& make, const std::string& fullPath);

  platform::AudioDevice* device_ = nullptr;
  bool deviceOpen_ = false;
  SynthFactory makeSynth_;
  Mp3DecoderFactory makeMp3Decoder_;
  Mp3DecoderFactory makeVorbisDecoder_;
  Mp3DecoderFactory makeOpusDecoder_;
  TAudioMixer mixer_;
  std::unique_ptr<platform::MidiSynth> synth_;
  std::unique_ptr<TMidiPlayer> midi_;
  std::unique_ptr<TWavePlayer> wave_;
  std::unique_ptr<TMP3Player> mp3_;
  std::unique_ptr<TMovieSound> movieSound_;
  std::array<bool, kChannels> pinned_{};
  int lastChannel_ = 0;
};

// The absolute, normalised form of a path: the key under which sounds are found again.
std::string ExpandFileName(const std::string& path);

}  // namespace qav
