// The editor's battle test: the test party, its items, the backdrop and the start fields
// of the battle the program begins with (and ends with).
#pragma once
#include <cstdint>

namespace qav {

// Words 4 to 7 of the command line.
struct TBattleTestSetup {
  int32_t troopId = 0;
  int32_t backdropFlag = 0;  // non-zero: the database's test backdrop
  int32_t formation = 0;
  int32_t terrainId = 0;
};

// Fills the battle's start fields and the party from the database's test party (levels,
// equipment, full recovery), adds 99 of every item usable in battle, starts the battle
// music and sound and makes the battle the current scene. A troop the database does not
// hold raises its catalog's message ("指定的敵方群體為無效。").
void SetUpBattleTest(const TBattleTestSetup& setup);

}  // namespace qav
