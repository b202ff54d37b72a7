// The field scene's reach into the pieces it drives: the party character, the map and
// common events with the main interpreter, the battle's start fields and the screen.
// Each is one free function, so the scene's order of work reads plainly in LS_Field.
#pragma once
#include <cstdint>

#include "player/world/WorldLinks.h"

namespace qav {

class TLcfgCharacter;
class TLcfMessageWindow;

// The game's message window; null while there is none.
TLcfMessageWindow* FieldMessageWindow();

// The party character; null while there is none.
TLcfgCharacter* FieldParty();
// Where the party stands (map 0: nowhere yet).
TPartyPlace PartyPlaceNow();
// Moves the party (changing and entering the map when it differs).
void MovePartyTo(int32_t mapId, int32_t x, int32_t y);
// Pattern 1, animation counter 0.
void ResetPartyPattern();
// The party is stepping off a boat or ship (a teleport waits for it).
bool PartyLeavingVehicle();
// Boarding or leaving a vehicle, or the airship rising or landing (the main
// interpreter waits meanwhile).
bool PartyBoardingOrLanding();

// The map changed under a teleport: the screen flash, the pictures and a running map
// animation end.
void LeaveMapEffects();
// The screen's shake offset in pixels.
struct TScreenShake {
  int x = 0;
  int y = 0;
};
TScreenShake ScreenShake();


// Every common event's parallel step, in id order.
void RunParallelCommonEvents();
// Every map event updates, in list order.
void UpdateMapEvents();
// The main interpreter's frame.
void RunMainInterpreter();
// The frame's event work is over: events retired by a map change may go now.
void EndOfEventPass();

// The battle scene learns whether the screen was hidden when the battle began.
void MarkBattleScreenHidden(bool hidden);
// A battle starting with condition 0 on a terrain may become a special one (first
// strike, back attack, surround, pincer) by the terrain's flags and chances.
void ChooseSpecialBattleCondition();

}  // namespace qav
