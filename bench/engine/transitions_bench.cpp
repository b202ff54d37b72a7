// Transition steps against the floor: clearing a 320x240 board (run them together and
// compare the times as ratios).
#include <benchmark/benchmark.h>

#include "player/core/Random.h"
#include "player/engine/Transitions.h"

namespace qav {
namespace {

void BM_ClearBoard(benchmark::State& state) {
  TNimbraBoard screen(320, 240);
  for (auto _ : state) {
    screen.ClearBoard();
    benchmark::DoNotOptimize(screen.Row(0));
  }
}
BENCHMARK(BM_ClearBoard);

void BM_CrossFadeStep(benchmark::State& state) {
  TNimbraBoard screen(320, 240), a(320, 240), b(320, 240);
  b.FillColor(b.BoundsRect(), 200, 100, 50);
  int i = 0;
  for (auto _ : state) {
    CrossFadeStep(screen, a, b, i++ % 41);
    benchmark::DoNotOptimize(screen.Row(0));
  }
}
BENCHMARK(BM_CrossFadeStep);

// One step of a whole-screen type: 11 push, 16 zoom, 17 mosaic, 18 wave.
void BM_TransitionStep(benchmark::State& state) {
  TNimbraBoard screen(320, 240), a(320, 240), b(320, 240);
  SeedRandom(1);
  TTransitionPictures t{screen, a, b, true, static_cast<int>(state.range(0)), 160, 120, {}};
  int i = 0;
  for (auto _ : state) {
    PaintTransitionStep(t, i++ % 41);
    benchmark::DoNotOptimize(screen.Row(0));
  }
}
BENCHMARK(BM_TransitionStep)->Arg(11)->Arg(16)->Arg(17)->Arg(18);

}  // namespace
}  // namespace qav
