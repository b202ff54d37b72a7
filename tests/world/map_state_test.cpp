// The map state: camera limits and looping, tile substitution, cell passability,
// the order of characters, and teleports to areas.
#include "player/data/LD_MapTree.h"
#include "player/world/LGD_Teleport.h"
#include "tests/world/WorldFixture.h"

namespace qav::test {
namespace {

using MapState = WorldTest;

TEST_F(MapState, CameraIsClampedOrWrappedToTheMap) {
  struct Case {
    int width;
    uint8_t looping;
    int64_t asked;
    int32_t expected;
  } cases[] = {
      {20, 0, 1000, 0},            // exactly one screen wide: never moves
      {40, 0, 9999, 5120},         // clamped to width - screen
      {40, 0, -300, 0},
      {10, 0, 800, 0},             // narrower than the screen: no negative camera
      {30, kLoopHorizontal, -256, 7424},
      {30, kLoopHorizontal, int64_t{30} * 256 * 1000 + 5, 5},
  };
  for (const Case& c : cases) {
    MakeMap(c.width, 15, c.looping);
    state_.SetScrollX(c.asked);
    EXPECT_EQ(state_.ScrollX(), c.expected) << c.width << " wide, asked " << c.asked;
    EXPECT_GE(state_.ScrollX(), 0);
  }
  MakeMap(10, 8, 0);  // smaller than the screen both ways
  state_.SetScrollY(5000);
  EXPECT_EQ(state_.ScrollY(), 0);
}

TEST_F(MapState, ScrollingReportsChangeOnlyWhenTheCameraMoved) {
  MakeMap(40, 15, 0);
  EXPECT_TRUE(state_.ScrollRight(100));
  EXPECT_EQ(state_.ScrollX(), 100);
  EXPECT_FALSE(state_.ScrollDown(100));  // 15 rows: nowhere to go
  EXPECT_TRUE(state_.ScrollLeft(500));
  EXPECT_EQ(state_.ScrollX(), 0);
  EXPECT_FALSE(state_.ScrollLeft(1));
}

TEST_F(MapState, SubstitutionShowsAnotherTileAndStaysInsideTheTables) {
  file_->lower.SetTile(1, 1, 5003);
  file_->lower.SetTile(2, 1, 5200);  // past the 144 plain tiles
  file_->upper.SetTile(1, 1, 10003);
  file_->upper.SetTile(2, 1, 10200);
  state_.SubstituteTile(0, 3, 7);
  state_.SubstituteTile(1, 3, 999);  // held to the last entry
  EXPECT_EQ(state_.LowerTile(1, 1), 5007);
  EXPECT_EQ(state_.UpperTile(1, 1), 10143);
  EXPECT_EQ(state_.LowerTile(2, 1), 5143);
  EXPECT_EQ(state_.UpperTile(2, 1), 10143);
  EXPECT_EQ(state_.LowerTile(0, 0), kGround);
  EXPECT_EQ(state_.LowerTile(-1, 0), -1);
  state_.Reset();
  EXPECT_EQ(state_.LowerTile(1, 1), 5003);
}

TEST_F(MapState, PassabilityFollowsUpperFlagsStarTilesAndWallEdges) {
  // Lower tiles: 4000 + variant is terrain autotile chip 6 (index from the tile id).
  Chips().lowerFlags[6] = 0x20;  // a wall without direction bits
  Chips().upperFlags[3] = 0x1F & ~0x01;  // star tile closed downwards
  struct Case {
    int32_t lower, upper;
    int direction;
    bool open;
  } cases[] = {
      {kGround, kEmptyUpper, kPassAny, true},
      {kGround, kBlockUpper, kPassAny, false},   // the upper tile decides first
      {kWall, kEmptyUpper, kPassAny, true},       // not a star: the lower tile is not asked
      {kWall, kStarUpper, kPassAny, false},       // star over a closed lower tile
      {kGround, kStarUpper, kPassLeft, true},
      {4020, kStarUpper, kPassUp, true},          // wall edge variant 20 opens
      {4046, kStarUpper, kPassDown, true},
      {4000, kStarUpper, kPassAny, false},        // variant 0 does not
      {kGround, 10003, kPassDown, false},
      {kGround, 10003, kPassUp, true},
      {kGround, kEmptyUpper, 8, false},           // no such direction
  };
  for (const Case& c : cases) {
    file_->lower.SetTile(3, 3, static_cast<uint16_t>(c.lower));
    file_->upper.SetTile(3, 3, static_cast<uint16_t>(c.upper));
    EXPECT_EQ(state_.Passable(3, 3, 0, c.direction), c.open) << c.lower << "/" << c.upper << " d" << c.direction;
  }
}

TEST_F(MapState, ATileEventBelowCharactersStandsInForTheUpperTile) {
  TTestCharacter& e = Add(4, 4);
  e.layer = kLayerBelow;
  e.spriteIndex = 2;  // the closed tile
  EXPECT_FALSE(state_.Passable(4, 4, 0, kPassAny));
  EXPECT_TRUE(state_.Passable(4, 4, e.ID, kPassAny));  // asked by the event itself
  e.spriteIndex = 1;  // a star tile never stands in
  EXPECT_TRUE(state_.Passable(4, 4, 0, kPassAny));
  e.spriteIndex = 2;
  e.spriteName = "Hero";  // a sprite is not a tile
  EXPECT_TRUE(state_.Passable(4, 4, 0, kPassAny));
  e.spriteName.clear();
  e.through = true;
  EXPECT_TRUE(state_.Passable(4, 4, 0, kPassAny));
  EXPECT_EQ(state_.EventIdAt(4, 4), e.ID);
  EXPECT_EQ(state_.EventIdAt(5, 4), 0);
}

TEST_F(MapState, CharactersAreEventsThenPartyThenVehiclesOnThePartysMap) {
  for (int i = 0; i < 5; ++i) Add(i, 0);
  TTestCharacter& party = Add(0, 1, false);
  TTestCharacter& boat = Add(0, 2, false);
  TTestCharacter& ship = Add(0, 3, false);
  TTestCharacter& airship = Add(0, 4, false);
  ship.mapId = 9;
  TLcfgCharacter* vehicles[] = {&boat, &ship, &airship};
  WorldLinks().party = [&] { return static_cast<TLcfgCharacter*>(&party); };
  WorldLinks().vehicle = [&](int v) { return vehicles[v - 1]; };
  ASSERT_EQ(state_.CharacterCount(), 8u);
  EXPECT_EQ(state_.Character(4), events_.list[4]);
  EXPECT_EQ(state_.Character(5), &party);
  EXPECT_EQ(state_.Character(6), &boat);
  EXPECT_EQ(state_.Character(7), &airship);
  EXPECT_EQ(state_.Character(8), nullptr);
}

TEST_F(MapState, LoopingMapsWrapCoordinatesAndAreInsideEverywhere) {
  MakeMap(30, 20, kLoopHorizontal);
  EXPECT_TRUE(state_.InMap(-1, 5));
  EXPECT_FALSE(state_.InMap(5, -1));
  EXPECT_EQ(state_.WrapX(-1), 29);
  EXPECT_EQ(state_.WrapX(61), 1);
  EXPECT_EQ(state_.WrapY(-1), -1);
}

TEST_F(MapState, TeleportToAnAreaGoesToItsParentMapAndTurnsTheSwitchOn) {
  TLcfMapTreeItem& area = MapTree().GetOrCreate(7);
  area.nodeType = kNodeArea;
  area.parentId = 3;
  TPartyPlace moved;
  int left = 0, refreshed = 0;
  WorldLinks().leaveVehicle = [&] { ++left; };
  WorldLinks().moveParty = [&](int32_t m, int32_t x, int32_t y) { moved = {m, x, y}; };
  WorldLinks().refreshPages = [&] { ++refreshed; };
  TLcfgTeleport teleport;
  teleport.map = &state_;
  teleport.SetDestination(7, 4, 5, false, 0);
  teleport.TeleportTo(teleport.ItemById(7));
  EXPECT_EQ(moved.mapId, 3);
  EXPECT_EQ(moved.x, 4);
  EXPECT_EQ(moved.y, 5);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(teleport.Count(), 2u);
  teleport.RemoveDestination(7);
  teleport.RemoveDestination(0);  // the escape point stays
  EXPECT_EQ(teleport.Count(), 1u);
  EXPECT_THROW(teleport.ItemById(7), AssertionError);
  MapTree().Clear();
}

}  // namespace
}  // namespace qav::test
