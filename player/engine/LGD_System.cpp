// TLcfgSystem: the global run-time state saved with the game, and every music and sound request.
#include "player/engine/LGD_System.h"

#include <cstring>

#include "player/audio/Sonvale.h"
#include "player/core/Assets.h"

namespace qav {

namespace {

// Holds the game's saved global state and turns music, sound, window skin and face requests into
// calls on the audio layer, a hook and the face sheet. Settings are kept as overrides over the
// database's Defaults: a setter stores a value only if it differs, and a getter falls back to
// Defaults, then to an empty value. Switches and variables live in byte vectors that grow on
// writing. Clearing and loading first settle the fields, then reload what depends on them. This
// limit bounds variable numbers as well as switch numbers.
constexpr int32_t kMaxSwitches = 1000000;  // a guard against absurd growth requests
// Marks a transition without an override; 0 can't serve, because it is a type that can be set.
constexpr uint8_t kNoTransition = 255;

// A static object, so that GetMusic can return a reference even without Defaults.
const TLcfMusic& EmptyMusic() {
  static const TLcfMusic m;
  return m;
}
const TLcfSound& EmptySound() {
  static const TLcfSound s;
  return s;
}

}  // namespace

const TFieldTable& TLcfgSystem::Fields() {
  // The music overrides take two rows because the four single tracks, codes 75 to 78, stand
  // between them. The pairs give first index and count: {0, 4} covers entries 0 to 3, {4, 4}
  // entries 4 to 7.
  static const TFieldTable table{TFieldRows{{
      BytesField<&TLcfgSystem::SceneIndex>(1, "sceneIndex", 0),
      IntField<&TLcfgSystem::FrameCount>(11, "frameCount", 0),
      StrField<&TLcfgSystem::systemOverride>(21, "systemOverride", kOmitEmpty),
      IntField<&TLcfgSystem::wallpaperOverride>(22, "wallpaperOverride", 0),
      IntField<&TLcfgSystem::fontOverride>(23, "fontOverride", 0),
      IntField<&TLcfgSystem::switchCount>(31, "switchCount", 0),
      BlobField<&TLcfgSystem::switches>(32, "switches"),
      IntField<&TLcfgSystem::variableCount>(33, "variableCount", 0),
      BlobField<&TLcfgSystem::variables>(34, "variables"),
      IntField<&TLcfgSystem::messageTransparent>(41, "messageTransparent", 0),
      IntField<&TLcfgSystem::messagePosition>(42, "messagePosition", 2),
      BoolField<&TLcfgSystem::messageAvoidParty>(43, "messageAvoidParty", true),
      BoolField<&TLcfgSystem::messageContinueEvents>(44, "messageContinueEvents", false),
      StrField<&TLcfgSystem::faceName>(51, "faceName", kOmitEmpty),
      IntField<&TLcfgSystem::faceIndex>(52, "faceIndex", 0),
      IntField<&TLcfgSystem::facePosition>(53, "facePosition", 0),
      BoolField<&TLcfgSystem::faceMirrored>(54, "faceMirrored", false),
      BoolField<&TLcfgSystem::faceShown>(55, "faceShown", false),
      BoolField<&TLcfgSystem::MusicStopped>(61, "musicStopped", false),
      ArrayField<&TLcfgSystem::musicOverrides>(71, "musicOverride", {0, 4}),  // title .. inn
      ItemField<&TLcfgSystem::CurrentMusic>(75, "currentMusic"),
      ItemField<&TLcfgSystem::VehicleReturnMusic>(76, "vehicleReturnMusic"),
      ItemField<&TLcfgSystem::PreBattleMusic>(77, "preBattleMusic"),
      ItemField<&TLcfgSystem::MemorizedMusic>(78, "memorizedMusic"),
      ArrayField<&TLcfgSystem::musicOverrides>(79, "musicOverride", {4, 4}),  // boat .. game over
      ArrayField<&TLcfgSystem::soundOverrides>(91, "soundOverride"),
      ArrayField<&TLcfgSystem::transitionOverrides>(111, "transitionOverride", kNoTransition),
      BoolField<&TLcfgSystem::teleportAllowed>(121, "teleportAllowed", true),
      BoolField<&TLcfgSystem::escapeAllowed>(122, "escapeAllowed", true),
      BoolField<&TLcfgSystem::saveAllowed>(123, "saveAllowed", true),
      BoolField<&TLcfgSystem::menuAllowed>(124, "menuAllowed", true),
      StrField<&TLcfgSystem::mapBattleBackdrop>(125, "mapBattleBackdrop", kOmitEmpty),
      IntField<&TLcfgSystem::saveCount>(131, "saveCount", 0),
      IntField<&TLcfgSystem::lastSaveSlot>(132, "lastSaveSlot", 1),
      BoolField<&TLcfgSystem::battleWaitMode>(140, "battleWaitMode", false),
  }}};
  return table;
}

// Uses ClearState rather than Clear, so constructing the object loads no sounds and calls no hook.
TLcfgSystem::TLcfgSystem() {
  FaceSheet.Transparent = true;
  ClearState();
}

// Resets the fields without touching audio or graphics. File names are emptied after each Clear
// because an empty name is what the getters take as "no override". The terrain is reset by hand,
// since it has no row in the table.
void TLcfgSystem::ClearState() {
  TTableRecord::Clear();
  for (auto& m : musicOverrides) {
    m.Clear();
    m.fileName.clear();
  }
  for (auto* m : {&CurrentMusic, &VehicleReturnMusic, &PreBattleMusic, &MemorizedMusic}) m->fileName.clear();
  for (auto& s : soundOverrides) {
    s.Clear();
    s.fileName.clear();
  }
  transitionOverrides.fill(kNoTransition);
  switches.clear();
  variables.clear();
  mapBattleTerrain = 0;
}

void TLcfgSystem::Clear() {
  ClearState();
  if (loading_) return;  // the reader clears first; loading reloads on its own
  ReloadSkin();
  PreloadCommonSounds();
  LoadFace();
}

// While loading_ is set, a Clear made by the reader resets fields only, so nothing is reloaded
// from half-read state. The flag must drop on the error path too, or later calls to Clear would
// skip their reloads. After an error the skin and face are left as they were.
void TLcfgSystem::LoadFromStream(TReadStream& s) {
  loading_ = true;
  try {
    TTableRecord::LoadFromStream(s);
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  ReloadSkin();
  LoadFace();
}

// --- switches and variables ---

bool TLcfgSystem::GetSwitch(int32_t n) const {
  // Count and bytes are separate chunks of a save and may disagree, so both are checked before
  // indexing.
  if (n < 1 || n > switchCount || static_cast<size_t>(n) > switches.size()) return false;
  return switches[static_cast<size_t>(n - 1)] != 0;
}

void TLcfgSystem::SetSwitch(int32_t n, bool value) {
  if (n < 1 || n > kMaxSwitches) return;
  // Writing switch 5 when the count is 2 raises the count to 5 and leaves 3 and 4 off. The vector
  // is sized by the count, not by n, so it also catches up if it was shorter.
  if (n > switchCount) switchCount = n;
  if (switches.size() < static_cast<size_t>(switchCount)) switches.resize(static_cast<size_t>(switchCount), 0);
  switches[static_cast<size_t>(n - 1)] = value ? 1 : 0;
}

int32_t TLcfgSystem::GetVariable(int32_t n) const {
  if (n < 1 || n > variableCount || static_cast<size_t>(n) * 4 > variables.size()) return 0;
  uint32_t v = 0;
  // Four bytes per variable, lowest first: variable 2 occupies bytes 4 to 7. Reading from the
  // highest byte down rebuilds the value whatever the machine's byte order.
  for (int b = 3; b >= 0; --b) v = (v << 8) | variables[static_cast<size_t>(4 * (n - 1) + b)];
  return static_cast<int32_t>(v);
}

void TLcfgSystem::SetVariable(int32_t n, int32_t value) {
  if (n < 1 || n > kMaxSwitches) return;
  if (n > variableCount) variableCount = n;
  if (variables.size() < static_cast<size_t>(variableCount) * 4)
    variables.resize(static_cast<size_t>(variableCount) * 4, 0);
  auto v = static_cast<uint32_t>(value);
  // The value 300 is stored as 44, 1, 0, 0, the order GetVariable expects.
  for (int b = 0; b < 4; ++b) variables[static_cast<size_t>(4 * (n - 1) + b)] = static_cast<uint8_t>(v >> (8 * b));
}

// --- music and sound ---

std::string TLcfgSystem::MusicPath(const std::string& name) { return FindAsset(name, "Music", kMusicExtensions); }
std::string TLcfgSystem::SoundPath(const std::string& name) { return FindAsset(name, "Sound", kSoundExtensions); }

void TLcfgSystem::StartMusic(const TLcfMusic& music, bool force) {
  // A request for the track already playing doesn't restart it; only volume, tempo and balance are
  // applied. After a fade or halt MusicStopped is set, so the same file starts again. The
  // comparison needs the old CurrentMusic, so that is replaced only afterwards.
  if (force || MusicStopped || music.fileName != CurrentMusic.fileName) {
    if (music.fileName == kSoundOff) {
      SonvaleStopMusic();
    } else {
      SonvalePlayMusic(MusicPath(music.fileName));
      SonvaleFadeInMusic(music.fadeIn);
    }
  }
  SonvaleSetMusicVolume(music.volume);
  SonvaleSetMusicTempo(music.tempo);
  SonvaleSetMusicBalance(music.balance);
  CurrentMusic = music;
  MusicStopped = false;
  if (OnMusicStarted) OnMusicStarted();
}

void TLcfgSystem::FadeOutMusic(int32_t milliseconds) {
  // The flag is set as soon as a fade begins, so a second request doesn't start another fade.
  if (MusicStopped) return;
  SonvaleFadeOutMusic(milliseconds);
  MusicStopped = true;
}

// Doesn't test MusicStopped, because that is already true during a fade, which this must still be
// able to cut short.
void TLcfgSystem::HaltMusic() {
  SonvaleStopMusic();
  MusicStopped = true;
}

void TLcfgSystem::StartSound(const TLcfSound& sound) {
  if (sound.fileName == kSoundOff) return;
  SonvalePlaySound(SoundPath(sound.fileName), sound.volume, sound.tempo, sound.balance);
}

// These are the first four values of TSystemSound, the same range SetSound treats as preloaded;
// change both together.
void TLcfgSystem::PreloadCommonSounds() {
  for (auto s : {TSystemSound::Cursor, TSystemSound::Decision, TSystemSound::Cancel, TSystemSound::Buzzer})
    SonvaleLoadSound(SoundPath(GetSound(s).fileName));
}

// The reference points into this object or into Defaults, so a later SetMusic for the same entry
// can change what it shows.
const TLcfMusic& TLcfgSystem::GetMusic(TSystemMusic which) const {
  const auto i = static_cast<size_t>(which);
  if (!musicOverrides[i].fileName.empty()) return musicOverrides[i];
  return Defaults ? Defaults->musics[i] : EmptyMusic();
}

void TLcfgSystem::SetMusic(TSystemMusic which, const TLcfMusic& music) {
  const auto i = static_cast<size_t>(which);
  const TLcfMusic& base = Defaults ? Defaults->musics[i] : EmptyMusic();
  musicOverrides[i] = music;
  // A request equal to the default, or one without a file, drops the override by emptying its
  // name. The other fields stay stored, but GetMusic ignores them.
  if (music == base || music.fileName.empty()) musicOverrides[i].fileName.clear();
}

const TLcfSound& TLcfgSystem::GetSound(TSystemSound which) const {
  const auto i = static_cast<size_t>(which);
  if (!soundOverrides[i].fileName.empty()) return soundOverrides[i];
  return Defaults ? Defaults->sounds[i] : EmptySound();
}

void TLcfgSystem::SetSound(TSystemSound which, const TLcfSound& sound) {
  const auto i = static_cast<size_t>(which);
  const bool preloaded = i <= static_cast<size_t>(TSystemSound::Buzzer);
  // Must run before the override changes, while GetSound still names the old file. The load at the
  // end asks again, and so gets the default's file if the override was dropped.
  if (preloaded) SonvaleUnloadSound(SoundPath(GetSound(which).fileName));
  const TLcfSound& base = Defaults ? Defaults->sounds[i] : EmptySound();
  soundOverrides[i] = sound;
  if (sound == base || sound.fileName.empty()) soundOverrides[i].fileName.clear();
  if (preloaded) SonvaleLoadSound(SoundPath(GetSound(which).fileName));
}

int TLcfgSystem::GetTransition(TSystemTransition which) const {
  const auto i = static_cast<size_t>(which);
  if (transitionOverrides[i] != kNoTransition) return transitionOverrides[i];
  return Defaults ? Defaults->transitions[i] : 0;
}

void TLcfgSystem::SetTransition(TSystemTransition which, int type) {
  const auto i = static_cast<size_t>(which);
  const int base = Defaults ? Defaults->transitions[i] : 0;
  // With a default of 3, type 3 stores the marker and type 5 stores 5. Type 300 also stores the
  // marker instead of being cut to 44 by the cast.
  transitionOverrides[i] = type == base || type < 0 || type >= kNoTransition ? kNoTransition : static_cast<uint8_t>(type);
}

std::string TLcfgSystem::SystemName() const {
  if (!systemOverride.empty()) return systemOverride;
  return Defaults ? Defaults->systemName : std::string();
}
// The override's name decides, not its wallpaper value, so an override with wallpaper 0 still wins
// over the default. Font follows the same rule.
int32_t TLcfgSystem::Wallpaper() const {
  if (!systemOverride.empty()) return wallpaperOverride;
  return Defaults ? Defaults->wallpaper : 0;
}
int32_t TLcfgSystem::Font() const {
  if (!systemOverride.empty()) return fontOverride;
  return Defaults ? Defaults->font : 0;
}

void TLcfgSystem::SetSystemGraphic(const std::string& name, int32_t wallpaper, int32_t font) {
  const std::string baseName = Defaults ? Defaults->systemName : std::string();
  const int32_t baseWallpaper = Defaults ? Defaults->wallpaper : 0;
  const int32_t baseFont = Defaults ? Defaults->font : 0;
  // Name, wallpaper and font are overridden as a set: if just the font differs, all three are
  // stored, because the getters look at the name alone.
  if (name != baseName || wallpaper != baseWallpaper || font != baseFont) {
    systemOverride = name;
    wallpaperOverride = wallpaper;
    fontOverride = font;
  } else {
    systemOverride.clear();
    wallpaperOverride = 0;
    fontOverride = 0;
  }
  ReloadSkin();
}

// The hook gets the effective values, so it needn't know about overrides. Without a hook this does
// nothing.
void TLcfgSystem::ReloadSkin() {
  if (!OnReloadSkin) return;
  std::string frame = Defaults && Defaults->frameEnabled ? Defaults->frameName : std::string();
  OnReloadSkin(SystemName(), Defaults ? Defaults->system2Name : std::string(), frame, Wallpaper(), Font());
}

void TLcfgSystem::LoadFace() {
  if (faceName.empty()) {
    FaceSheet.ClearSheet();
    return;
  }
  const auto path = FindAssetToLoad(faceName, "FaceSet", kImageExtensions);
  if (!path) {
    FaceSheet.ClearSheet();
    return;
  }
  // The sheet has four faces per row, each 48 pixels square: index 6 gives column 2, row 1, so the
  // cell at (96, 48). Mirroring acts on the loaded cell and so has to come after the load.
  FaceSheet.LoadFromFile(*path, 48 * (faceIndex % 4), 48 * (faceIndex / 4), true);
  if (faceMirrored) FaceSheet.Mirror();
}

}  // namespace qav
