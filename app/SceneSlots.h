// The nine scenes of the player, created in scene-index order.
#pragma once
#include <array>
#include <memory>

#include "player/engine/LS_Base.h"
#include "player/engine/RuntimeData.h"

namespace qav {

// Slot i holds the scene of index i; an empty slot is a scene not built yet (its
// index then updates and draws nothing).
std::array<std::unique_ptr<TLcfScene>, kSceneCount> CreateScenes();

}  // namespace qav
