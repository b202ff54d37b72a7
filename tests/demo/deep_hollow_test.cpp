// The demo's Deep Hollow, generated anew on each entry: always passable from the stairs,
// different each time, and drawn by qavtool generate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/core/Random.h"
#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/data/MapGenerator.h"

namespace qav {
namespace {

namespace fs = std::filesystem;

// Tests the random layout of map 6 in two ways. The first test generates it in this process with
// 300 seeds and flood fills each result from the arrival cell, then looks up every event's cell
// among those reached. The second runs the qavtool program through the shell and compares the
// image files and exit codes it leaves. Both need the built demo game, found next to the bin
// folder.
constexpr int32_t kHollow = 6;

fs::path Bin() {
  const char* bin = std::getenv("QAV_BIN");
  return bin ? fs::path(bin) : fs::path("build/bin");
}

fs::path Game() { return Bin().parent_path() / "demo-game"; }

// Binary mode keeps image bytes unchanged. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DeepHollow, EveryEntryIsPassableFromTheStairsToEveryEvent) {
  TLcfDataBase db;
  db.Reset();
  db.LoadFromBytes(ReadDataFile((Game() / kDataBaseFileName).string()));
  TLcfMapTree tree;
  tree.LoadFromBytes(ReadDataFile((Game() / kMapTreeFileName).string()));
  TLcfMap map(kHollow);
  map.LoadFromBytes(ReadDataFile((Game() / MapFileName(kHollow)).string()));
  ASSERT_TRUE(map.generate);
  // This reference is taken once and used for all seeds; it stays right because each reload reads
  // the same map file and so the same chipset ID.
  const TLcfChipSetItem& chips = db.chipsets.ById(map.chipsetId);
  // A cell the party can walk onto from every side and leave toward every side.
  auto open = [&](int32_t x, int32_t y) {
    const int32_t lower = map.lower.Tile(x, y), upper = map.upper.Tile(x, y);
    // The flood also asks about neighbours beyond the map's edge, and a negative tile makes such a
    // cell closed.
    if (lower < 0 || upper < 0) return false;
    const uint8_t lowerFlags = chips.lowerFlags[static_cast<size_t>(ChipOfTile(lower))];
    // Upper tiles are numbered from 10000, so tile 10005 uses flag entry 5.
    const uint8_t upperFlags = chips.upperFlags[static_cast<size_t>(upper - 10000)];
    return (lowerFlags & 0x0F) == 0x0F && (upperFlags & 0x0F) == 0x0F;
  };
  std::vector<uint16_t> previous;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    // Generation writes into the map itself, so the file is read again to start each seed from the
    // same state.
    map.LoadFromBytes(ReadDataFile((Game() / MapFileName(kHollow)).string()));
    SeedRandom(seed);
    const TGeneratorPlace stairs{3, 3};  // where the stairs down from the cave arrive
    ASSERT_TRUE(GenerateMap(map, tree, stairs, NoBlendPartners()));
    std::vector<bool> seen(map.lower.Tiles().size(), false);
    std::vector<TGeneratorPlace> todo{stairs};
    // The flood only tests the neighbours it steps to, so its first cell has to be checked here.
    ASSERT_TRUE(open(stairs.x, stairs.y)) << "seed " << seed;
    seen[static_cast<size_t>(stairs.y * map.width + stairs.x)] = true;
    while (!todo.empty()) {
      const TGeneratorPlace c = todo.back();
      todo.pop_back();
      for (const TGeneratorPlace n : {TGeneratorPlace{c.x + 1, c.y}, TGeneratorPlace{c.x - 1, c.y},
                                      TGeneratorPlace{c.x, c.y + 1}, TGeneratorPlace{c.x, c.y - 1}}) {
        // The order matters: open turns down cells off the map before their coordinates are used
        // as an index into seen. Marking a cell when it is pushed keeps it from being queued
        // twice.
        if (!open(n.x, n.y) || seen[static_cast<size_t>(n.y * map.width + n.x)]) continue;
        seen[static_cast<size_t>(n.y * map.width + n.x)] = true;
        todo.push_back(n);
      }
    }
    for (size_t i = 0; i < map.events.Count(); ++i) {
      const TLcfEventItem& e = *map.events.ItemAt(i);
      EXPECT_TRUE(seen[static_cast<size_t>(e.y * map.width + e.x)]) << "seed " << seed << " event " << e.ID;
    }
    // Only neighbouring seeds are compared; for seed 1 the previous layout is still empty.
    EXPECT_NE(map.lower.Tiles(), previous) << "seed " << seed;
    previous = map.lower.Tiles();
  }
}

TEST(DeepHollow, QavtoolDrawsTheLayoutOfASeed) {
  const fs::path dir = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "qavtool_generate_test";
  fs::create_directories(dir);
  auto run = [&](const std::string& args) {
    const std::string command = "'" + (Bin() / "qavtool").string() + "' generate " + args + " > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    // On POSIX systems the exit code sits in the second byte of the status: 512 >> 8 = 2.
    return (std::system(command.c_str()) >> 8) & 0xFF;
  };
  const std::string game = "'" + Game().string() + "' 6 ";
  ASSERT_EQ(run(game + "7 '" + (dir / "a.png").string() + "'"), 0) << ReadAll(dir / "out.txt");
  ASSERT_EQ(run(game + "7 '" + (dir / "b.png").string() + "'"), 0);
  ASSERT_EQ(run(game + "8 '" + (dir / "c.png").string() + "'"), 0);
  const std::string a = ReadAll(dir / "a.png");
  // A PNG file starts with one non-text byte followed by these three letters, hence the offset of
  // 1.
  EXPECT_EQ(a.substr(1, 3), "PNG");
  EXPECT_EQ(a, ReadAll(dir / "b.png")) << "the same seed, the same map";
  EXPECT_NE(a, ReadAll(dir / "c.png"));
  EXPECT_EQ(run(game + "seven '" + (dir / "d.png").string() + "'"), 2) << "a seed that is no number";
  EXPECT_EQ(run("'" + Game().string() + "' 99 1 '" + (dir / "d.png").string() + "'"), 1) << "no such map";
}

}  // namespace
}  // namespace qav
