// Fills the demo game's map tree.
#pragma once
#include "player/data/LD_MapTree.h"

namespace qav::demo {

void BuildMapTree(TLcfMapTree& tree);

}  // namespace qav::demo
