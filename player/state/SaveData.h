// TLcfgSaveData: the game state. It creates every run-time state object once, wires them
// to each other and owns their life; it resets them for a new game, saves them as one
// file (header and fifteen sections) and loads them again.
//
// One game state is installed for the running program (GameState()); the scenes and the
// program reach the state through it. The objects below the scenes get the objects they
// need by reference when the game state wires them, never through a global.
//
// What the callers do around these calls:
// - Saving from the save scene: the system state's last save slot := slot, its save
//   count + 1, then SaveGame(slot). SaveGame fills the header from the party and the
//   party character's map and database save counts itself.
// - Loading from the save scene: LoadGame(slot); then the scene restarts the loaded
//   music and lets the map events choose their pages.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "player/data/LD_Map.h"
#include "player/data/SaveHeader.h"
#include "player/engine/LGD_System.h"
#include "player/events/EventPages.h"
#include "player/events/EventWorld.h"
#include "player/events/LGD_CmnEvent.h"
#include "player/events/LGD_Event.h"
#include "player/events/LGD_BattleScripter.h"
#include "player/events/LGD_Scripter.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveSections.h"
#include "player/state/StateLinks.h"
#include "player/world/LGD_Map.h"
#include "player/world/LGD_Panorama.h"
#include "player/world/LGD_Party.h"
#include "player/world/LGD_Picture.h"
#include "player/world/LGD_Screen.h"
#include "player/world/LGD_Ship.h"
#include "player/world/LGD_Teleport.h"

namespace qav {

class TLcfgSaveData {
public:
  // Creates the objects in save order and wires them; they hold their cleared form (the
  // database is not read: Reset fills them from it).
  TLcfgSaveData();
  ~TLcfgSaveData();
  TLcfgSaveData(const TLcfgSaveData&) = delete;
  TLcfgSaveData& operator=(const TLcfgSaveData&) = delete;

  // Loaded data the state works with: the current map's file (ID 0 until a map is
  // entered; the map state loads each map into it).
  TLcfMap mapFile{0};

  // The run-time state objects, in the order they are created and saved (sections 100..114).
  TLcfgSaveHeader header;
  TLcfgSystem system;
  TLcfgScreen screen;     // tint, flash, shake, weather, the map animation
  TLcfgPicture pictures;  // the fifty pictures
  TLcfgParty party;           // the party character
  TLcfgShip boat{kVehicleBoat};
  TLcfgShip ship{kVehicleShip};
  TLcfgShip airship{kVehicleAirship};
  TLcfgPlayer actors;
  TLcfgPartyInfo partyInfo;  // members, inventory, gold, timers
  TLcfgTeleport teleport;
  TLcfgMap map;
  TLcfgPanorama panorama;
  TLcfgScripter scripter;  // the main interpreter
  TLcfgCommonEvent commonEvents;
  TLcfgBattleScripter battleScripter;  // the troop's battle event pages (not saved)
  // Not a section of their own: the current map's events (saved inside the map state)
  // and the next battle's start fields.
  TLcfgEvent events;
  TBattleStart battleStart;

  // The objects as the interpreters and map events see them.
  TEventWorld& EventWorld() { return world_; }
  const TEventWorld& EventWorld() const { return world_; }
  // The interpreters' default host over these objects.
  TScripterHost& Host() { return host_; }
  // The host the game state's interpreters ask (the main one, the map events' and the
  // common events'): the one a scene set; otherwise, while this game state is installed,
  // the installed host (ScripterHost()); otherwise the default host.
  void SetHost(TScripterHost* host) { activeHost_ = host; }
  TScripterHost& ActiveHost();

  // Every object back to its new-game state: the header, the system state, the actors
  // and the party's members, inventory and timers (from the database), the screen
  // effects and pictures, the map state, panorama and teleport list, the common events and the main interpreter, the party
  // character and the vehicles. Runs before a new game, before a full load and at every
  // reset of the game.
  void Reset();
  // Reset, then the party is placed at the map tree's start position and that map is
  // entered; the scene index becomes 0 (the field). Without a start position it raises
  // "尚未設定隊伍初期位置。".
  void NewGame();

  // The header as saving would write it now: time of saving (local time) and, from the
  // party members present, the first member's name, level and HP and the faces of
  // members 1 to 4.
  TLcfgSaveHeader MakeSaveHeader() const;
  // The file image of the state: signature, then sections 100 to 114 in order. Refreshes
  // the header and stores the map's and the database's save counts with the party
  // character first.
  std::vector<uint8_t> BuildSaveImage();
  // Loads a file image. The sections may come in any order (they are applied in
  // ascending section order; of a section held twice the last one counts); unknown
  // sections are skipped. Raises EReadError ("無效的簽署。" for a bad signature, the
  // stream's read error for a cut or damaged file) or the error of a state object; on
  // any error the state is what it was before the call. The map events retired on the
  // way are freed before it returns, so it must not run inside the field's event pass.
  void LoadSaveImage(std::span<const uint8_t> image);
  // Saves into slot 1..15 (Save01.lsd ...); raises Error when the file cannot be
  // written, leaving the slot's previous file as it was. Stale temporary files of
  // interrupted saves in the save folder are removed first.
  void SaveGame(int slot);
  // Loads slot 1..15: false when its file does not exist; raises as LoadSaveImage.
  bool LoadGame(int slot);

  // The sections over these objects.
  TSaveSections Sections();

private:
  std::vector<uint8_t> BuildImage(bool refreshHeader);
  void ApplySections(std::span<const uint8_t> image);

  TPageFacts facts_;
  TEventWorld world_;
  TScripterHost host_;
  TScripterHost* activeHost_ = nullptr;
  struct THostChoice : THostSource {
    explicit THostChoice(TLcfgSaveData& game) : game_(game) {}
    TScripterHost& Host() override { return game_.ActiveHost(); }
    TLcfgSaveData& game_;
  } hostChoice_{*this};
  TStatePartyLink partyLink_{party};
  TStateEventsLink eventsLink_{world_};
  TGamePartyLink gameLink_{*this};  // the party's link to the game
  friend void SetGameState(TLcfgSaveData* state);
};

// The game state of the running program. Raises an assertion while none is installed.
TLcfgSaveData& GameState();
bool GameStateInstalled();
// Installs `state` (null: none). The caller keeps it alive while installed.
void SetGameState(TLcfgSaveData* state);

// Writes the image to `path` so that an old file there survives any failure; false
// with `error` set when it could not. The default is platform::WriteFileAtomic
// (temporary file in the same folder, flushed, renamed over the target).
using TSaveWriter = std::function<bool(const std::string& path, std::span<const uint8_t> bytes, std::string* error)>;

// Replaces the writer (tests inject faults); an empty function restores the default.
void SetSaveWriter(TSaveWriter writer);

// Time of saving: days since 30 December 1899, the fraction giving the time of day.
double SaveTimeOf(int year, int month, int day, int hour, int minute, int second);
// The local time now in that form.
double SaveTimeNow();

// The same procedures on the installed game state.
void ResetGame();
TLcfgSaveHeader MakeSaveHeader();
std::vector<uint8_t> BuildSaveImage();
void LoadSaveImage(std::span<const uint8_t> image);
void SaveGame(int slot);
bool LoadGame(int slot);

}  // namespace qav
