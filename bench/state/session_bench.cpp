// A long session of saves and loads on a map with events, as a player who saves and
// loads all evening does: each cycle saves into one of three slots and loads another.
// Reports the time of a cycle and the resident memory the session gained, per thousand
// cycles, after a warm-up of 200 cycles. Goal: no growth (under 100 KB per thousand
// cycles, the noise of the allocator); a load keeping the map events it retired shows as
// several megabytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/engine/RuntimeData.h"
#include "player/state/SaveData.h"

namespace {

using namespace qav;

// Resident memory of this process in KB (0 when the system does not say).
int64_t ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * ::sysconf(_SC_PAGESIZE) / 1024;
}

// A game folder with map 1 (40 x 30, 30 events of two pages with command lists) and a
// database of four actors; the game state installed and on the map.
struct Session {
  Session() {
    folder = std::filesystem::temp_directory_path() /
             ("qav_session_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    SetGameFolder(folder.string() + "/");
    ForgetFolderListings();
    TLcfDataBase& db = DataBase();
    db.Reset();
    for (int32_t id = 1; id <= 4; ++id) {
      db.actors.GetOrCreate(id).name = "Actor";
      db.actors.GetOrCreate(id).initialLevel = id;
    }
    db.system.partySize = 4;
    db.system.party = {1, 0, 2, 0, 3, 0, 4, 0};
    db.chipsets.GetOrCreate(1);
    TLcfMap map(1);
    map.chipsetId = 1;
    map.Resize(40, 30);
    for (int32_t id = 1; id <= 30; ++id) {
      TLcfEventItem& event = map.events.GetOrCreate(id);
      event.x = id;
      event.y = id % 30;
      for (int32_t p = 1; p <= 2; ++p) {
        TLcfEventPageItem& page = event.pages.GetOrCreate(p);
        for (int line = 0; line < 20; ++line) page.commands.lines.push_back({10110, 0, "A line of the event's talk", {}});
        page.commands.lines.push_back({});
      }
    }
    platform::WriteFileAtomic((folder / "Map0001.lmu").string(), map.SaveToBytes());
    Runtime() = TRuntimeData{};
    SetGameState(&state);
    ResetGame();
    state.party.SetPosition(1, 5, 5);
    state.map.EnterMap(GameFolder());
  }
  ~Session() {
    SetGameState(nullptr);
    DataBase().Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void Cycle(int i) {
    SaveGame(1 + i % 3);
    LoadGame(1 + (i + 1) % 3);
  }

  std::filesystem::path folder;
  TLcfgSaveData state;
};

void BM_SaveLoadSession(benchmark::State& st) {
  Session session;
  for (int i = 0; i < 3; ++i) SaveGame(1 + i);
  for (int i = 0; i < 200; ++i) session.Cycle(i);  // warm-up: caches and allocator pools fill
  const int64_t start = ResidentKb();
  int cycles = 0;
  for (auto _ : st) session.Cycle(cycles++);
  const int64_t grown = ResidentKb() - start;
  st.counters["rss_growth_kb_per_1000_cycles"] = cycles ? static_cast<double>(grown) * 1000.0 / cycles : 0.0;
  st.counters["retired_events_left"] = static_cast<double>(session.state.events.RetiredCount());
}
BENCHMARK(BM_SaveLoadSession)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
