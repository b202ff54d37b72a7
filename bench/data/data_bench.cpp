// Loading the database of a large game (about 2.5 MB, bench/data/BenchGame.h) and a
// 100 x 100 map with 200 events (about 200 KB), from memory and from a file in the page
// cache. Goals: the database at 250 MB/s or more, the map under 0.5 ms, on one core. The
// copy of the bytes is the floor each load is compared with.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "bench/data/BenchGame.h"
#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_Map.h"

namespace {

using namespace qav;

const std::vector<uint8_t>& LargeDataBase() {
  static const std::vector<uint8_t> file = bench::RealisticDataBase();
  return file;
}

const std::vector<uint8_t>& LargeMap() {
  static const std::vector<uint8_t> file = bench::RealisticMap();
  return file;
}

void BM_CopyDataBaseBytes(benchmark::State& state) {
  const std::vector<uint8_t>& file = LargeDataBase();
  std::vector<uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_CopyDataBaseBytes)->Unit(benchmark::kMillisecond);

void BM_LoadDataBase(benchmark::State& state) {
  const std::vector<uint8_t>& file = LargeDataBase();
  TLcfDataBase db;
  for (auto _ : state) {
    db.Reset();
    db.LoadFromBytes(file);
    benchmark::DoNotOptimize(db.commonEvents.Count());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadDataBase)->Unit(benchmark::kMillisecond);

// The same as the player loads it: the file read from disk (warm in the page cache) in
// one read, then the sections reset and loaded (LoadDatabase of a game folder).
void BM_ReadAndLoadDataBase(benchmark::State& state) {
  const std::vector<uint8_t>& file = LargeDataBase();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qav_bench_game";
  std::filesystem::create_directories(folder);
  WriteDataFile((folder / kDataBaseFileName).string(), file);
  TLcfDataBase db;
  for (auto _ : state) {
    db.lastFile = {};  // as for a changed file: reset, then load
    db.LoadDatabase(folder.string());
    benchmark::DoNotOptimize(db.commonEvents.Count());
  }
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadAndLoadDataBase)->Unit(benchmark::kMillisecond);

void BM_LoadMap(benchmark::State& state) {
  const std::vector<uint8_t>& file = LargeMap();
  TLcfMap map;
  for (auto _ : state) {
    map.LoadFromBytes(file);
    benchmark::DoNotOptimize(map.events.Count());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMicrosecond);

}  // namespace
