// A save made on a randomly generated map: loading it generates the map anew, around the
// party's saved tile.
#include <gtest/gtest.h>

#include <algorithm>

#include "player/core/Random.h"
#include "player/data/AutotileEdges.h"
#include "tests/state/SaveFixture.h"

using namespace qav;
using namespace qav::test;

namespace {

constexpr uint16_t kRock = 5001, kFloor = 4000, kCrack = 5004;

bool OnFloor(const TLcfMap& map, int32_t x, int32_t y) {
  const int32_t chip = ChipOfTile(map.lower.Tile(x, y));
  return chip == ChipOfTile(kFloor) || chip == ChipOfTile(kCrack);
}

// Map 1 as a generated map of rooms, 30 x 20; its stored layers are all rock.
void WriteGeneratedMap(qav::test::TempFolder& folder) {
  TLcfMap map(1);
  map.chipsetId = 1;
  map.Resize(30, 20);
  std::fill(map.lower.Tiles().begin(), map.lower.Tiles().end(), kRock);
  map.generate = true;
  map.generatorMode = 1;
  map.generatorTiles = {kRock, 5002, 5003, kFloor, kCrack, kFloor};
  auto& event = map.events.GetOrCreate(1);
  event.x = 3;
  event.y = 4;
  event.pages.GetOrCreate(1);
  folder.Write("Map0001.lmu", map.SaveToBytes());
}

}  // namespace

TEST_F(SaveOnMapTest, ASaveOnAGeneratedMapLoadsOntoAFreshMapWithThePartyOnFloor) {
  WriteGeneratedMap(folder);
  SeedRandom(31);
  TLcfgParty& partyCharacter = state.party;
  partyCharacter.SetPosition(1, 17, 9);
  state.map.EnterMap(GameFolder());
  ASSERT_TRUE(OnFloor(mapFile, 17, 9));
  ASSERT_TRUE(OnFloor(mapFile, 3, 4)) << "the event's tile";
  const std::vector<uint16_t> first = mapFile.lower.Tiles();
  SaveGame(1);

  partyCharacter.SetPosition(1, 5, 5);
  ASSERT_TRUE(LoadGame(1));
  EXPECT_EQ(partyCharacter.x, 17);
  EXPECT_EQ(partyCharacter.y, 9);
  EXPECT_TRUE(OnFloor(mapFile, 17, 9));
  EXPECT_TRUE(OnFloor(mapFile, 3, 4));
  EXPECT_NE(mapFile.lower.Tiles(), first) << "built anew, not restored";
}
