// The narrow interfaces through which the map world asks the party, the map events and
// the interpreter (which live above it) what it needs, without depending on them.
//
// How the next layers connect:
// - The run-time event list implements TMapEventList and is handed to
//   TLcfgMap::SetEventList; EnterMap calls its Rebuild to create one event per map event.
// - The party and the vehicles fill the TWorldLinks functions of WorldLinks() once at
//   start-up: the party's place and character, the vehicles, the main interpreter's
//   busy flag, the page refresh of every map event, leaving a vehicle.
// Every function may stay empty; the map world then behaves as on a map without a party.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qav {

class TCatalog;
class TLcfgCharacter;
class TLcfMap;

// The run-time map events in list order (event ids 1 and up).
class TMapEventList {
public:
  virtual ~TMapEventList() = default;
  virtual size_t Count() const = 0;
  virtual TLcfgCharacter* At(size_t index) const = 0;
  // Empties the list and creates one run-time event per event of `map`, in file order.
  virtual void Rebuild(const TLcfMap& map) = 0;
  // Every event chooses its page again (after a switch changed).
  virtual void RefreshPages() {}
  // The list as the map state saves it (code 11); null when it is not saved.
  virtual TCatalog* SavedCatalog() { return nullptr; }
};

struct TPartyPlace {
  int32_t mapId = 0;
  int32_t x = 0;
  int32_t y = 0;
};

struct TWorldLinks {
  // The party character; null while there is none.
  std::function<TLcfgCharacter*()> party;
  // Vehicle 1..3 (boat, ship, airship); null when it does not exist.
  std::function<TLcfgCharacter*(int)> vehicle;
  // Where the party stands (map id 0: nowhere).
  std::function<TPartyPlace()> partyPlace;
  // Moves the party to a map and cell, facing and moving down (changing map if needed).
  std::function<void(int32_t mapId, int32_t x, int32_t y)> moveParty;
  // The party gets off any vehicle it is aboard.
  std::function<void()> leaveVehicle;
  // The party's sprite from the first party member, on entering a map.
  std::function<void()> refreshPartySprite;
  // Sets the party's camera anchor (1/16 pixel).
  std::function<void(int32_t x, int32_t y)> setCameraAnchor;
  // Every map event chooses its page again (a switch changed).
  std::function<void()> refreshPages;
  // True while an event runs in the main interpreter.
  std::function<bool()> eventRunning;
  // True while an autorun common event is due or a started map event waits for the
  // main interpreter (the party does not move meanwhile).
  std::function<bool()> eventStartPending;
  // True while the message window shows (the party neither moves nor opens the menu).
  std::function<bool()> messageShowing;
  // The battle's start fields are set (an encounter or a battle command): the field
  // scene hands over to the battle.
  std::function<void()> startBattle;
  // The screen's tint and flash for sprites: red, green, blue, saturation, flash r, g, b, level.
  std::function<void(int (&colors)[8])> screenColors;
  // The camera moved by (dx, dy) in 1/16 pixel: pictures and screen effects follow.
  std::function<void(int32_t dx, int32_t dy)> cameraMoved;
};

// The process-wide links (filled by the layers above, cleared by tests).
TWorldLinks& WorldLinks();

}  // namespace qav
