// The flat audio functions over the one process-wide audio object.
#include "player/audio/Sonvale.h"

#include "player/audio/AudioSonvale.h"

namespace qav {
namespace {

struct SonvaleState {
  SonvaleBackends backends;
  std::unique_ptr<TAudioSonvale> audio;
  std::function<std::unique_ptr<platform::Mp3Decoder>()> makeVorbis, makeOpus;
};

// Never destroyed: the object outlives every caller, including exit-time code.
SonvaleState& State() {
  static auto* state = new SonvaleState();
  return *state;
}

// Runs `f` on the audio object and passes its result through, or gives false when there is no
// object. The one-line functions below rely on this for their null check.
template <typename F>
bool With(F f) {
  TAudioSonvale* audio = State().audio.get();
  return audio ? f(*audio) : false;
}

}  // namespace

// The old audio object was built with the old device pointer and makers, so it is freed before
// they are replaced. Nothing is created here: SonvaleInit must be called again afterwards. The Ogg
// makers are stored separately and stay as they were.
void SonvaleSetBackends(SonvaleBackends backends) {
  SonvaleFree();
  State().backends = std::move(backends);
}

// Only stores the makers. SonvaleInit hands them to the object it creates, so one that already
// exists is not told of the change.
void SonvaleSetOggDecoders(std::function<std::unique_ptr<platform::Mp3Decoder>()> vorbis,
                           std::function<std::unique_ptr<platform::Mp3Decoder>()> opus) {
  State().makeVorbis = std::move(vorbis);
  State().makeOpus = std::move(opus);
}

// The device is ticked only while an audio object exists, even if a device has been set. A null
// device is allowed and skipped.
void SonvaleFrameTick() {
  if (State().audio && State().backends.device) State().backends.device->FrameTick();
}

bool SonvaleInit() {
  SonvaleState& s = State();
  // A second call keeps the running object and reports false, since it created nothing.
  if (s.audio) return false;
  try {
    // The pointer is assigned only once construction has succeeded, so a throwing constructor
    // leaves it null and a later call can try again.
    s.audio = std::make_unique<TAudioSonvale>(s.backends.device, s.backends.makeSynth, s.backends.makeMp3Decoder);
    s.audio->SetOggDecoders(s.makeVorbis, s.makeOpus);
    return true;
  } catch (...) {
    return false;
  }
}

// Destroys only the audio object. The back ends and Ogg makers stay in the state, so SonvaleInit
// can build a new object without setting them again.
bool SonvaleFree() {
  if (!State().audio) return false;
  State().audio.reset();
  return true;
}

bool SonvaleInitMidi() { return With([](TAudioSonvale& a) { return a.InitMidi(); }); }
bool SonvaleInitWave() { return With([](TAudioSonvale& a) { return a.InitWave(); }); }
bool SonvaleFreeWave() { return With([](TAudioSonvale& a) { return a.FreeWave(); }); }
bool SonvalePlayMusic(const std::string& path) { return With([&](TAudioSonvale& a) { return a.PlayMusic(path); }); }
bool SonvaleFadeInMusic(int ms) { return With([&](TAudioSonvale& a) { return a.FadeInMusic(ms); }); }
bool SonvaleFadeOutMusic(int ms) { return With([&](TAudioSonvale& a) { return a.FadeOutMusic(ms); }); }
bool SonvaleSetMusicVolume(int percent) { return With([&](TAudioSonvale& a) { return a.SetMusicVolume(percent); }); }
bool SonvaleSetMusicTempo(int percent) { return With([&](TAudioSonvale& a) { return a.SetMusicTempo(percent); }); }
bool SonvaleSetMusicBalance(int percent) { return With([&](TAudioSonvale& a) { return a.SetMusicBalance(percent); }); }
bool SonvaleStopMusic() { return With([](TAudioSonvale& a) { return a.StopMusic(); }); }
bool SonvaleIsMusicPlaying() { return With([](TAudioSonvale& a) { return a.IsMusicPlaying(); }); }
bool SonvaleHasMusicLooped() { return With([](TAudioSonvale& a) { return a.HasMusicLooped(); }); }
bool SonvalePlaySound(const std::string& path, int volume, int tempo, int balance) {
  return With([&](TAudioSonvale& a) { return a.PlaySound(path, volume, tempo, balance); });
}
bool SonvaleStopSounds() { return With([](TAudioSonvale& a) { return a.StopSounds(); }); }
bool SonvaleLoadSound(const std::string& path) { return With([&](TAudioSonvale& a) { return a.LoadSound(path); }); }
bool SonvaleUnloadSound(const std::string& path) { return With([&](TAudioSonvale& a) { return a.UnloadSound(path); }); }
bool SonvaleStartMovieSound() { return With([](TAudioSonvale& a) { return a.StartMovieSound(); }); }
bool SonvaleQueueMovieSound(std::span<const int16_t> stereo) {
  return With([&](TAudioSonvale& a) { return a.QueueMovieSound(stereo); });
}
bool SonvaleStopMovieSound() { return With([](TAudioSonvale& a) { return a.StopMovieSound(); }); }
bool SonvalePauseMovieSound(bool paused) { return With([&](TAudioSonvale& a) { return a.PauseMovieSound(paused); }); }
// Returns a count, which With would reduce to a bool, so the null check is written out here.
size_t SonvaleMovieSoundQueued() {
  TAudioSonvale* audio = State().audio.get();
  return audio ? audio->MovieSoundQueued() : 0;
}
// As with the queued count, the number needs its own null check; 0 can therefore mean either no
// audio object or a position at the start.
int SonvaleGetMusicPosition() {
  TAudioSonvale* audio = State().audio.get();
  return audio ? audio->GetMusicPosition() : 0;
}

}  // namespace qav
