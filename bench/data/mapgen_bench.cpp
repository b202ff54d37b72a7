// Generating a 500 x 500 map in each layout mode (both layers, autotile joins included)
// with autotiles for the solid rock, the floor and a decoration, the costliest tiles to
// join. Goal: under 20 ms per map in every mode, on one core. Filling both layers once
// is the floor it is compared with.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "player/core/Random.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/MapGenerator.h"

namespace {

using namespace qav;

void LargeMap(TLcfMap& map, int32_t mode) {
  map.Resize(500, 500);
  map.generate = true;
  map.generatorMode = mode;
  const uint16_t tiles[18] = {4400, 5010, 5011, 4000, 4150, 5020, 10001, 10002, 10003,
                              10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10012};
  std::copy(std::begin(tiles), std::end(tiles), map.generatorTiles.begin());
  for (int i = 0; i < 40; ++i) {
    auto& e = map.events.GetOrCreate(i + 1);
    e.x = 10 + (i * 37) % 480;
    e.y = 10 + (i * 53) % 480;
  }
}

void BM_GenerateMap(benchmark::State& state) {
  TLcfMap map(1);
  LargeMap(map, static_cast<int32_t>(state.range(0)));
  TLcfMapTree tree;
  SeedRandom(7);
  for (auto _ : state) {
    GenerateMap(map, tree, TGeneratorPlace{250, 250}, NoBlendPartners());
    benchmark::DoNotOptimize(map.lower.Tiles().data());
  }
  state.SetLabel(state.range(0) == 0 ? "corridors" : state.range(0) == 1 ? "rooms" : state.range(0) == 2 ? "maze" : "open");
}
BENCHMARK(BM_GenerateMap)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The floor: writing every tile of both layers once.
void BM_FillBothLayers(benchmark::State& state) {
  TLcfMap map(1);
  LargeMap(map, 0);
  uint16_t v = 0;
  for (auto _ : state) {
    std::fill(map.lower.Tiles().begin(), map.lower.Tiles().end(), ++v);
    std::fill(map.upper.Tiles().begin(), map.upper.Tiles().end(), v);
    benchmark::DoNotOptimize(map.lower.Tiles().data());
  }
}
BENCHMARK(BM_FillBothLayers)->Unit(benchmark::kMillisecond);

}  // namespace
