// The flat audio functions the game calls: music, sound effects, players' life.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/AudioDevice.h"
#include "platform/MidiSynth.h"
#include "platform/Mp3Decoder.h"

namespace qav {

// What the audio object plays through. Handed over once by start-up before SonvaleInit
// (for example from platform/audio/AudioBackends.h); kept until replaced.
struct SonvaleBackends {
  // Not owned (the platform bundle owns it); must outlive the audio object. Null: silent.
  platform::AudioDevice* device = nullptr;
  // Makes the MIDI output for SonvaleInitMidi; null or a null result: no MIDI.
  std::function<std::unique_ptr<platform::MidiSynth>()> makeSynth;
  // Makes one MP3 decoder per song; null or a null result: no MP3 player.
  std::function<std::unique_ptr<platform::Mp3Decoder>()> makeMp3Decoder;
};
// Replaces the back ends. Frees the audio object first if there is one.
void SonvaleSetBackends(SonvaleBackends backends);
// Makers of Ogg Vorbis and Opus decoders for the audio objects created from now on
// (null: such music is refused); kept until replaced.
void SonvaleSetOggDecoders(std::function<std::unique_ptr<platform::Mp3Decoder>()> vorbis,
                           std::function<std::unique_ptr<platform::Mp3Decoder>()> opus);
// Once per pass of the frame loop: lets the device advance (the headless device mixes
// exactly 800 sample frames here). Does nothing without an audio object. (Calling the
// device's FrameTick directly does the same.)
void SonvaleFrameTick();

// Every function below returns false (or 0) and does nothing before SonvaleInit or after
// SonvaleFree, and never throws: a broken file or a missing device only gives false.
// Volumes are 0..100, tempos 1..10000 (100 = normal), balances 0..100 (50 = centre,
// 0 = left), times in milliseconds. Paths are file paths (made absolute here).

bool SonvaleInit();      // creates the audio object; true only when it created one
bool SonvaleFree();      // stops and frees everything; true only when there was an object
bool SonvaleInitMidi();  // creates the MIDI player; true when one exists afterwards
bool SonvaleInitWave();  // creates the wave player with 16 sound channels
bool SonvaleFreeWave();  // frees the wave player (before a movie; re-create with InitWave)

// Stops the music and plays the file, chosen by its first bytes ("MThd": MIDI, "RIFF":
// wave, else an ".mp3" extension: MP3); true when a player accepted it.
bool SonvalePlayMusic(const std::string& path);
// These pass the value to every music player that exists, playing or not.
bool SonvaleFadeInMusic(int milliseconds);
bool SonvaleFadeOutMusic(int milliseconds);
bool SonvaleSetMusicVolume(int percent);
bool SonvaleSetMusicTempo(int percent);
bool SonvaleSetMusicBalance(int percent);
bool SonvaleStopMusic();
bool SonvaleIsMusicPlaying();
// True once the music reached its end or its loop point (MIDI and MP3; not wave music).
bool SonvaleHasMusicLooped();

// Plays a wave sound on one of 16 channels (the channel already holding it, else a free
// one); up to four copies of one sound overlap.
bool SonvalePlaySound(const std::string& path, int volume, int tempo, int balance);
bool SonvaleStopSounds();  // true also when there is no wave player
bool SonvaleLoadSound(const std::string& path);    // preloads into a free channel and pins it
bool SonvaleUnloadSound(const std::string& path);  // unpins (the sound stays loaded)
// A movie's sound (48 kHz stereo, interleaved) plays beside the music: Start gives it an
// empty queue, Queue appends what the movie decoded, Stop ends it. Queued: sample frames
// still waiting to be played (0 without a movie). Pause holds the sound where it is while
// the movie stands still, and lets it go on again.
bool SonvaleStartMovieSound();
bool SonvaleQueueMovieSound(std::span<const int16_t> stereo);
bool SonvaleStopMovieSound();
bool SonvalePauseMovieSound(bool paused);
size_t SonvaleMovieSoundQueued();
// MIDI: song position in ticks; wave or MP3 music: whole seconds played; else 0.
int SonvaleGetMusicPosition();

}  // namespace qav
