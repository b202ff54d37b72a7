// The start of a new game and the reset of the whole run-time game state behind it.
#pragma once

namespace qav {

// Puts every run-time state object back to its new-game state: the system state, the
// actors and the party's members, inventory and timers (from the database), the party
// character and the vehicles, the map state, panorama and teleport list, the common
// events and the main interpreter. Runs before a new game, before a full load and at
// every reset of the game. Needs the program's objects (Runtime()).
void ResetGameState();

// ResetGameState, then the party is placed at the map tree's start position and that
// map is entered; the scene index becomes 0 (the field). Without a start position it
// raises "尚未設定隊伍初期位置。".
void StartNewGame();

}  // namespace qav
