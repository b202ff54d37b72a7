// TLcfgCharacter: anything that stands on the map and moves tile by tile (map events,
// the party, vehicles): position, directions, speed and frequency, animation, jumps,
// forced move routes and the move-route interpreter, collision, flashes and drawing.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"
#include "player/data/LD_MoveRoute.h"
#include "player/graphics/NimbraBoard.h"

namespace qav {

class TLcfgMap;

// Move directions (the facing is always one of the first four).
inline constexpr int kDirUp = 0, kDirRight = 1, kDirDown = 2, kDirLeft = 3;
inline constexpr int kDirUpRight = 4, kDirDownRight = 5, kDirDownLeft = 6, kDirUpLeft = 7;
inline constexpr int kLayerBelow = 0, kLayerSame = 1, kLayerAbove = 2;

// Tables indexed by frequency (1..8) and speed (1..6); out-of-range values are held
// to the nearest end.
int FrequencyWait(int frequency);
int WalkStep(int speed);
int JumpStep(int speed);
int MovingAnimationThreshold(int speed);
int StandingAnimationThreshold(int speed);
int SpinThreshold(int speed);

class TLcfgCharacter : public TTableRecord<TLcfgCharacter, TCatalogItem> {
public:
  explicit TLcfgCharacter(int32_t id = 0);
  static const TFieldTable& Fields();
  // The creation defaults (see the field table).
  void Clear() override;

  // The map state every character works against (not owned; set by the owner).
  TLcfgMap* map = nullptr;

  // Map events forbid overlap between each other; the party and vehicles are not events.
  virtual bool IsMapEvent() const { return false; }
  // Pairs that never collide (the party and the airship, a vehicle and the party).
  virtual bool IgnoresCollisionWith(const TLcfgCharacter&) const { return false; }
  // Map events answer from their active page; other characters have none (trigger 5).
  virtual bool HasPage() const { return false; }
  virtual int32_t Trigger() const { return 5; }
  // Starts the event: the party touched it or pressed the decision key at it.
  virtual void Start(bool /*byKey*/) {}

  virtual bool IsOnScreen() const;
  virtual bool Collides(const TLcfgCharacter& other, bool extra) const;
  // `from` absent: pass hasFrom = false.
  virtual bool CanMove(bool hasFrom, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  virtual void Move(int direction);
  virtual void Step(int32_t amount);
  virtual void Animate();
  // What the character does when standing (events, party, vehicles each give one).
  virtual void DecideMove() = 0;
  virtual void UpdateFacing();
  virtual void SetSprite(const std::string& name, int32_t index);
  virtual void SetPosition(int32_t mapId, int32_t x, int32_t y);
  virtual void Update();
  virtual void Draw(TNimbraBoard& board, int shakeX, int shakeY);

  void SetFlash(int32_t red, int32_t green, int32_t blue, double strength, int32_t frames);
  void ForceRoute(const TLcfMoveRoute& route, int32_t frequency);
  void EndForcedRoute();
  // Runs the forced route when one is active (the usual first thing of DecideMove).
  void RunForcedRoute() { RunRoute(forcedRoute, forcedPosition, true); }

  void FaceToward(int32_t x, int32_t y);
  void FaceParty();
  void FaceAwayFromParty();
  void TurnLeft();
  void TurnRight();
  void TurnAround();
  void TurnRandomLeftOrRight();
  void FaceRandom();
  // True when the jump happened.
  bool JumpTo(int32_t x, int32_t y);

  int32_t ScreenX() const;
  int32_t ScreenY() const;
  int32_t JumpHeight() const;
  int32_t BushDepth() const;
  int32_t TerrainId() const;
  bool SamePlaceStill(const TLcfgCharacter& other) const;
  bool Moving() const { return remaining > 0; }

  // Runs `route` from `position` (updated in place); forced: the forced route.
  void RunRoute(const TLcfMoveRoute& route, int32_t& position, bool forced);
  void SetHidden(bool flag);

  // Persistent fields.
  bool active = true;
  int32_t mapId = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint8_t moveDirection = 2;
  uint8_t facing = 2;
  int32_t pattern = 1;
  int32_t transparency = 0;
  int32_t remaining = 0;
  int32_t frequency = 2;
  uint8_t layer = 1;
  bool forbidOverlap = false;
  uint8_t animationType = 0;
  bool facingLocked = false;
  int32_t speed = 3;
  TLcfMoveRoute forcedRoute;
  bool forcedActive = false;
  int32_t forcedPosition = 0;
  bool forcedFinished = false;
  bool hidden = false;
  bool routeThrough = false;
  bool animationPaused = false;
  bool through = false;
  int32_t stopCounter = 0;
  int32_t animationCounter = 0;
  int32_t waitThreshold = 0;
  bool jumping = false;
  int32_t jumpStartX = 0;
  int32_t jumpStartY = 0;
  bool halted = false;
  bool aloft = false;
  std::string spriteName;
  int32_t spriteIndex = 0;
  bool updated = false;
  int32_t flashRed = 100;
  int32_t flashGreen = 100;
  int32_t flashBlue = 100;
  double flashStrength = 0;
  int32_t flashFrames = 0;

  // Not saved: the frequency in force before the forced route began.
  int32_t savedFrequency = 2;

protected:
  // Sets the wait threshold to the frequency wait (a move or jump command ran).
  void WaitAfterMove() { waitThreshold = FrequencyWait(frequency); }

private:
  int DirectionBit(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const;
  bool MoveDiagonal(int direction);
  // Runs the command at `position`; false when the interpreter call must stop.
  bool RunCommand(const TLcfMoveRoute& route, int32_t& position);
  // Turning codes 12..22: the change to the move direction alone.
  void TurnDirection(int code);
  void Turn(int code);
  void DrawAt(TNimbraBoard& board, int x, int y);
};

}  // namespace qav
