// Event page set-ups shared by the demo game's maps: people, objects, doors, exits and chests.
#include "demo/game/Ids.h"
#include "demo/game/Maps.h"
#include "player/data/LD_Event.h"

namespace qav::demo {

// Fills in event pages for people, objects and invisible spots, and builds whole door, exit and
// chest events from them. The page helpers assign their fields outright, so a caller that wants
// another trigger, layer or speed must set it after the call. The switch condition is separate and
// may be added before or after.
void Person(TLcfEventPageItem& page, const std::string& charset, int index, int direction, int moveType) {
  page.charsetName = charset;
  page.charsetIndex = index;
  page.direction = static_cast<uint8_t>(direction);
  page.pattern = 1;
  page.layer = 1;
  page.trigger = kOnAction;
  page.moveType = static_cast<uint8_t>(moveType);
  page.moveFrequency = moveType == kFixed ? 3 : 2;
  page.moveSpeed = 2;
}

void Thing(TLcfEventPageItem& page, const std::string& charset, int index, int state) {
  // The state goes in as the direction, which selects the row of the charset.
  Person(page, charset, index, state);
  page.animationType = 2;
  page.moveSpeed = 4;
}

void Spot(TLcfEventPageItem& page, int trigger) {
  page.charsetName.clear();
  page.layer = 0;
  page.trigger = static_cast<uint8_t>(trigger);
}

// Keeps other condition flags, but holds one switch: a second call replaces the first.
void When(TLcfEventPageItem& page, int switchId) {
  page.condition.flags |= kConditionSwitchA;
  page.condition.switchA = switchId;
}

void Door(MapBuilder& b, int x, int y, int map, int tx, int ty, int facing) {
  TLcfEventItem& e = b.Event("Door", x, y);
  TLcfEventPageItem& p = *e.pages.ItemAt(0);
  Thing(p, "Objects", 2, 0);
  // Must follow Thing, which leaves the action key as the trigger.
  p.trigger = kOnTouch;
  // The turns step through the door's rows from closed to open. Without WaitForMoves the teleport
  // would begin before the door has opened.
  p.commands = Script()
                   .Sound("Door")
                   .Route(kThisEvent, {move::kFaceRight, move::kWait, move::kFaceDown, move::kWait, move::kFaceLeft})
                   .WaitForMoves()
                   .Teleport(map, tx, ty, facing)
                   .Build();
}

// (x, y) is shifted by the builder's origin, but (tx, ty) is not: for a framed target map the
// caller adds its offsets.
void Exit(MapBuilder& b, const std::string& name, int x, int y, int map, int tx, int ty, int facing) {
  TLcfEventItem& e = b.Event(name, x, y);
  TLcfEventPageItem& p = *e.pages.ItemAt(0);
  Spot(p, kOnTouch);
  p.commands = Script().Teleport(map, tx, ty, facing).Build();
}

// Each chest needs its own switch, or opening one would empty the other.
void Chest(MapBuilder& b, int x, int y, int chestSwitch, int item, int count, const std::string& itemName, bool blue) {
  TLcfEventItem& e = b.Event("Chest", x, y);
  TLcfEventPageItem& closed = *e.pages.ItemAt(0);
  Thing(closed, "Objects", blue ? 1 : 0, 0);
  // The route shows the two middle states, and the switch then brings in the page with the last
  // one. A count of 2 reads "Found Ether x2!", a count of 1 has no number.
  closed.commands = Script()
                        .Sound("Chest")
                        .Route(kThisEvent, {move::kFaceRight, move::kWait, move::kFaceDown})
                        .WaitForMoves()
                        .Item(item, count)
                        .Message("Found " + itemName + (count > 1 ? " x" + std::to_string(count) : "") + "!")
                        .Switch(chestSwitch, true)
                        .Build();
  TLcfEventPageItem& open = MapBuilder::AddPage(e);
  Thing(open, "Objects", blue ? 1 : 0, 3);
  When(open, chestSwitch);
  open.commands = Script().Message("The chest is empty.\n寶箱是空的。").Build();
}

}  // namespace qav::demo
