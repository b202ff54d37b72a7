// TLcfgShip: the three vehicles of the game (boat, ship, airship): their saved fields,
// where they start, which cells they may enter, how they animate and how the airship
// is drawn aloft with its shadow.
#pragma once
#include <cstdint>
#include <string>

#include "player/world/LGD_Character.h"

namespace qav {

inline constexpr int kVehicleNone = 0, kVehicleBoat = 1, kVehicleShip = 2, kVehicleAirship = 3;
// The rise and descent counters of the airship start here and fall by 8 a frame.
inline constexpr int32_t kAirshipClimb = 256;

struct TVehicleSprite {
  std::string name;
  int32_t index = 0;
};

class TLcfgShip : public TTableRecord<TLcfgShip, TLcfgCharacter> {
public:
  // `type`: kVehicleBoat, kVehicleShip or kVehicleAirship.
  explicit TLcfgShip(int type);
  static const TFieldTable& Fields();
  // Codes 101 and up from the vehicle's table, the rest from the character's.
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  // The vehicle's reset: character defaults, then its start place and speed from the
  // map tree, directions 3 (left), counters 0, no sprite override, sprite resolved.
  void Clear() override;
  void Reset() { Clear(); }
  // Reads the chunks, keeps the vehicle's own type and resolves its sprite again.
  void LoadFromStream(TReadStream& s) override;

  int Type() const { return type_; }
  bool IsAirship() const { return type_ == kVehicleAirship; }

  // Move and facing direction 3 (left).
  void ResetDirection();
  // While the party is aboard: take its map, cell, directions and remaining distance,
  // animate, and end any forced route of the vehicle's own. The vehicle counts as
  // updated for this frame: the party drives it.
  void FollowParty(const TLcfgCharacter& party);
  // The sprite in force: the override when its name is set, else the system record's.
  TVehicleSprite VehicleSprite() const;
  // Stores an override (cleared when it equals the system record's sprite) and takes
  // the sprite in force.
  void SetVehicleSprite(const std::string& name, int32_t index);
  // Takes the sprite in force (SetSprite with VehicleSprite()).
  void ResolveSprite();
  // The airship is taking off or landing.
  bool RisingOrLanding() const { return riseCounter > 0 || descentCounter > 0; }

  bool IgnoresCollisionWith(const TLcfgCharacter& other) const override;
  bool IsOnScreen() const override;
  bool CanMove(bool hasFrom, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
  void Animate() override;
  void DecideMove() override { RunForcedRoute(); }
  void Draw(TNimbraBoard& board, int shakeX, int shakeY) override;

  // Persistent fields.
  int32_t vehicleType = 0;
  int32_t riseCounter = 0;
  int32_t descentCounter = 0;
  std::string spriteOverride;
  int32_t spriteIndexOverride = 0;

private:
  int type_;
};

// The speed each vehicle starts with.
int32_t VehicleStartSpeed(int type);

}  // namespace qav
