// The demo game's maps and the helpers their events share.
#pragma once
#include <string>

#include "demo/game/MapBuilder.h"
#include "demo/game/Script.h"

namespace qav::demo {

void BuildVillage(TLcfMap& map);
void BuildElderHouse(TLcfMap& map);
void BuildInn(TLcfMap& map);
// Where the rooms of the elder's house and the inn lie in their framed maps (see Framed):
// the village's doors lead to room positions moved by these.
inline constexpr int kElderHouseLeft = 4, kElderHouseTop = 3;
inline constexpr int kInnLeft = 2, kInnTop = 2;
void BuildField(TLcfMap& map);
void BuildCave(TLcfMap& map);
void BuildHollow(TLcfMap& map);

// Page set-ups.
enum Trigger { kOnAction = 0, kOnTouch = 1, kOnCollision = 2, kAutorun = 3, kParallel = 4 };
enum MoveType { kFixed = 0, kRandom = 1, kUpDown = 2, kLeftRight = 3, kTowardParty = 4, kCustom = 6 };
// A character on the party's layer, started by the action key.
void Person(TLcfEventPageItem& page, const std::string& charset, int index, int direction, int moveType = kFixed);
// An object whose direction rows are its states (chests, doors): facing locked, no walking animation.
void Thing(TLcfEventPageItem& page, const std::string& charset, int index, int state);
// An invisible event below the party (exits, triggers).
void Spot(TLcfEventPageItem& page, int trigger);
void When(TLcfEventPageItem& page, int switchId);
// The door events of houses: open, play the door sound, go to `map` at (x, y) facing up.
void Door(MapBuilder& b, int x, int y, int map, int tx, int ty, int facing = 0);
// An exit spot stepped on by the party.
void Exit(MapBuilder& b, const std::string& name, int x, int y, int map, int tx, int ty, int facing);
// A chest with `item` x count guarded by `chestSwitch`.
void Chest(MapBuilder& b, int x, int y, int chestSwitch, int item, int count, const std::string& itemName, bool blue = false);

}  // namespace qav::demo
