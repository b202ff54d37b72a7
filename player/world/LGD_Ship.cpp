// The vehicles: saved fields, start places, sprites, passability, animation, drawing.
#include "player/world/LGD_Ship.h"

#include <algorithm>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_ChipSet.h"
#include "player/data/LD_Ground.h"
#include "player/data/LD_MapTree.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// The vehicle's sprite in the system record.
TVehicleSprite SystemSprite(int type) {
  const TLcfSystem& s = DataBase().system;
  switch (type) {
    case kVehicleBoat: return {s.boatName, s.boatIndex};
    case kVehicleShip: return {s.shipName, s.shipIndex};
    case kVehicleAirship: return {s.airshipName, s.airshipIndex};
    // Another type gives an empty name and index 0; the constructor's clamp keeps a vehicle from
    // getting here.
    default: return {};
  }
}

// Calls of Animate per pattern: a full cycle of four patterns takes 48 calls while moving and 64
// while standing.
constexpr int kMovingPatternFrames = 12;
constexpr int kStandingPatternFrames = 16;

}  // namespace

int32_t VehicleStartSpeed(int type) { return type == kVehicleAirship ? 5 : 4; }

// type_ is set before Clear runs, because Clear looks up the start place, speed and sprite by it.
// A type outside 1..3 becomes the nearest vehicle.
TLcfgShip::TLcfgShip(int type) : TTableRecord(0), type_(std::clamp(type, kVehicleBoat, kVehicleAirship)) { Clear(); }

const TFieldTable& TLcfgShip::Fields() {
  using S = TLcfgShip;
  static const TFieldTable table{TFieldRows{{
      IntField<&S::vehicleType>(101, "vehicleType", 0),
      IntField<&S::riseCounter>(106, "riseCounter", 0),
      IntField<&S::descentCounter>(107, "descentCounter", 0),
      StrField<&S::spriteOverride>(111, "spriteOverride", kOmitEmpty),
      IntField<&S::spriteIndexOverride>(112, "spriteIndexOverride", 0),
  }}};
  return table;
}

void TLcfgShip::DescribeField(int32_t code, TCatalogVarData& d, bool reading) {
  if (code > 100) Fields().Describe(*this, code, d, reading);
  else TLcfgCharacter::DescribeField(code, d, reading);
}

void TLcfgShip::Clear() {
  TTableRecord::Clear();
  // The table's default for this field is 0, so the type has to be put back after the base reset.
  vehicleType = type_;
  const TLcfMapStartPosition& start = MapTree().startPositions;
  mapId = start.MapId(type_);
  x = start.X(type_);
  y = start.Y(type_);
  speed = VehicleStartSpeed(type_);
  ResetDirection();
  ResolveSprite();
}

void TLcfgShip::LoadFromStream(TReadStream& s) {
  TTableRecord::LoadFromStream(s);
  // The section says which vehicle this is, whatever the file wrote.
  vehicleType = type_;
  // Both counters are held to 0..256, the range from which Draw works out the height and shadow.
  riseCounter = std::clamp(riseCounter, 0, kAirshipClimb);
  descentCounter = std::clamp(descentCounter, 0, kAirshipClimb);
  // The stream may have brought another override, so the sprite is taken again after the fields
  // are read.
  ResolveSprite();
}

void TLcfgShip::ResetDirection() { moveDirection = facing = kDirLeft; }

void TLcfgShip::FollowParty(const TLcfgCharacter& party) {
  mapId = party.mapId;
  x = party.x;
  y = party.y;
  moveDirection = party.moveDirection;
  facing = party.facing;
  remaining = party.remaining;
  stopCounter = party.stopCounter;
  // Animate comes after stopCounter is copied, since that value chooses between the moving and the
  // standing pace.
  Animate();
  EndForcedRoute();
  updated = true;
}

TVehicleSprite TLcfgShip::VehicleSprite() const {
  // The name alone decides: with an empty name the stored index is ignored and the system record's
  // sprite is used.
  if (!spriteOverride.empty()) return {spriteOverride, spriteIndexOverride};
  return SystemSprite(type_);
}

void TLcfgShip::SetVehicleSprite(const std::string& name, int32_t index) {
  const TVehicleSprite own = SystemSprite(type_);
  // Both name and index must match. With the override cleared, VehicleSprite reads the system
  // record again each time it is asked.
  if (name == own.name && index == own.index) {
    spriteOverride.clear();
    spriteIndexOverride = 0;
  } else {
    spriteOverride = name;
    spriteIndexOverride = index;
  }
  ResolveSprite();
}

void TLcfgShip::ResolveSprite() {
  const TVehicleSprite s = VehicleSprite();
  SetSprite(s.name, s.index);
}

bool TLcfgShip::IgnoresCollisionWith(const TLcfgCharacter& other) const {
  // The party is recognised by its address; without a map no character is exempt.
  return map && map->PartyCharacter() == &other;
}

bool TLcfgShip::IsOnScreen() const {
  const TLcfgCharacter* party = map ? map->PartyCharacter() : nullptr;
  // A vehicle waiting on another map is never on screen, even if its cell would lie within the
  // view.
  if (!party || party->mapId != mapId) return false;
  return TLcfgCharacter::IsOnScreen();
}

bool TLcfgShip::CanMove(bool, int32_t, int32_t, int32_t tx, int32_t ty) {
  // The target is tested before it is wrapped, and this comes before the `through` test, so even a
  // vehicle that passes through everything stays in the map.
  if (!map || !map->InMap(tx, ty)) return false;
  if (through) return true;
  tx = map->WrapX(tx);
  ty = map->WrapY(ty);
  // Only the boat and the ship are stopped by characters; the airship skips the collision loop.
  const bool onWater = type_ != kVehicleAirship;
  if (onWater) {
    for (size_t i = 0; i < map->CharacterCount(); ++i) {
      TLcfgCharacter* other = map->Character(i);
      if (!other || other == this || other->x != tx || other->y != ty) continue;
      // The other character is updated first because it may leave the cell in this frame; its
      // position is then tested again, and it blocks only if it is still there.
      other->Update();
      if (other->x == tx && other->y == ty && Collides(*other, false)) return false;
    }
  }
  const TLcfChipSetItem* chips = map->ChipSet();
  // Without a chip set, or without a terrain record for the lower tile, the cell is closed to
  // every vehicle type.
  if (!chips) return false;
  const TLcfGroundItem* terrain = DataBase().terrains.Find(chips->TerrainOfTile(map->LowerTile(tx, ty)));
  if (!terrain) return false;
  const bool allowed = type_ == kVehicleBoat ? terrain->boatPass
                       : type_ == kVehicleShip ? terrain->shipPass
                                               : terrain->airshipPass;
  if (!allowed) return false;
  // For the airship the terrain decides alone; the upper tile and the events are not looked at.
  if (!onWater) return true;
  // Boats and ships sail only under star tiles (open water has nothing standing on it);
  // a tile shown by an event below the characters counts unless it is a star tile.
  int32_t upper = map->UpperTile(tx, ty);
  if (const TMapEventList* events = map->EventList()) {
    for (size_t i = 0; i < events->Count(); ++i) {
      const TLcfgCharacter* e = events->At(i);
      if (!e || !e->active || e->through || e->x != tx || e->y != ty || e->layer != kLayerBelow ||
          !e->spriteName.empty())
        continue;
      // An event without a sprite name shows an upper tile: index 5 is tile 10005, and the clamp
      // keeps the number within 10000..10143. A tile that is not a star replaces the map's own and
      // so closes the cell.
      const int32_t tile = 10000 + std::clamp(e->spriteIndex, 0, 143);
      if ((chips->UpperFlagsOfTile(tile) & kPassAbove) == 0) upper = tile;
    }
  }
  return (chips->UpperFlagsOfTile(upper) & kPassAbove) != 0;
}

void TLcfgShip::Animate() {
  // A grounded airship and a jumping vehicle rest on the middle pattern.
  if (jumping || (type_ == kVehicleAirship && !aloft)) {
    pattern = 1;
    animationCounter = 0;
    return;
  }
  ++animationCounter;
  // Standing still uses the longer period. The pattern runs 0, 1, 2, 3 and starts again at 0.
  if (animationCounter >= (stopCounter == 0 ? kMovingPatternFrames : kStandingPatternFrames)) {
    pattern = (pattern + 1) % 4;
    animationCounter = 0;
  }
}

void TLcfgShip::Draw(TNimbraBoard& board, int shakeX, int shakeY) {
  if (!active) return;
  if (!aloft) {
    TLcfgCharacter::Draw(board, shakeX, shakeY);
    return;
  }
  // The shadow grows while the airship climbs and fades while it lands.
  int strength = kAirshipClimb;
  // The rise counter falls while the strength grows: a counter of 192 gives 64, which lifts the
  // sprite 4 pixels. In landing the counter is the strength itself, and in level flight 256 gives
  // the full 16 pixels.
  if (riseCounter > 0) strength = kAirshipClimb - riseCounter;
  else if (descentCounter > 0) strength = descentCounter;
  strength = std::clamp(strength, 0, kAirshipClimb);
  // The shadow is drawn first and without the lift, so it stays on the ground beneath the airship.
  if (Ui().Graphic) Ui().Graphic->DrawShipShadow(board, ScreenX() + shakeX - 8, ScreenY() + shakeY - 16, strength);
  TLcfgCharacter::Draw(board, shakeX, shakeY - strength / 16);
}

}  // namespace qav
