// Maps 2 and 3: the elder's house and the Lantern Inn with its shop.
#include <stdexcept>

#include "demo/game/Ids.h"
#include "demo/game/Maps.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {
namespace {

// Builds two indoor maps from text drawings. One shared legend turns the characters into tiles,
// and each builder pads its drawing to screen size, joins the floor edges and then adds events.
// Progress is kept in game switches, which some events set in their commands and later pages test
// as conditions. Event numbers follow the order of creation, so moving a block renumbers the
// events 1 to 5 of its map. Positions are given in room coordinates, and the origin set on the
// builder shifts them into the frame.
std::map<char, Cell> InteriorLegend() {
  using namespace town;
  // Furniture on the floor is an upper tile over kWoodFloor, so the wood beneath it still joins
  // its neighbours: Join compares lower tiles only. kCarpet is a terrain of its own and does not
  // join with the wood. A bed takes two characters, 'b' directly above 'B'.
  return {
      {'V', Plain(kVoid)},
      {'^', Plain(kInnerWallTop)},
      {'W', Plain(kInnerWall)},
      {'w', Plain(kInnerWallWindow)},
      {'_', Terrain(kWoodFloor)},
      {'r', Terrain(kCarpet)},
      {'C', Plain(kCounter)},
      {'b', Terrain(kWoodFloor, kBedTop)},
      {'B', Terrain(kWoodFloor, kBedBottom)},
      {'s', Plain(kInnerWall, kShelfTop)},
      {'S', Terrain(kWoodFloor, kShelfBottom)},
      {'t', Terrain(kWoodFloor, kTable)},
      {'h', Terrain(kWoodFloor, kChair)},
      {'o', Terrain(kWoodFloor, kStool)},
      {'p', Terrain(kWoodFloor, kPlant)},
      {'P', Terrain(kWoodFloor, kPot)},
      {'k', Plain(kInnerWall, kClock)},
      {'f', Plain(kInnerWall, kFireplace)},
      {'n', Plain(kInnerWall, kBanner)},
      {'x', Terrain(kWoodFloor, kBarrel)},
      {'c', Terrain(kWoodFloor, kCrate)},
  };
}

}  // namespace

void BuildElderHouse(TLcfMap& map) {
  using namespace ids;
  const std::vector<std::string> rows = {
      "VVVVVVVVVVV",  // 0
      "V^^^^^^^^^V",  // 1
      "VWkWwsWfWWV",  // 2
      "Vb____S__pV",  // 3
      "VB__hth___V",  // 4
      "V___rrr___V",  // 5
      "V___rrr___V",  // 6
      "V_______xPV",  // 7
      "VVVVV_VVVVV",  // 8
  };
  // The fill character must stay in the legend, or the constructor throws on the first padded
  // cell.
  MapBuilder b(map, kTownChips, Framed(rows, 'V'), InteriorLegend());
  // Must run before the first Exit, Event or Chest, because the origin is added when an event is
  // created. The elder, given at (7, 4), lands at (11, 7).
  b.SetOrigin(FramedLeft(rows), FramedTop(rows));
  // The room is 11 x 9, so left is (20 - 11) / 2 = 4 and top is (15 - 9) / 2 = 3. Two more columns
  // would make left 3, and a door still using the old constant would lead one tile off; the throw
  // reports that while the map is built.
  if (FramedLeft(rows) != kElderHouseLeft || FramedTop(rows) != kElderHouseTop)
    throw std::logic_error("the elder's house moved in its frame: update kElderHouseLeft and kElderHouseTop");
  b.Join();
  // Fills the gap in the bottom wall. Only (5, 8) is shifted, to (9, 11); the village position (5,
  // 7) goes to the teleport as written.
  Exit(b, "Out", 5, 8, kVillage, 5, 7, 3);  // 1: back out, facing down
  {                                          // 2: the elder
    TLcfEventItem& e = b.Event("Elder", 7, 4);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 0, 2);
    // The portrait stays on for the messages until NoFace, so the line about the feather appears
    // without it. Setting kQuestStarted moves the elder on to his second page, so the feather is
    // given once.
    p.commands = Script()
                     .Face("Villagers", 0)
                     .Message("Ah, \\N[1]. The lantern's flame is dying.\n燈火快要熄滅了。")
                     .Message("Bring back an ember from the cave\nbeyond the fields. A stone guardian\nwatches over it.")
                     .Message("去原野那邊的洞窟，\n把火種帶回來吧。")
                     .NoFace()
                     .Switch(kQuestStarted, true)
                     .Item(kPhoenixFeather, 1)
                     .Message("Received a Phoenix Feather!")
                     .Build();
    // Among the pages whose condition holds, the one with the highest number is used. The switches
    // stay on as the story advances, so the pages must be added in story order.
    TLcfEventPageItem& waiting = MapBuilder::AddPage(e);
    Person(waiting, "Villagers", 0, 2);
    When(waiting, kQuestStarted);
    waiting.commands = Script().Face("Villagers", 0).Message("The cave lies east of the fields.\n洞窟在原野的東邊。").NoFace().Build();
    TLcfEventPageItem& back = MapBuilder::AddPage(e);
    Person(back, "Villagers", 0, 2);
    // Tests kGolemDefeated alone, so this page also outranks the first two when kQuestStarted is
    // off.
    When(back, kGolemDefeated);
    // Takes back the one kEmber that the guardian's victory branch gives. It turns on
    // kEndingPending, not kGameCleared, which the last page waits for.
    back.commands = Script()
                        .Face("Villagers", 0)
                        .Message("The ember! You have done it, \\N[1]!\n你做到了！")
                        .NoFace()
                        .Item(kEmber, -1)
                        .Switch(kEndingPending, true)
                        .Build();
    TLcfEventPageItem& done = MapBuilder::AddPage(e);
    Person(done, "Villagers", 0, 2);
    When(done, kGameCleared);
    done.commands = Script().Face("Villagers", 0).Message("Rest now. The vale is warm again.\n好好休息吧。").NoFace().Build();
  }
  {  // 3: Bo the old mage, who joins the party
    TLcfEventItem& e = b.Event("Bo", 2, 6);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Heroes", 3, 1);
    // Only the first case sets kBoJoined. Choosing "Not yet" changes no switch, so Bo stays and
    // asks again at the next talk.
    p.commands = Script()
                     .Face("Heroes", 3)
                     .Message("Going to the cave? My fire spells\nmight be of use. Shall I come?")
                     .NoFace()
                     .Choices({"Yes, please", "Not yet"}, 2)
                     .Case(0)
                     .Party(kBo, true)
                     .Switch(kBoJoined, true)
                     .Message("Bo joined the party!\n阿博加入了隊伍！")
                     .Case(1)
                     .Message("Come back when you need me.")
                     .EndChoices()
                     .Build();
    // An empty page with no charset: once kBoJoined is on, it replaces the first page and Bo
    // vanishes from the room.
    TLcfEventPageItem& gone = MapBuilder::AddPage(e);
    When(gone, kBoJoined);
    Spot(gone, kOnAction);
  }
  Chest(b, 9, 5, kHouseChest, kLeatherCap, 1, "Leather Cap");  // 4
  {  // 5: the table with the map of the vale: a picture moves and zooms in
    TLcfEventItem& e = b.Event("Map on the table", 5, 4);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kOnAction);
    // Has to follow Spot, which sets layer 0. Layer 1 is the party's own, so the action key works
    // from beside the table.
    p.layer = 1;
    // The second move repeats the position, zoom and transparency of ShowPicture (160, 140, 50,
    // 100), so the picture shrinks back to its start before it is erased. Keep the two in step.
    p.commands = Script()
                     .Message("An old map of the vale lies on the table.")
                     .ShowPicture(1, "Map", 160, 140, 50, 100)
                     .MovePicture(1, 160, 110, 100, 0, 10, true)
                     .Line(11410, {0, 1})
                     .MovePicture(1, 160, 140, 50, 100, 5, true)
                     .ErasePicture(1)
                     .Build();
  }
}

void BuildInn(TLcfMap& map) {
  using namespace ids;
  const std::vector<std::string> rows = {
      "VVVVVVVVVVVVVVV",  // 0
      "V^^^^^^^^^^^^^V",  // 1
      "VsWwWnWfWnWwWsV",  // 2
      "VS___________SV",  // 3
      "VC_C_____C_CCCV",  // 4
      "V_____________V",  // 5
      "Vx_____ho___bbV",  // 6
      "Vc____ht____BBV",  // 7
      "V______h______V",  // 8
      "Vp_____r_____PV",  // 9
      "VVVVVVV_VVVVVVV",  // 10
  };
  MapBuilder b(map, kTownChips, Framed(rows, 'V'), InteriorLegend());
  b.SetOrigin(FramedLeft(rows), FramedTop(rows));
  // The room is 15 x 11, so left is (20 - 15) / 2 = 2 and top is (15 - 11) / 2 = 2.
  if (FramedLeft(rows) != kInnLeft || FramedTop(rows) != kInnTop)
    throw std::logic_error("the inn moved in its frame: update kInnLeft and kInnTop");
  b.Join();
  Exit(b, "Out", 7, 10, kVillage, 22, 7, 3);  // 1: back out, facing down
  {                                            // 2: the shopkeeper between the counters
    TLcfEventItem& e = b.Event("Shopkeeper", 2, 4);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 5, 2);
    p.commands = Script()
                     .Shop(0, 0, {kPotion, kEther, kHerb, kBronzeSword, kOakStaff, kIronClaw, kLeatherShield, kClothArmour,
                                  kChainMail, kLeatherCap, kLuckyCharm})
                     .Build();
  }
  {  // 3: the innkeeper
    TLcfEventItem& e = b.Event("Innkeeper", 10, 4);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 6, 2);
    // The leave branch is empty on purpose of the flow: declining the stay ends the talk without a
    // message.
    p.commands = Script()
                     .Inn(0, 20)
                     .OnStay()
                     .Message("Good morning! Safe travels.\n早安！路上小心。")
                     .OnLeave()
                     .EndInn()
                     .Build();
  }
  {  // 4: Tao, who joins the party
    TLcfEventItem& e = b.Event("Tao", 8, 6);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Heroes", 1, 3);
    // There is no choice here, unlike with Bo: the first talk adds Tao at once, and kTaoJoined
    // then selects the empty page below.
    p.commands = Script()
                     .Face("Heroes", 1)
                     .Message("A stone guardian, you say? My fists\nare harder than any stone!")
                     .Message("我也一起去吧！")
                     .NoFace()
                     .Party(kTao, true)
                     .Switch(kTaoJoined, true)
                     .Message("Tao joined the party!\n阿濤加入了隊伍！")
                     .Build();
    TLcfEventPageItem& gone = MapBuilder::AddPage(e);
    When(gone, kTaoJoined);
    Spot(gone, kOnAction);
  }
  {  // 5: a traveller at the table
    TLcfEventItem& e = b.Event("Traveller", 5, 7);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Soldiers", 3, 1);
    p.commands = Script()
                     .Message("They say a boat waits on the western shore.\nPress the action key beside it to board.")
                     .Build();
  }
}

}  // namespace qav::demo
