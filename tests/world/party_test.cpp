// The party character on a small in-memory map: encounters, the decision key's reach,
// vehicles, map-tree settings on arrival, terrain damage, camera pans, saved fields.
#include <gtest/gtest.h>

#include <memory>

#include "WorldFixture.h"
#include "player/data/LD_Ground.h"
#include "player/data/LD_MapTree.h"
#include "player/data/LD_MonGroup.h"
#include "player/data/StreamUtils.h"
#include "player/input/MultiInput.h"
#include "player/engine/LGD_System.h"
#include "player/core/Random.h"
#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/LGD_Party.h"
#include "player/world/LGD_Ship.h"
#include "tests/party/TestPartyLink.h"

namespace qav::test {
namespace {

// Drives a TLcfgParty through short scripted situations and checks the fields it leaves behind.
// The fixture joins the party, the vehicles and an input object to the base fixture's map through
// plain pointers and the WorldLinks() hooks. A test prepares map and database, calls Place(), sets
// input fields, then calls a party method directly or runs PartyFrame() as often as needed. Where
// chance matters, ScopedRandomScript supplies the draws, so outcomes are exact. Database, map tree
// and runtime are reached through global accessors, so changes there can outlast a test unless
// they are put back.
inline constexpr int32_t kCounterUpper = 10003;  // upper tile 3: a counter

// A map event whose page, trigger and start the test decides.
class TFakeEvent : public TTestCharacter {
public:
  using TTestCharacter::TTestCharacter;
  bool HasPage() const override { return page; }
  int32_t Trigger() const override { return trigger; }
  // Counts calls instead of running anything. startedByKey keeps the latest call's value, so it
  // means something only once starts is above zero.
  void Start(bool byKey) override {
    ++starts;
    startedByKey = byKey;
  }
  bool page = true;
  int32_t trigger = 0;
  int starts = 0;
  bool startedByKey = false;
};

// The party and vehicles are members linked by address and live for one test. Objects local to a
// test body die before TearDown() runs, so pointers to them must not be followed from there on.
class PartyWorldTest : public WorldTest {
public:
  void SetUp() override {
    WorldTest::SetUp();
    DataBase().terrains.GetOrCreate(1).Clear();
    // Index 3 belongs to kCounterUpper, because upper tile ids count from 10000.
    Chips().upperFlags[3] = 0x40 | 0x0F;
    party.map = &state_;
    party.battleStart = &battleStart;
    party.vehicles = {&boat, &ship, &airship};
    for (TLcfgShip* v : party.vehicles) {
      v->map = &state_;
      v->mapId = 0;  // off this map unless a test places it
    }
    WorldLinks().party = [this] { return static_cast<TLcfgCharacter*>(&party); };
    WorldLinks().vehicle = [this](int v) -> TLcfgCharacter* { return party.Vehicle(v); };
    Runtime().Input = &input;
    BattleStart() = TBattleStart{};
  }
  void TearDown() override {
    // Runtime() is global while input is a member of this fixture, so the pointer is dropped
    // before the member goes away.
    Runtime().Input = nullptr;
    // Some tests point this at a TLcfgSystem on their own stack, which no longer exists here; it
    // is cleared before the base class does its own cleanup.
    state_.system = nullptr;
    MapTree().Clear();
    WorldTest::TearDown();
  }

  // Places the party on the test map without entering it again.
  void Place(int32_t x, int32_t y, int direction = kDirUp) {
    party.mapId = 1;
    // Naming the base class bypasses any SetPosition of TLcfgParty itself.
    party.TLcfgCharacter::SetPosition(1, x, y);
    party.moveDirection = party.facing = static_cast<uint8_t>(direction);
  }
  TFakeEvent& AddEvent(int32_t x, int32_t y, int32_t trigger, uint8_t layer = kLayerSame) {
    // Ids follow the list's size, so they start again from 1 after a test clears events_.list.
    auto event = std::make_unique<TFakeEvent>(static_cast<int32_t>(events_.list.size()) + 1);
    TFakeEvent& e = *event;
    e.map = &state_;
    e.event = true;
    e.trigger = trigger;
    e.layer = layer;
    e.SetPosition(1, x, y);
    // The list gets a bare pointer while chars_ takes ownership, so the returned reference stays
    // valid even after a test clears the list.
    events_.list.push_back(&e);
    chars_.push_back(std::move(event));
    return e;
  }
  // One frame of the party (and the vehicle it drives).
  void PartyFrame() {
    // The marks of the previous frame are cleared first, those of the vehicles too, since the
    // party's update also runs the one it drives.
    party.updated = false;
    for (TLcfgShip* v : party.vehicles) v->updated = false;
    party.Update();
  }
  // Plain assignment: any other button is released, and this one counts as both newly pressed and
  // held.
  void Press(TInputButton b) { input.Pressed = input.Held = InputBit(b); }
  // The next battle's start fields, as the party fills them.
  TBattleStart& BattleStart() { return battleStart; }

  TMultiInput input{nullptr};
  TBattleStart battleStart;
  TLcfgParty party;
  TLcfgShip boat{kVehicleBoat}, ship{kVehicleShip}, airship{kVehicleAirship};
};

// ---- encounters ----

TEST_F(PartyWorldTest, EncounterChanceGrowsFromOneSixteenthToOneEighthAtTwentyTimesTheSteps) {
  state_.SetEncounterSteps(20);
  Place(3, 3);
  // p * 65536 is 204.8 with factor 1/16 and 409.6 with 1/8: a draw of 205 only wins at 1/8.
  ScopedRandomScript draws([](int32_t) { return 205; });
  for (int step = 1; step <= 3; ++step) {
    party.CheckEncounter();
    EXPECT_EQ(party.encounterSteps, step * 100);
    EXPECT_FALSE(party.encounterPending) << "step " << step;
  }
  // Each check adds 100, so the fourth reaches 400 = 20 x 20 and the factor doubles: 65536 / 20 /
  // 8 = 409.6, and the draw of 205 now wins. Winning also puts the counter back to zero.
  party.CheckEncounter();
  EXPECT_TRUE(party.encounterPending);
  EXPECT_EQ(party.encounterSteps, 0);
}

TEST_F(PartyWorldTest, TerrainRateZeroNeverMeetsAnEncounterNorCountsSteps) {
  state_.SetEncounterSteps(20);
  DataBase().terrains.ById(1).encounterRate = 0;
  Place(3, 3);
  // A draw of 0 lies below any positive threshold, so a single check would win if the terrain rate
  // let it count.
  ScopedRandomScript draws([](int32_t) { return 0; });
  for (int step = 0; step < 500; ++step) party.CheckEncounter();
  EXPECT_FALSE(party.encounterPending);
  EXPECT_EQ(party.encounterSteps, 0);
}

TEST_F(PartyWorldTest, EncounterTroopsComeFromTheMapAndTheAreasHoldingThePartyAndMayMeetOnTheTerrain) {
  TLcfMapTreeItem& node = MapTree().GetOrCreate(1);
  node.nodeType = kNodeMap;
  node.encounters.GetOrCreate(1).troopId = 1;
  node.encounters.GetOrCreate(2).troopId = 2;
  TLcfMapTreeItem& area = MapTree().GetOrCreate(2);
  area.nodeType = kNodeArea;
  area.parentId = 1;
  // The right and bottom edges are exclusive: (2, 2) and (4, 4) are inside, (5, 4) and (4, 5)
  // outside.
  area.area = {2, 2, 5, 5};
  area.encounters.GetOrCreate(1).troopId = 3;
  for (int id = 1; id <= 3; ++id) DataBase().troops.GetOrCreate(id).Clear();
  TLcfMonGroupItem& shy = DataBase().troops.ById(2);  // never met on terrain 1
  shy.terrainCount = 1;
  // Entry 0 stands for terrain 1, and its value 0 rules the troop out there. That leaves troops 1
  // and 3 as candidates at (4, 4).
  shy.terrains = {0};
  DataBase().terrains.ById(1).backdrop = "Grassland";
  int battles = 0;
  WorldLinks().startBattle = [&] { ++battles; };

  struct Case {
    int32_t x, y;
    std::vector<int32_t> troops;
  };
  for (const Case& c : {Case{4, 4, {1, 3}}, Case{5, 4, {1}}, Case{4, 5, {1}}, Case{2, 2, {1, 3}}}) {
    Place(c.x, c.y);
    std::vector<int32_t> choices;
    {
      // The last candidate is chosen, and the first-strike draw fails.
      ScopedRandomScript draws([&](int32_t n) {
        // The bound of the choosing draw is the number of candidates, so recording it shows how
        // many troops were left after filtering. The first-strike draw, with bound 32, is kept out
        // of the record.
        if (n != 32) choices.push_back(n);
        return n == 32 ? 1 : n - 1;
      });
      // Set by hand, so the case does not depend on step counting.
      party.encounterPending = true;
      EXPECT_TRUE(party.StartEncounter());
    }
    EXPECT_FALSE(party.encounterPending);
    EXPECT_EQ(choices, std::vector<int32_t>{static_cast<int32_t>(c.troops.size())}) << c.x << "," << c.y;
    // The map's own troops come before those of an area, so the last candidate is troop 3 inside
    // the area and troop 1 outside it.
    EXPECT_EQ(BattleStart().troopId, c.troops.back());
    EXPECT_EQ(BattleStart().backdrop, "Grassland");
    EXPECT_EQ(BattleStart().terrainId, 1);
    EXPECT_TRUE(BattleStart().escapeAllowed);
    EXPECT_FALSE(BattleStart().eventBattle);
    EXPECT_FALSE(BattleStart().firstStrike);
  }
  EXPECT_EQ(battles, 4);

  // Only the shy troop left: nothing happens.
  node.encounters.Clear();
  node.encounters.GetOrCreate(1).troopId = 2;
  // This cell is outside the area, so troop 3 is no candidate here either.
  Place(7, 6);
  EXPECT_FALSE(party.StartEncounter());
  EXPECT_EQ(battles, 4);
}

// ---- starting events ----

TEST_F(PartyWorldTest, DecisionKeyReachesAnActionEventBehindACounterButNotATouchEvent) {
  struct Case {
    const char* what;
    int32_t trigger;
    bool counter;
    int starts;
  };
  for (const Case& c : {Case{"action behind counter", kTriggerKey, true, 1},
                        Case{"touch behind counter", kTriggerTouch, true, 0},
                        Case{"action behind a plain cell", kTriggerKey, false, 0}}) {
    events_.list.clear();
    // Tiles are stored row by row on a map 10 wide, so this is cell (4, 3), between the party at
    // (4, 4) and the event at (4, 2). It is written in each case so that the last one does not
    // inherit the counter.
    file_->upper.Tiles()[3 * 10 + 4] = static_cast<uint16_t>(c.counter ? kCounterUpper : kEmptyUpper);
    TFakeEvent& clerk = AddEvent(4, 2, c.trigger);
    Place(4, 4, kDirUp);
    Press(TInputButton::Decision);
    PartyFrame();
    EXPECT_EQ(clerk.starts, c.starts) << c.what;
    if (c.starts) {
      EXPECT_TRUE(clerk.startedByKey);
    }
  }
}

TEST_F(PartyWorldTest, WalkingIntoATouchEventStartsItWithoutTheKey) {
  TFakeEvent& chest = AddEvent(4, 3, kTriggerTouch);
  Place(4, 4);
  // Directions are numbered like a number pad: 8 is up, 6 is right.
  input.Direction = 8;
  PartyFrame();
  EXPECT_FALSE(party.Moving());  // the event blocks the cell
  EXPECT_EQ(chest.starts, 1);
  EXPECT_FALSE(chest.startedByKey);
}

TEST_F(PartyWorldTest, CtrlWalksThroughWallsOnlyInTestPlay) {
  file_->upper.Tiles()[4 * 10 + 5] = static_cast<uint16_t>(kBlockUpper);
  struct Case {
    bool testPlay, ctrl, passes;
  };
  for (const Case& c : {Case{false, false, false}, Case{false, true, false}, Case{true, true, true}}) {
    Runtime().TestPlay = c.testPlay;
    Place(4, 4, kDirRight);
    input.Direction = 6;
    input.Held = c.ctrl ? InputBit(TInputButton::Ctrl) : 0;
    PartyFrame();
    // The party's cell changes as soon as a step starts, so one frame is enough to tell whether
    // the wall stopped it.
    EXPECT_EQ(party.x, c.passes ? 5 : 4) << c.testPlay << c.ctrl;
    // Ctrl must not leave this flag set, or the party would go on ignoring walls after the key is
    // released.
    EXPECT_FALSE(party.through);
  }
  Runtime().TestPlay = false;
}

TEST_F(PartyWorldTest, CancelOpensTheMenuOnlyWhenAllowedAndNoEventRuns) {
  TLcfgSystem system;
  state_.system = &system;
  bool eventRunning = false;
  // Captured by reference, so the hook sees the value each case assigns below.
  WorldLinks().eventRunning = [&] { return eventRunning; };
  struct Case {
    bool menuAllowed, eventRunning, opens;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    system.SceneIndex = 0;
    system.menuAllowed = c.menuAllowed;
    eventRunning = c.eventRunning;
    Place(4, 4);
    Press(TInputButton::Cancel);
    PartyFrame();
    EXPECT_EQ(system.SceneIndex, c.opens ? 1 : 0) << c.menuAllowed << c.eventRunning;
    // A refused request has to be dropped too; left pending, it could open the menu in a later
    // frame.
    EXPECT_FALSE(party.menuRequested);
  }
}

// ---- vehicles ----

TEST_F(PartyWorldTest, BoatCannotLeaveOntoASameLayerEventButCanOntoABelowLayerOne) {
  for (uint8_t layer : {kLayerSame, kLayerBelow}) {
    events_.list.clear();
    AddEvent(5, 4, kTriggerKey, layer);
    Place(4, 4, kDirRight);
    // The riding state is written directly instead of by boarding, so only leaving is under test.
    // The two speeds differ to show that the walking speed comes back.
    party.vehicleType = kVehicleBoat;
    party.aboard = true;
    party.walkingSpeed = 3;
    party.speed = 4;
    boat.mapId = 1;
    boat.x = 4, boat.y = 4;
    const bool left = party.TryVehicle();
    EXPECT_EQ(left, layer == kLayerBelow) << "layer " << int{layer};
    if (!left) {
      EXPECT_TRUE(party.aboard);
      continue;
    }
    EXPECT_FALSE(party.aboard);
    EXPECT_TRUE(party.leaving);
    EXPECT_EQ(party.vehicleType, kVehicleNone);
    EXPECT_EQ(party.x, 5);
    EXPECT_EQ(party.speed, 3);
    EXPECT_EQ(boat.facing, kDirLeft);
    EXPECT_EQ(boat.x, 4);  // the boat stays where it was
  }
}

TEST_F(PartyWorldTest, BoardingABoatWalksOntoItThenRidesAtItsSpeed) {
  Place(4, 4, kDirRight);
  party.speed = 3;
  boat.mapId = 1;
  boat.x = 5, boat.y = 4;
  boat.speed = 4;
  EXPECT_TRUE(party.TryVehicle());
  EXPECT_TRUE(party.boarding);
  // The party already counts as standing on the boat's cell while the walk is still being played
  // out; boarding marks that stretch.
  EXPECT_EQ(party.x, 5);
  while (party.Moving()) PartyFrame();
  PartyFrame();
  EXPECT_TRUE(party.aboard);
  EXPECT_FALSE(party.boarding);
  EXPECT_EQ(party.speed, 4);
  // The party's own speed is put aside here while it rides at the boat's; leaving the vehicle
  // restores it.
  EXPECT_EQ(party.walkingSpeed, 3);
  EXPECT_EQ(party.facing, kDirLeft);
}

TEST_F(PartyWorldTest, AirshipClimbsAgainWhenLandingIsRefusedAndLandsOnTheNextTry) {
  Place(4, 4);
  airship.mapId = 1;
  airship.x = 4, airship.y = 4;
  ASSERT_TRUE(party.TryVehicle());
  EXPECT_TRUE(party.aloft);
  for (int f = 0; f < 32; ++f) PartyFrame();
  EXPECT_EQ(airship.riseCounter, 0);

  // Unlike for leaving a boat, an event below the characters is enough to refuse a landing on its
  // cell.
  TFakeEvent& sign = AddEvent(4, 4, kTriggerKey, kLayerBelow);
  // True means that the descent has begun, not that it will succeed: the refusal shows only once
  // the descent has run out.
  ASSERT_TRUE(party.TryVehicle());
  for (int f = 0; f < 32; ++f) PartyFrame();
  EXPECT_EQ(airship.descentCounter, 0);
  EXPECT_EQ(airship.riseCounter, kAirshipClimb);  // refused: climbing again
  EXPECT_TRUE(party.aboard);
  // The first 32 frames use up the climb, and the other 32 would be enough for a whole descent if
  // one had started.
  for (int f = 0; f < 64; ++f) PartyFrame();
  EXPECT_TRUE(party.aboard) << "no new landing without the key";
  EXPECT_EQ(airship.descentCounter, 0);

  // An event without a page no longer blocks the cell, so the same request now ends on the ground.
  sign.page = false;
  ASSERT_TRUE(party.TryVehicle());
  for (int f = 0; f < 32; ++f) PartyFrame();
  EXPECT_FALSE(party.aboard);
  EXPECT_FALSE(party.aloft);
  EXPECT_FALSE(airship.aloft);
  EXPECT_EQ(party.vehicleType, kVehicleNone);
  EXPECT_EQ(party.facing, kDirDown);
}

// ---- arrival ----

TEST_F(PartyWorldTest, ArrivalTakesEachSettingFromTheNearestDecidingAncestor) {
  TLcfgSystem system;
  state_.system = &system;
  TLcfMapTreeItem& top = MapTree().GetOrCreate(1);
  top.musicMode = 2;
  top.music.fileName = "Town";
  top.teleport = 2;
  top.backgroundMode = 1;
  TLcfMapTreeItem& house = MapTree().GetOrCreate(2);
  house.parentId = 1;
  house.backgroundMode = 2;
  house.background = "Castle";
  TLcfMapTreeItem& cellar = MapTree().GetOrCreate(3);
  cellar.parentId = 2;
  cellar.escape = 1;

  // Both start out forbidden: cellar's own setting must turn escape on, while saving, which none
  // of the three maps decides, must stay off.
  system.escapeAllowed = false;
  system.saveAllowed = false;
  party.ApplyMapSettings(3);
  EXPECT_EQ(system.CurrentMusic.fileName, "Town");
  EXPECT_FALSE(system.teleportAllowed);
  EXPECT_TRUE(system.escapeAllowed);
  EXPECT_FALSE(system.saveAllowed) << "nobody decides: unchanged";
  // The search stops at house, the first ancestor with a backdrop setting, and never gets to the
  // mode of top.
  EXPECT_EQ(system.mapBattleBackdrop, "Castle");

  // The top map's terrain backdrop clears the override; aboard, the music waits.
  system.CurrentMusic.fileName = "Boat";
  party.vehicleType = kVehicleBoat;
  party.ApplyMapSettings(1);
  EXPECT_EQ(system.CurrentMusic.fileName, "Boat");
  EXPECT_EQ(system.VehicleReturnMusic.fileName, "Town");
  EXPECT_EQ(system.mapBattleBackdrop, "");
}

// ---- step effects ----

TEST_F(PartyWorldTest, TerrainDamageHurtsEveryMemberAndFlashesTheScreenOnce) {
  TLcfDataBase& db = DataBase();
  for (int id = 1; id <= 2; ++id) {
    TLcfPlayerItem& a = db.actors.GetOrCreate(id);
    for (int l = 0; l < kCurveLevels; ++l) a.curves[l] = 100;  // max HP 100 at every level
  }
  TLcfgPlayer actors;
  TLcfgPartyInfo info;
  party.partyInfo = &info;
  info.actors = &actors;
  actors.SetParty(&info);
  actors.ResetAll();
  info.members = {1, 2};
  for (int id = 1; id <= 2; ++id) actors.Actor(id).hp = 50;
  test::TestPartyLink link;
  db.terrains.ById(1).damage = 7;
  Place(4, 4, kDirRight);
  // Terrain takes effect when the step starts, so 50 - 7 = 43 can be checked without running a
  // frame.
  party.Move(kDirRight);
  EXPECT_EQ(actors.Actor(1).hp, 43);
  EXPECT_EQ(actors.Actor(2).hp, 43);
  ASSERT_EQ(link.flashes.size(), 1u);
  EXPECT_EQ(link.flashes[0], (std::vector<int>{31, 10, 10, 20, 6}));

  db.terrains.ById(1).damage = -5;  // healing ground: no flash
  while (party.Moving()) party.Step(32);
  party.Move(kDirRight);
  EXPECT_EQ(actors.Actor(1).hp, 48);
  EXPECT_EQ(link.flashes.size(), 1u);
  // info is local to this test and party outlives it.
  party.partyInfo = nullptr;
}

// ---- camera ----

TEST_F(PartyWorldTest, ThreeTilePanAtSpeedFourTakesTwentyFourFramesAndStopsAtTheMapEdge) {
  MakeMap(40, 15, 0);
  Place(20, 7);
  // Three tiles are 3 x 256 = 768 units; spread over 24 frames that is 32 units a frame.
  state_.SetScrollX(20 * 256 - kAnchorX);
  party.PanCamera(1, 3, 4);
  EXPECT_EQ(party.PanFramesLeft(), 24);
  // The limit of 100 in the loop turns a pan that never ends into a failure instead of a hang.
  int frames = 0;
  while (party.PanFramesLeft() > 0 && frames < 100) PartyFrame(), ++frames;
  EXPECT_EQ(frames, 24);
  EXPECT_EQ(state_.ScrollX(), 20 * 256 - kAnchorX + 768);

  // Near the right edge only 256 units are left to scroll.
  party.ResetCamera(6);
  Place(28, 7);
  // Set explicitly so that the second pan starts from the same distance between party and view as
  // the first.
  party.SetAnchorX(kAnchorX);
  state_.SetScrollX(28 * 256 - kAnchorX);
  party.PanCamera(1, 3, 4);
  for (int f = 0; f < 40; ++f) PartyFrame();
  // The view is 5120 units (20 tiles) wide, so this is the furthest scroll position on a map of 40
  // tiles.
  EXPECT_EQ(state_.ScrollX(), 40 * 256 - 5120);
  // At 32 units a frame the edge is reached after 8 frames. The remaining count then stands still,
  // since 40 frames would otherwise have used up all 24.
  EXPECT_GT(party.PanFramesLeft(), 0);
}

TEST_F(PartyWorldTest, CameraFollowsAStepOnceThePartyPassesTheAnchor) {
  MakeMap(40, 15, 0);
  Place(20, 7, kDirRight);
  party.speed = 4;
  state_.SetScrollX(20 * 256 - kAnchorX);
  input.Direction = 6;
  PartyFrame();
  // Released after one frame so that no second step follows; 8 frames in all complete the 256
  // units of this one.
  input.Direction = 0;
  for (int f = 0; f < 7; ++f) PartyFrame();
  EXPECT_EQ(party.x, 21);
  EXPECT_FALSE(party.Moving());
  EXPECT_EQ(state_.ScrollX(), 21 * 256 - kAnchorX);
}

// ---- saved fields ----

TEST_F(PartyWorldTest, PartyAndVehicleFieldsSurviveASaveAndTheVehicleKeepsItsType) {
  Place(6, 5, kDirLeft);
  party.vehicleType = kVehicleShip;
  party.aboard = true;
  party.anchorX = 1000;
  party.encounterSteps = 321;
  TWriteStream out;
  party.SaveToStream(out);
  TLcfgParty copy;
  TReadStream in(out.Bytes());
  copy.LoadFromStream(in);
  EXPECT_EQ(copy.x, 6);
  EXPECT_EQ(copy.facing, kDirLeft);
  EXPECT_EQ(copy.vehicleType, kVehicleShip);
  EXPECT_TRUE(copy.aboard);
  EXPECT_EQ(copy.anchorX, 1000);
  EXPECT_EQ(copy.encounterSteps, 321);
  EXPECT_EQ(copy.speed, party.speed);

  DataBase().system.airshipName = "Vehicles";
  DataBase().system.airshipIndex = 2;
  airship.map = nullptr;  // no sheets to load here
  airship.riseCounter = 64;
  airship.SetVehicleSprite("Dragon", 1);
  TWriteStream shipOut;
  airship.SaveToStream(shipOut);
  // Loading an airship's data into a boat shows that the type comes from the constructor and not
  // from the stream.
  TLcfgShip boatCopy(kVehicleBoat);
  TReadStream shipIn(shipOut.Bytes());
  boatCopy.LoadFromStream(shipIn);
  EXPECT_EQ(boatCopy.vehicleType, kVehicleBoat);
  EXPECT_EQ(boatCopy.riseCounter, 64);
  EXPECT_EQ(boatCopy.spriteName, "Dragon");
  airship.SetVehicleSprite("Vehicles", 2);
  EXPECT_EQ(airship.spriteOverride, "") << "the system's own sprite is no override";
  EXPECT_EQ(airship.spriteName, "Vehicles");
}

}  // namespace
}  // namespace qav::test
