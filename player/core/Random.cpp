// The process-wide random generator (64-bit xorshift*; small, fast and the same
// on every platform, so seeded runs repeat exactly).
#include "player/core/Random.h"

namespace qav {

namespace {

uint64_t state = 0x9E3779B97F4A7C15ull;
std::function<int32_t(int32_t)> script;

uint64_t Next() {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1Dull;
}

}  // namespace

void SeedRandom(uint64_t seed) {
  state = seed ^ 0x9E3779B97F4A7C15ull;
  if (state == 0) state = 1;
  for (int i = 0; i < 4; ++i) Next();
}

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  if (script) {
    int32_t v = script(n);
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
  }
  return static_cast<int32_t>((Next() >> 11) % static_cast<uint64_t>(n));
}

ScopedRandomScript::ScopedRandomScript(std::function<int32_t(int32_t)> next) : previous_(std::move(script)) {
  script = std::move(next);
}

ScopedRandomScript::~ScopedRandomScript() { script = std::move(previous_); }

}  // namespace qav
