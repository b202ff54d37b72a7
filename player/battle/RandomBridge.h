// While a bridge lives, the process-wide generator draws from the battle's own one, so
// that every draw of an action (the battler base's included) comes from one generator.
#pragma once
#include <memory>

#include "player/battle/BattleContext.h"
#include "player/core/Random.h"

namespace qav {

inline std::unique_ptr<ScopedRandomScript> BridgeRandom(TBattleContext& context) {
  TBattleRandom& rng = context.Rng();
  if (dynamic_cast<TProcessRandom*>(&rng)) return nullptr;
  return std::make_unique<ScopedRandomScript>([&rng](int32_t n) { return rng.Next(n); });
}

}  // namespace qav
