// The flat audio functions. Playback lands separately; until then every call reports false.
#include "player/audio/Sonvale.h"

namespace qav {
namespace {
SonvaleBackends& Backends() {
  static auto* backends = new SonvaleBackends();
  return *backends;
}
}  // namespace

void SonvaleSetBackends(SonvaleBackends backends) { Backends() = std::move(backends); }
void SonvaleFrameTick() {}
bool SonvaleInit() { return false; }
bool SonvaleFree() { return false; }
bool SonvaleInitMidi() { return false; }
bool SonvaleInitWave() { return false; }
bool SonvaleFreeWave() { return false; }
bool SonvalePlayMusic(const std::string&) { return false; }
bool SonvaleFadeInMusic(int) { return false; }
bool SonvaleFadeOutMusic(int) { return false; }
bool SonvaleSetMusicVolume(int) { return false; }
bool SonvaleSetMusicTempo(int) { return false; }
bool SonvaleSetMusicBalance(int) { return false; }
bool SonvaleStopMusic() { return false; }
bool SonvaleIsMusicPlaying() { return false; }
bool SonvaleHasMusicLooped() { return false; }
bool SonvalePlaySound(const std::string&, int, int, int) { return false; }
bool SonvaleStopSounds() { return false; }
bool SonvaleLoadSound(const std::string&) { return false; }
bool SonvaleUnloadSound(const std::string&) { return false; }
int SonvaleGetMusicPosition() { return 0; }

}  // namespace qav
