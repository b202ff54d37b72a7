// TLcfgSystem: the global run-time state saved with the game, and every music and sound request.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "player/data/FieldTable.h"
#include "player/data/LD_Music.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

// The database's values that the system state's overrides stand in for. The form
// fills it from the database after loading (the database stays read-only).
struct TLcfgSystemDefaults {
  // Title, battle, victory, inn, boat, ship, airship, game over.
  std::array<TLcfMusic, 8> musics;
  // Cursor, decision, cancel, buzzer, battle start, escape, enemy attack, enemy
  // damaged, ally damaged, evasion, enemy defeated, item use.
  std::array<TLcfSound, 12> sounds;
  // Teleport erase/show, battle-start erase/show, battle-end erase/show.
  std::array<uint8_t, 6> transitions{};
  std::string systemName;   // window skin in "System"
  std::string system2Name;  // in "System2"
  std::string frameName;    // in "Frame"
  bool frameEnabled = false;
  int32_t wallpaper = 0;
  int32_t font = 0;
};

enum class TSystemMusic : int { Title, Battle, Victory, Inn, Boat, Ship, Airship, GameOver };
enum class TSystemSound : int {
  Cursor, Decision, Cancel, Buzzer, BattleStart, Escape, EnemyAttack, EnemyDamaged, AllyDamaged, Evasion,
  EnemyDefeated, ItemUse
};
enum class TSystemTransition : int { TeleportErase, TeleportShow, BattleStartErase, BattleStartShow, BattleEndErase, BattleEndShow };

class TLcfgSystem : public TTableRecord<TLcfgSystem> {
public:
  TLcfgSystem();
  static const TFieldTable& Fields();

  // The new-game state, then the window skin, the common sounds and the face.
  void Clear() override;
  // Reads the chunks, then reloads the window skin and the face.
  void LoadFromStream(TReadStream& s) override;

  // The database's values; held by the form (null: everything defaults).
  const TLcfgSystemDefaults* Defaults = nullptr;
  // Called to reload the window skin: effective "System" file, "System2" file, frame
  // file (empty when the frame is off), wallpaper mode, font.
  std::function<void(const std::string&, const std::string&, const std::string&, int32_t, int32_t)> OnReloadSkin;
  // Called by StartMusic after the audio requests (the display's ResetTiming).
  std::function<void()> OnMusicStarted;

  // 1-based; out of range reads 0; writing beyond the count grows it, writing n < 1 is ignored.
  bool GetSwitch(int32_t n) const;
  void SetSwitch(int32_t n, bool value);
  int32_t GetVariable(int32_t n) const;
  void SetVariable(int32_t n, int32_t value);
  int32_t SwitchCount() const { return switchCount; }
  int32_t VariableCount() const { return variableCount; }

  static std::string MusicPath(const std::string& name);
  static std::string SoundPath(const std::string& name);
  void StartMusic(const TLcfMusic& music, bool force);
  void FadeOutMusic(int32_t milliseconds);
  void HaltMusic();
  void StartSound(const TLcfSound& sound);
  void PreloadCommonSounds();

  const TLcfMusic& GetMusic(TSystemMusic which) const;
  void SetMusic(TSystemMusic which, const TLcfMusic& music);
  const TLcfSound& GetSound(TSystemSound which) const;
  void SetSound(TSystemSound which, const TLcfSound& sound);
  int GetTransition(TSystemTransition which) const;
  void SetTransition(TSystemTransition which, int type);
  void SetSystemGraphic(const std::string& name, int32_t wallpaper, int32_t font);
  // The effective window skin settings.
  std::string SystemName() const;
  int32_t Wallpaper() const;
  int32_t Font() const;
  void ReloadSkin();
  // Loads the face cell (48 (index mod 4), 48 (index div 4)) of the face file into
  // FaceSheet, mirrored when asked; clears it without a face file. A face file that
  // cannot be loaded raises.
  void LoadFace();

  // Persistent fields (see Fields()).
  uint8_t SceneIndex = 0;
  int32_t FrameCount = 0;
  std::string systemOverride;
  int32_t wallpaperOverride = 0;
  int32_t fontOverride = 0;
  int32_t switchCount = 0;
  std::vector<uint8_t> switches;
  int32_t variableCount = 0;
  std::vector<uint8_t> variables;
  int32_t messageTransparent = 0;
  int32_t messagePosition = 2;
  bool messageAvoidParty = true;
  bool messageContinueEvents = false;
  std::string faceName;
  int32_t faceIndex = 0;
  int32_t facePosition = 0;
  bool faceMirrored = false;
  bool faceShown = false;
  bool MusicStopped = false;
  std::array<TLcfMusic, 8> musicOverrides;  // in TSystemMusic order
  TLcfMusic CurrentMusic;
  TLcfMusic VehicleReturnMusic;
  TLcfMusic PreBattleMusic;
  TLcfMusic MemorizedMusic;
  std::array<TLcfSound, 12> soundOverrides;
  std::array<uint8_t, 6> transitionOverrides{};
  bool teleportAllowed = true;
  bool escapeAllowed = true;
  bool saveAllowed = true;
  bool menuAllowed = true;
  std::string mapBattleBackdrop;
  int32_t saveCount = 0;
  int32_t lastSaveSlot = 1;
  bool battleWaitMode = false;

  // Not saved.
  int32_t mapBattleTerrain = 0;
  // The face of the message window: a 48 x 48 transparent sheet (LoadFace fills it).
  TNimbraSheet FaceSheet{48, 48};

private:
  void ClearState();
  bool loading_ = false;
};

}  // namespace qav
