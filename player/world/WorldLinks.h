// The narrow interfaces through which the map world reaches the party and the pieces
// above it (the events and the main interpreter, the field scene), without depending on
// them. Each is installed on the map state by whoever owns the other side: the game state
// links its party character and its events, the field scene links itself. A link that is
// not installed answers as on a map without a party, events or field.
#pragma once
#include <cstddef>
#include <cstdint>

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

// The party character and the vehicles.
class TMapParty {
public:
  virtual ~TMapParty() = default;
  // The party character; null while there is none.
  virtual TLcfgCharacter* Party() = 0;
  // Vehicle 1..3 (boat, ship, airship); null when it does not exist.
  virtual TLcfgCharacter* Vehicle(int type) = 0;
  // Where the party stands (map id 0: nowhere).
  virtual TPartyPlace Place();
  // Moves the party to a map and cell, facing and moving down (changing map if needed).
  virtual void MoveParty(int32_t mapId, int32_t x, int32_t y) = 0;
  // The party gets off any vehicle it is aboard.
  virtual void LeaveVehicle() = 0;
  // The party's sprite from the first party member, on entering a map.
  virtual void RefreshSprite() = 0;
  // Sets the party's camera anchor (1/16 pixel).
  virtual void SetCameraAnchor(int32_t x, int32_t y) = 0;
};

// The map events and the main interpreter.
class TMapEvents {
public:
  virtual ~TMapEvents() = default;
  // True while an event runs in the main interpreter.
  virtual bool EventRunning() = 0;
  // True while an autorun common event is due or a started map event waits for the
  // main interpreter (the party does not move meanwhile).
  virtual bool EventStartPending() = 0;
  // Every map event chooses its page again (a switch changed).
  virtual void RefreshPages() = 0;
};

// The field scene and the screen.
class TMapField {
public:
  virtual ~TMapField() = default;
  // True while the message window shows (the party neither moves nor opens the menu).
  virtual bool MessageShowing() { return false; }
  // The battle's start fields are set (an encounter or a battle command): the field
  // hands over to the battle.
  virtual void StartBattle() {}
  // The screen's tint and flash for sprites: red, green, blue, saturation, flash r, g, b,
  // level (left as they are: no tint).
  virtual void ScreenColors(int (&/*colors*/)[8]) {}
  // The camera moved by (dx, dy) in 1/16 pixel: pictures and screen effects follow.
  virtual void CameraMoved(int32_t /*dx*/, int32_t /*dy*/) {}
};

}  // namespace qav
