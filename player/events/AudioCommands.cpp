// The audio commands over the system state's music and sound requests.
#include "player/events/AudioCommands.h"

#include "player/audio/Sonvale.h"
#include "player/engine/LGD_System.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"

namespace qav {

namespace {

constexpr int kSystemMusicChoices = 7;   // battle .. game over
constexpr int kSystemSoundChoices = 12;  // cursor .. item use

// A music record from the line: name s, then fade-in, volume, tempo, balance from `first`.
TLcfMusic MusicOf(const TCommandContext& c, size_t first) {
  TLcfMusic music;
  music.fileName = c.line.text;
  music.fadeIn = c.Param(first);
  music.volume = c.Param(first + 1);
  music.tempo = c.Param(first + 2);
  music.balance = c.Param(first + 3);
  return music;
}

// A sound record: name s, then volume, tempo, balance from `first`.
TLcfSound SoundOf(const TCommandContext& c, size_t first) {
  TLcfSound sound;
  sound.fileName = c.line.text;
  sound.volume = c.Param(first);
  sound.tempo = c.Param(first + 1);
  sound.balance = c.Param(first + 2);
  return sound;
}

}  // namespace

void CmdChangeSystemMusic(TCommandContext& c) {
  const int32_t which = c.Param(0);
  if (!c.world || which < 0 || which >= kSystemMusicChoices) return;
  c.world->system.SetMusic(static_cast<TSystemMusic>(which + 1), MusicOf(c, 1));
}

void CmdChangeSystemSound(TCommandContext& c) {
  const int32_t which = c.Param(0);
  if (!c.world || which < 0 || which >= kSystemSoundChoices) return;
  c.world->system.SetSound(static_cast<TSystemSound>(which), SoundOf(c, 1));
}

void CmdPlayMusic(TCommandContext& c) {
  if (c.world) c.world->system.StartMusic(MusicOf(c, 0), false);
}

void CmdFadeOutMusic(TCommandContext& c) {
  if (c.world) c.world->system.FadeOutMusic(c.Param(0));
}

void CmdMemorizeMusic(TCommandContext& c) {
  if (c.world) c.world->system.MemorizedMusic.Assign(c.world->system.CurrentMusic);
}

void CmdPlayMemorizedMusic(TCommandContext& c) {
  if (!c.world) return;
  TLcfgSystem& system = c.world->system;
  system.MemorizedMusic.fadeIn = 0;
  TLcfMusic music;
  music.Assign(system.MemorizedMusic);
  system.StartMusic(music, false);
}

void CmdPlaySound(TCommandContext& c) {
  if (c.line.text == kSoundOff) {
    SonvaleStopSounds();
    return;
  }
  if (c.world) c.world->system.StartSound(SoundOf(c, 0));
}

}  // namespace qav
