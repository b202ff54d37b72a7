// TLcfgParty: the character the player steers. It walks by the direction keys, starts
// map events by touch and by the decision key, rolls random encounters, asks for the
// main menu, boards and leaves the vehicles, carries the camera and handles arrival on
// a map (music and the permissions the map tree hands down).
#pragma once
#include <array>
#include <cstdint>

#include "player/world/LGD_Character.h"
#include "player/world/LGD_Ship.h"

namespace qav {

class TLcfgPartyInfo;
struct TBattleStart;

// The camera anchor that centres the party: nine tiles from the left, seven from the top.
inline constexpr int32_t kAnchorX = 2304, kAnchorY = 1792;
// Event triggers the party starts.
inline constexpr int kTriggerKey = 0, kTriggerTouch = 1, kTriggerCollision = 2;

// Camera pan speed for index 1..6 (units per frame); held to the nearest end.
int32_t PanSpeed(int index);

class TLcfgParty : public TTableRecord<TLcfgParty, TLcfgCharacter> {
public:
  TLcfgParty();
  static const TFieldTable& Fields();
  // Codes 101 and up from the party's table, the rest from the character's.
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  void Clear() override;
  // Reads the chunks, then enters the saved map when a map state with a map file is
  // attached (the saved camera anchor and pan are kept).
  void LoadFromStream(TReadStream& s) override;
  // Stores the current map file's and the database's save counters first.
  void SaveToStream(TWriteStream& s) const override;

  // The three vehicles (boat, ship, airship); not owned, set by the owner.
  std::array<TLcfgShip*, 3> vehicles{};
  // The party's members and inventory, and the next battle's start fields; not owned,
  // set by the owner. Null: no members, no encounters.
  TLcfgPartyInfo* partyInfo = nullptr;
  TBattleStart* battleStart = nullptr;
  // Vehicle 1..3; nil for anything else or when it is not set.
  TLcfgShip* Vehicle(int type) const;
  // The vehicle the party rides or is boarding; nil on foot.
  TLcfgShip* VehicleAboard() const { return Vehicle(vehicleType); }
  bool OnAirship() const { return vehicleType == kVehicleAirship; }

  // Teleport: the place, the vehicle aboard, the camera, and on another map EnterMap
  // and the settings the map tree hands down.
  void SetPosition(int32_t mapId, int32_t x, int32_t y) override;
  // Music, permissions and battle backdrop from the map tree for the map arrived on.
  void ApplyMapSettings(int32_t mapId);
  // Sprite name, index and transparency from the first party member.
  void RefreshSprite();
  void ResetPattern();

  // Start the matching events on the party's cell (below or above layer) or in front
  // of it (same layer, through counters); true when one was started.
  bool StartEventsHere(int trigger, bool byKey);
  bool StartEventsInFront(int trigger, bool byKey);

  // Board or leave a vehicle in front; true when something happened.
  bool TryVehicle();
  // Leaves any vehicle at once where the party is (teleports).
  void LeaveVehicle();
  bool CanLand() const;

  // Direction 0 up, 1 right, 2 down, 3 left; speed index 1..6.
  void PanCamera(int direction, int32_t tiles, int speed);
  void ResetCamera(int speed);
  int32_t PanFramesLeft() const;
  void SetAnchorX(int32_t units);
  void SetAnchorY(int32_t units);

  // One encounter check after a step; then the pending encounter is started.
  void CheckEncounter();
  // Chooses a troop and hands the battle over; false when no troop may attack here.
  bool StartEncounter();

  bool IgnoresCollisionWith(const TLcfgCharacter& other) const override;
  bool CanMove(bool hasFrom, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
  void Move(int direction) override;
  void Step(int32_t amount) override;
  void DecideMove() override;
  void Update() override;
  void Draw(TNimbraBoard& board, int shakeX, int shakeY) override;

  // Persistent fields.
  bool boarding = false;
  bool aboard = false;
  int32_t vehicleType = 0;
  bool leaving = false;
  int32_t walkingSpeed = 4;
  bool menuRequested = false;
  bool cameraFollows = true;
  int32_t anchorX = kAnchorX;
  int32_t anchorY = kAnchorY;
  int32_t targetAnchorX = kAnchorX;
  int32_t targetAnchorY = kAnchorY;
  int32_t panSpeed = 16;
  int32_t encounterSteps = 0;
  bool encounterPending = false;
  mutable int32_t mapSaveCount = 0;
  mutable int32_t databaseSaveCount = 0;

private:
  void AdvanceAirship(TLcfgShip& airship);
  void Land(TLcfgShip& airship);
  bool LeaveBoat(TLcfgShip& boat, int direction);
  bool BoardAirship(TLcfgShip& airship);
  bool BoardBoat(int direction);
  void StepOnto(int direction);
  void ReturnToMapMusic();
  void StepEffects();
  void FollowWithCamera(int32_t amount, bool wasJumping);
  void SnapCamera();
  void UpdatePan();
  void CheckMenuRequest();
  // Map events with a page on the cell; `sameLayer` picks the same-as-characters layer
  // or the other two.
  bool HasEventWithPage(int32_t x, int32_t y, bool sameLayer) const;
};

}  // namespace qav
