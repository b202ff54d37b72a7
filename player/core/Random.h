// The process-wide random generator: one generator, seeded from the clock at start
// or from --seed, so that headless runs with the same seed are identical.
#pragma once
#include <cstdint>
#include <functional>

namespace qav {

void SeedRandom(uint64_t seed);

// 0 .. n-1; 0 when n <= 0.
int32_t Random(int32_t n);

// A percentage test: succeeds when Random(100) is below `chance`.
inline bool RandomChance(int32_t chance) { return Random(100) < chance; }

// Tests script the generator: while a ScopedRandomScript lives, Random(n) returns
// next(n), clamped into 0..n-1. Scripts nest; the previous one comes back at the end.
class ScopedRandomScript {
public:
  explicit ScopedRandomScript(std::function<int32_t(int32_t n)> next);
  ~ScopedRandomScript();
  ScopedRandomScript(const ScopedRandomScript&) = delete;
  ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;

private:
  std::function<int32_t(int32_t)> previous_;
};

}  // namespace qav
