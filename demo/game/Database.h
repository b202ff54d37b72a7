// Fills the demo game's database.
#pragma once
#include "player/data/DataBaseObj.h"

namespace qav::demo {

void BuildDatabase(TLcfDataBase& db);
// Actors, classes, skills, items, enemies, troops, terrains, attributes, states, animations and the battle layout.
void BuildBattleData(TLcfDataBase& db);

}  // namespace qav::demo
