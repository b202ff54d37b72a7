// The battle's random generators.
#include "player/battle/BattleContext.h"

#include <algorithm>

#include "player/core/Random.h"

namespace qav {

// Supplies the battle's random draws, either from the process-wide generator or from a seeded
// xorshift generator that repeats its sequence for the same seed and ranges.
int32_t TBattleRandom::UpTo(int64_t k) {
  return Next(static_cast<int32_t>(std::clamp<int64_t>(k, 0, INT32_MAX - 1) + 1));
}

int32_t TProcessRandom::Next(int32_t n) { return Random(n); }

TSeededRandom::TSeededRandom(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {
  // Shifting and xoring 0 gives 0, so a zero state would draw 0 forever.
  if (state_ == 0) state_ = 1;
}

int32_t TSeededRandom::Next(int32_t n) {
  ++draws;
  if (keepRanges) ranges.push_back(n);
  if (n <= 0) return 0;
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<int32_t>(((state_ * 0x2545F4914F6CDD1Dull) >> 11) % static_cast<uint64_t>(n));
}

}  // namespace qav
