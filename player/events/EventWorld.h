// TEventWorld: the run-time state objects the interpreters and the map events work on,
// handed over by reference by their owner (the game state).
#pragma once

namespace qav {

class TLcfgSystem;
class TLcfgPartyInfo;
class TLcfgPlayer;
class TLcfgParty;
class TLcfgMap;
class TLcfgEvent;
class TLcfgCommonEvent;
class TLcfgScripter;
class TLcfgScreen;
class TLcfgPicture;
class TLcfgTeleport;

struct TEventWorld {
  TLcfgSystem& system;
  TLcfgPartyInfo& partyInfo;
  TLcfgPlayer& actors;
  TLcfgParty& party;  // the party character; its vehicles through it
  TLcfgMap& map;
  TLcfgEvent& events;  // the current map's run-time events
  TLcfgCommonEvent& commonEvents;
  TLcfgScripter& scripter;  // the main interpreter
  TLcfgScreen& screen;      // tint, flash, shake, weather, the map animation
  TLcfgPicture& pictures;
  TLcfgTeleport& teleport;  // the escape point and the teleport destinations
};

}  // namespace qav
