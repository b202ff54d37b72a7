// The audio commands over the system state's music and sound requests.
#include "player/events/AudioCommands.h"

#include <optional>

#include "player/audio/Sonvale.h"
#include "player/core/Assets.h"
#include "player/core/PlayLog.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/events/CommandContext.h"
#include "player/events/EventWorld.h"
#include "player/events/ScripterHost.h"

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

void CmdPlayMovie(TCommandContext& c) {
  if (!c.world) return;
  TLcfgSystem& system = c.world->system;
  // Wave music shares the wave player, which the movie's time goes without.
  const TAssetLookup music = LookupAsset(system.CurrentMusic.fileName, "Music", kMusicExtensions);
  if (music.place != TAssetPlace::Missing && IsRiffFile(music.path)) system.FadeOutMusic(0);
  int32_t x = c.Param(1);
  int32_t y = c.Param(2);
  if (c.Param(0) != 0) {
    x = c.host.Variable(x);
    y = c.host.Variable(y);
  }
  const std::optional<std::string> path = FindAssetToLoad(c.line.text, "Movie", kMovieExtensions);
  SonvaleFreeWave();
  // However the movie ends, the wave player and the preloaded sounds come back.
  const auto restoreWave = [&system] {
    SonvaleInitWave();
    system.PreloadCommonSounds();
  };
  try {
    if (path) c.host.PlayMovie(*path, x, y, c.Param(3), c.Param(4));
  } catch (const EMovieError& e) {
    if (StrictAssets()) {
      restoreWave();
      throw;
    }
    // A movie the libraries cannot read is passed over like a missing one.
    ReportUnusableAsset("Movie", c.line.text, e.Why());
  } catch (...) {
    restoreWave();
    throw;
  }
  c.host.UpdateInput();
  restoreWave();
  system.CurrentMusic.fadeIn = 0;
  TLcfMusic current;
  current.Assign(system.CurrentMusic);
  system.StartMusic(current, false);
}

}  // namespace qav
