// Loading a database of a large game (about 2 MB) and a 100 x 100 map with 200
// events, from memory (the file read itself is not measured). Goals: the database
// under 20 ms, the map under 1 ms, on one core. The copy of the bytes is the floor
// each load is compared with.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_Map.h"

namespace {

using namespace qav;

TLcfEventScriptList Script(int lines, int seed) {
  TLcfEventScriptList list;
  for (int i = 0; i < lines; ++i)
    list.lines.push_back({10110 + (i + seed) % 7, i % 4, i % 3 ? "" : "A message line of text", {i, seed, -1}});
  list.lines.push_back({});
  return list;
}

std::vector<uint8_t> LargeDataBase() {
  TLcfDataBase db;
  db.switches.Resize(5000);
  db.variables.Resize(5000);
  for (size_t i = 0; i < db.switches.Count(); ++i) {
    db.switches.ItemAt(i)->name = "Switch " + std::to_string(i);
    db.variables.ItemAt(i)->name = "Variable " + std::to_string(i);
  }
  db.chipsets.Resize(40);
  for (size_t i = 0; i < db.chipsets.Count(); ++i) {
    auto* cs = db.chipsets.ItemAt(i);
    cs->name = "Chipset";
    cs->terrain.fill(2);
    cs->lowerFlags.fill(7);
  }
  db.commonEvents.Resize(1500);
  for (size_t i = 0; i < db.commonEvents.Count(); ++i) {
    db.commonEvents.ItemAt(i)->name = "Common event";
    db.commonEvents.ItemAt(i)->commands = Script(80, static_cast<int>(i));
  }
  return db.SaveToBytes();
}

std::vector<uint8_t> LargeMap() {
  TLcfMap map;
  map.Resize(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) map.lower.SetTile(x, y, static_cast<uint16_t>(5000 + (x * y) % 144));
  for (int e = 1; e <= 200; ++e) {
    auto& ev = map.events.GetOrCreate(e);
    ev.name = "Event";
    ev.x = e % 100;
    ev.y = e / 100;
    for (int p = 1; p <= 2; ++p) {
      auto& page = ev.pages.GetOrCreate(p);
      page.charsetName = "People1";
      page.commands = Script(15, e + p);
      page.moveRoute.commands.resize(4);
    }
  }
  return map.SaveToBytes();
}

void BM_CopyDataBaseBytes(benchmark::State& state) {
  static const std::vector<uint8_t> file = LargeDataBase();
  std::vector<uint8_t> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_CopyDataBaseBytes)->Unit(benchmark::kMillisecond);

void BM_LoadDataBase(benchmark::State& state) {
  static const std::vector<uint8_t> file = LargeDataBase();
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

// The same with the file read from disk (warm in the page cache) in one read.
void BM_ReadAndLoadDataBase(benchmark::State& state) {
  static const std::vector<uint8_t> file = LargeDataBase();
  const std::string path = (std::filesystem::temp_directory_path() / "qav_bench_database.ldb").string();
  WriteDataFile(path, file);
  TLcfDataBase db;
  for (auto _ : state) {
    db.Reset();
    db.LoadFromBytes(ReadDataFile(path));
    benchmark::DoNotOptimize(db.commonEvents.Count());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadAndLoadDataBase)->Unit(benchmark::kMillisecond);

void BM_LoadMap(benchmark::State& state) {
  static const std::vector<uint8_t> file = LargeMap();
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
