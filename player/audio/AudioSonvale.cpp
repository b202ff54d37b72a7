// The audio object: music by content, sound channels with pinning, silent failures.
#include "player/audio/AudioSonvale.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/common/Files.h"
#include "player/audio/AudioErrors.h"
#include "player/core/PlayLog.h"

namespace qav {
namespace {

// Plays music and sound effects through one mixer, which the audio device calls to fill its
// buffers. Because that callback shares the players, they are changed under the device lock, while
// files are read and decoders opened outside it so that mixing need not wait for the disk. The
// MIDI, wave and stream players are each optional, and calls skip those that do not exist. Most
// operations run inside Guarded, which turns exceptions into false. Sound effects stay in their
// channels under their full path, so a repeat needs no reading.
std::vector<uint8_t> ReadBytes(const std::string& path, size_t limit = SIZE_MAX) {
  std::string error;
  auto bytes = limit == SIZE_MAX ? platform::ReadWholeFile(path, platform::FileKind::Sound, &error)
                                 : platform::ReadFileHead(path, limit, platform::FileKind::Sound, &error);
  if (!bytes) throw Error(error);
  return std::move(*bytes);
}

// What kind of Ogg stream a file holds, by its first page: 'v' Vorbis, 'o' Opus, 0 neither.
char OggKind(const std::vector<uint8_t>& head) {
  // Both codecs name themselves in the first packet, right after the page header. Fewer than four
  // bytes simply fail the "OggS" comparison.
  const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  if (text.substr(0, 4) != "OggS") return 0;
  if (text.find("\x01vorbis") != std::string_view::npos) return 'v';
  if (text.find("OpusHead") != std::string_view::npos) return 'o';
  return 0;
}

}  // namespace

// Strict assets accept only what ReadWaveFile reads; otherwise the MP3 decoder factory is handed
// on as well. Failures throw, so callers catch them or leave them to Guarded.
std::shared_ptr<const TWaveData> TAudioSonvale::ReadSound(const std::string& fullPath) const {
  const std::vector<uint8_t> bytes = ReadBytes(fullPath);
  if (StrictAssets()) return std::make_shared<const TWaveData>(ReadWaveFile(bytes));
  return std::make_shared<const TWaveData>(ReadWaveFileAnyKind(bytes, makeMp3Decoder_));
}

// Gives the form in which channels compare file names: from /game, "snd/../hit.wav" becomes
// "/game/hit.wav". The work is on the text, so the file need not exist; if the current directory
// cannot be found, the path is only normalised.
std::string ExpandFileName(const std::string& path) {
  std::error_code ec;
  const auto full = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : full).lexically_normal().string();
}

// Holds the device lock for a scope, and does nothing without a device. Copying is barred because
// a copy would unlock a second time.
class TAudioSonvale::Lock {
public:
  explicit Lock(platform::AudioDevice* device) : device_(device) {
    if (device_) device_->Lock();
  }
  ~Lock() {
    if (device_) device_->Unlock();
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

private:
  platform::AudioDevice* device_;
};

// Locks and half-built objects inside f are unwound before the catch returns, so an exception
// cannot leave the device locked.
template <typename F>
bool TAudioSonvale::Guarded(F f) {
  try {
    return f();
  } catch (...) {
    return false;  // audio never stops the game
  }
}

// The MP3 player takes its data through the decoder interface, so the Ogg kinds share it. The file
// is opened before the lock is taken.
bool TAudioSonvale::PlayStream(const Mp3DecoderFactory& make, const std::string& fullPath) {
  if (!mp3_ || !make) return false;
  auto decoder = make();
  if (!decoder || !decoder->Open(fullPath)) return false;
  Lock lock(device_);
  mp3_->Play(std::move(decoder));
  return true;
}

void TAudioSonvale::SetOggDecoders(Mp3DecoderFactory vorbis, Mp3DecoderFactory opus) {
  makeVorbisDecoder_ = std::move(vorbis);
  makeOpusDecoder_ = std::move(opus);
  // Makes the stream player only if the constructor did not, so Ogg music can play where no MP3
  // decoder is available.
  if (mp3_ || !deviceOpen_ || (!makeVorbisDecoder_ && !makeOpusDecoder_)) return;
  auto player = std::make_unique<TMP3Player>(mixer_.clock);
  Lock lock(device_);
  mp3_ = std::move(player);
  mixer_.mp3 = mp3_.get();
}

TAudioSonvale::TAudioSonvale(platform::AudioDevice* device, SynthFactory makeSynth, Mp3DecoderFactory makeMp3Decoder)
    : makeSynth_(std::move(makeSynth)), makeMp3Decoder_(std::move(makeMp3Decoder)) {
  // The callback captures this object, so the device must be closed before the mixer goes, as the
  // destructor does.
  if (device && device->Open([this](std::span<int16_t> out) { mixer_.Mix(out); })) {
    device_ = device;
    deviceOpen_ = true;
  }
  try {
    // A decoder is made and thrown away just to learn whether the factory can deliver one.
    if (deviceOpen_ && makeMp3Decoder_ && makeMp3Decoder_()) {
      auto mp3 = std::make_unique<TMP3Player>(mixer_.clock);
      Lock lock(device_);
      mp3_ = std::move(mp3);
      mixer_.mp3 = mp3_.get();
    }
  } catch (...) {
    // No MP3 player: MP3 music is refused, everything else works.
  }
}

TAudioSonvale::~TAudioSonvale() {
  if (!deviceOpen_) return;
  {
    Lock lock(device_);
    StopMusicLocked();
    if (wave_) {
      for (int i = 0; i < wave_->ChannelCount(); ++i) wave_->Channel(i).StopAll();
    }
  }
  // Closed after the lock's scope has ended but before the members are destroyed, since the
  // callback may still be using the mixer until then.
  device_->Close();
}

bool TAudioSonvale::InitMidi() {
  return Guarded([&] {
    if (midi_) return true;
    if (!deviceOpen_ || !makeSynth_) return false;
    auto synth = makeSynth_();
    if (!synth) return false;
    // The player refers to the synthesizer object itself, which stays in place when its owning
    // pointer is moved below.
    auto midi = std::make_unique<TMidiPlayer>(*synth, mixer_.clock);
    Lock lock(device_);
    synth_ = std::move(synth);
    midi_ = std::move(midi);
    mixer_.synth = synth_.get();
    mixer_.midi = midi_.get();
    return true;
  });
}

bool TAudioSonvale::InitWave() {
  return Guarded([&] {
    if (!deviceOpen_) return false;
    // A repeated call keeps the existing player and only sets the channel count again.
    auto wave = wave_ ? nullptr : std::make_unique<TWavePlayer>(mixer_.clock);
    Lock lock(device_);
    if (wave) {
      wave_ = std::move(wave);
      mixer_.wave = wave_.get();
    }
    wave_->SetChannelCount(kChannels);
    return true;
  });
}

bool TAudioSonvale::FreeMidi() {
  return Guarded([&] {
    // Locals are destroyed in reverse order, which would take the synthesizer first; hence the
    // explicit reset below. Both are detached from the mixer under the lock and destroyed outside
    // it.
    std::unique_ptr<TMidiPlayer> midi;
    std::unique_ptr<platform::MidiSynth> synth;
    {
      Lock lock(device_);
      mixer_.midi = nullptr;
      mixer_.synth = nullptr;
      midi = std::move(midi_);
      synth = std::move(synth_);
    }
    midi.reset();  // before the synthesizer it talks to
    return true;
  });
}

bool TAudioSonvale::FreeWave() {
  return Guarded([&] {
    std::unique_ptr<TWavePlayer> wave;
    {
      Lock lock(device_);
      mixer_.wave = nullptr;
      wave = std::move(wave_);
      // The channels are gone, so no channel may stay pinned: a new wave player must be
      // able to use all of them again.
      pinned_.fill(false);
    }
    return true;
  });
}

bool TAudioSonvale::StartMovieSound() {
  return Guarded([&] {
    if (!deviceOpen_) return false;
    auto sound = std::make_unique<TMovieSound>();
    // Declared before the lock, so the previous movie's sound is freed only after the lock has
    // been released.
    std::unique_ptr<TMovieSound> old;
    Lock lock(device_);
    old = std::move(movieSound_);
    movieSound_ = std::move(sound);
    mixer_.movie = movieSound_.get();
    return true;
  });
}

bool TAudioSonvale::QueueMovieSound(std::span<const int16_t> stereo) {
  return Guarded([&] {
    if (!movieSound_) return false;
    Lock lock(device_);
    movieSound_->Push(stereo);
    return true;
  });
}

// Returns true only if there was movie sound to stop.
bool TAudioSonvale::StopMovieSound() {
  return Guarded([&] {
    std::unique_ptr<TMovieSound> old;
    {
      Lock lock(device_);
      mixer_.movie = nullptr;
      old = std::move(movieSound_);
    }
    return old != nullptr;
  });
}

bool TAudioSonvale::PauseMovieSound(bool paused) {
  return Guarded([&] {
    if (!movieSound_) return false;
    Lock lock(device_);
    movieSound_->SetPaused(paused);
    return true;
  });
}

size_t TAudioSonvale::MovieSoundQueued() {
  if (!movieSound_) return 0;
  Lock lock(device_);
  return movieSound_->Queued();
}

// The caller must already hold the device lock.
void TAudioSonvale::StopMusicLocked() {
  if (mp3_) mp3_->Stop();
  if (wave_) wave_->Music().StopAll();
  if (midi_) midi_->Stop();
}

bool TAudioSonvale::StopMusic() {
  return Guarded([&] {
    Lock lock(device_);
    StopMusicLocked();
    return true;
  });
}

// Chooses the player by the file's first bytes and uses the extension only for MP3. The current
// music stops first, so it is silent even when the new file is refused. A kind whose player is
// missing falls through to the later tests.
bool TAudioSonvale::PlayMusic(const std::string& path) {
  return Guarded([&] {
    StopMusic();
    const std::string full = ExpandFileName(path);
    const std::vector<uint8_t> head = ReadBytes(full, 4);
    if (head.size() < 4) return false;
    const std::string magic(head.begin(), head.end());
    if (magic == "MThd" && midi_) {
      TMidiSong song;
      // Parsing runs without the lock. A bad file also clears the MIDI player before the error
      // goes on to Guarded.
      try {
        song = ReadMidiSong(ReadBytes(full));
      } catch (...) {
        Lock lock(device_);
        midi_->Clear();
        throw;
      }
      Lock lock(device_);
      midi_->Install(std::move(song), full);
      midi_->Play();
      return true;
    }
    if (magic == "RIFF" && wave_) {
      {
        // The old music is released before the slow read, so a failed load leaves the buffer
        // empty.
        Lock lock(device_);
        wave_->Music().Release();
      }
      auto data = ReadSound(full);
      Lock lock(device_);
      wave_->Music().Assign(std::move(data), full);
      wave_->Music().Play(100, 100, true, 50);
      return true;
    }
    // Ogg Vorbis and Opus, after the kinds above, by the file's first page.
    const char ogg = magic == "OggS" ? OggKind(ReadBytes(full, 128)) : 0;
    if (ogg == 'v') return PlayStream(makeVorbisDecoder_, full);
    if (ogg == 'o') return PlayStream(makeOpusDecoder_, full);
    std::string extension = std::filesystem::path(full).extension().string();
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mp3" && mp3_) {
      auto decoder = makeMp3Decoder_();
      if (!decoder || !decoder->Open(full)) return false;
      Lock lock(device_);
      mp3_->Play(std::move(decoder));
      return true;
    }
    return false;
  });
}

bool TAudioSonvale::IsMusicPlaying() {
  return Guarded([&] {
    Lock lock(device_);
    return (mp3_ && mp3_->Playing()) || (wave_ && wave_->Music().IsPlaying()) || (midi_ && midi_->Playing());
  });
}

// Only the stream and MIDI players are asked; wave music does not affect the answer.
bool TAudioSonvale::HasMusicLooped() {
  return Guarded([&] {
    Lock lock(device_);
    return (mp3_ && mp3_->Looped()) || (midi_ && midi_->ReachedEnd());
  });
}

// Like the volume, tempo and balance setters below, this goes to each existing player, whether or
// not it is playing, and returns true even when there is none.
bool TAudioSonvale::FadeInMusic(int milliseconds) {
  return Guarded([&] {
    Lock lock(device_);
    if (mp3_) mp3_->FadeIn(milliseconds);
    if (wave_) wave_->Music().FadeIn(milliseconds);
    if (midi_) midi_->FadeIn(milliseconds);
    return true;
  });
}

bool TAudioSonvale::FadeOutMusic(int milliseconds) {
  return Guarded([&] {
    Lock lock(device_);
    if (mp3_) mp3_->FadeOut(milliseconds);
    if (wave_) wave_->Music().FadeOut(milliseconds);
    if (midi_) midi_->FadeOut(milliseconds);
    return true;
  });
}

bool TAudioSonvale::SetMusicVolume(int percent) {
  return Guarded([&] {
    Lock lock(device_);
    if (mp3_) mp3_->SetVolume(percent);
    if (wave_) wave_->Music().SetVolume(TWaveBuffer::kAllVoices, percent);
    if (midi_) midi_->SetVolume(percent);
    return true;
  });
}

bool TAudioSonvale::SetMusicTempo(int percent) {
  return Guarded([&] {
    Lock lock(device_);
    if (mp3_) mp3_->SetTempo(percent);
    if (wave_) wave_->Music().SetTempo(TWaveBuffer::kAllVoices, percent);
    if (midi_) midi_->SetTempo(percent);
    return true;
  });
}

bool TAudioSonvale::SetMusicBalance(int percent) {
  return Guarded([&] {
    Lock lock(device_);
    if (mp3_) mp3_->SetBalance(percent);
    if (wave_) wave_->Music().SetBalance(TWaveBuffer::kAllVoices, percent);
    if (midi_) midi_->SetBalance(percent);
    return true;
  });
}

// Finds the first channel holding the file, pinned or not. Call it with the lock held and an
// expanded path, as names are compared exactly.
int TAudioSonvale::FindSoundChannel(const std::string& fullPath) {
  if (!wave_) return -1;
  for (int i = 0; i < wave_->ChannelCount(); ++i) {
    if (wave_->Channel(i).FileName() == fullPath) return i;
  }
  return -1;
}

// LoadSound does not look for an earlier copy, so a file can sit in several channels; this one
// finds a copy that is actually pinned.
int TAudioSonvale::FindPinnedChannel(const std::string& fullPath) {
  if (!wave_) return -1;
  for (int i = 0; i < std::min(wave_->ChannelCount(), kChannels); ++i) {
    if (pinned_[static_cast<size_t>(i)] && wave_->Channel(i).FileName() == fullPath) return i;
  }
  return -1;
}

// Prefers the first channel that is neither pinned nor playing. If there is none, it takes the one
// after the last handed out, wrapping round: with 4 channels and lastChannel_ at 3, (3 + 1) % 4
// gives 0.
int TAudioSonvale::FreeSoundChannel() {
  if (!wave_) return -1;
  const int count = std::min(wave_->ChannelCount(), kChannels);
  if (count == 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (!pinned_[static_cast<size_t>(i)] && !wave_->Channel(i).IsPlaying()) {
      lastChannel_ = i;
      return i;
    }
  }
  lastChannel_ = (lastChannel_ + 1) % count;
  return lastChannel_;
}

bool TAudioSonvale::PlaySound(const std::string& path, int volume, int tempo, int balance) {
  return Guarded([&] {
    const std::string full = ExpandFileName(path);
    {
      // A file still in a channel is replayed from memory; the lock ends with this block so that
      // the read below does not hold up mixing.
      Lock lock(device_);
      if (!wave_) return false;
      const int channel = FindSoundChannel(full);
      if (channel >= 0) {
        wave_->Channel(channel).Play(volume, tempo, false, balance);
        return true;
      }
    }
    std::shared_ptr<const TWaveData> data;
    // The error is swallowed here, leaving data null, so that the chosen channel can still be
    // emptied below.
    try {
      data = ReadSound(full);
    } catch (...) {
    }
    Lock lock(device_);
    // The lock was released in between, so the wave player is checked again: without one this
    // gives -1.
    const int channel = FreeSoundChannel();
    if (channel < 0) return false;
    TWaveBuffer& buffer = wave_->Channel(channel);
    if (!data) {
      buffer.Release();  // a failed load leaves the channel empty
      return false;
    }
    buffer.Assign(std::move(data), full);
    buffer.Play(volume, tempo, false, balance);
    return true;
  });
}

bool TAudioSonvale::StopSounds() {
  return Guarded([&] {
    Lock lock(device_);
    if (wave_) {
      for (int i = 0; i < wave_->ChannelCount(); ++i) wave_->Channel(i).StopAll();
    }
    return true;
  });
}

bool TAudioSonvale::LoadSound(const std::string& path) {
  return Guarded([&] {
    const std::string full = ExpandFileName(path);
    std::shared_ptr<const TWaveData> data;
    try {
      data = ReadSound(full);
    } catch (...) {
    }
    Lock lock(device_);
    const int channel = FreeSoundChannel();
    // Having no channel to load into counts as success; only a failed read gives false.
    if (channel < 0) return true;
    TWaveBuffer& buffer = wave_->Channel(channel);
    if (!data) {
      buffer.Release();
      return false;
    }
    buffer.Assign(std::move(data), full);
    pinned_[static_cast<size_t>(channel)] = true;
    return true;
  });
}

bool TAudioSonvale::UnloadSound(const std::string& path) {
  return Guarded([&] {
    const std::string full = ExpandFileName(path);
    Lock lock(device_);
    const int channel = FindPinnedChannel(full);
    // Only the pin is dropped. The data stays in the channel, and PlaySound can still find it,
    // until the channel is reused.
    if (channel >= 0) pinned_[static_cast<size_t>(channel)] = false;
    return true;
  });
}

// If several players are active, the last test wins: MIDI over wave over stream. The 64-bit song
// position is capped at INT32_MAX to fit the result, and an error gives 0.
int TAudioSonvale::GetMusicPosition() {
  try {
    Lock lock(device_);
    int position = 0;
    if (mp3_ && mp3_->Playing()) position = static_cast<int>(mp3_->Position());
    if (wave_ && wave_->Music().IsPlaying()) position = static_cast<int>(wave_->Music().Position());
    if (midi_ && midi_->Playing()) position = static_cast<int>(std::min<int64_t>(midi_->SongPosition(), INT32_MAX));
    return position;
  } catch (...) {
    return 0;
  }
}

}  // namespace qav
