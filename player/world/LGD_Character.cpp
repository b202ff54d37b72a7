// Characters on the map: tables, saved fields, moves, collisions, per-frame update,
// animation and drawing.
#include "player/world/LGD_Character.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"
#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// Moves, collides, animates and draws the characters of a map. Update lets a character at rest
// decide on a move, advances the current step and then animates. A step changes x and y at once
// and sets remaining to 256; while that counts down, ScreenX and ScreenY place the character
// between the two squares. CanMove first updates the characters standing on the target square, so
// their order in the list matters little. A character without a sprite name is drawn as an upper
// chipset tile.
constexpr int kFrequencyWait[8] = {256, 128, 64, 32, 16, 8, 4, 0};
// Amounts taken from remaining in each frame: at speed 3 a step lasts 256 / 16 = 16 frames.
constexpr int kWalkStep[6] = {4, 8, 16, 32, 64, 128};
constexpr int kJumpStep[6] = {8, 12, 16, 24, 32, 64};
constexpr int kMovingThreshold[6] = {12, 10, 8, 6, 5, 4};
constexpr int kStandingThreshold[6] = {16, 12, 10, 8, 7, 6};
constexpr int kSpinThreshold[6] = {24, 16, 12, 8, 6, 4};

// Values from pages, commands and saves index the tables only within their bounds.
int BySpeed(const int (&table)[6], int speed) { return table[std::clamp(speed, 1, 6) - 1]; }

// Fields that are written whatever their value use a default no character ever has.
constexpr int32_t kAlwaysWritten = INT32_MIN;

// C++ gives the remainder the sign of the dividend, so -1 % 20 is -1, which becomes 19 here. m
// must be positive.
int64_t FloorMod(int64_t a, int64_t m) {
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

int FrequencyWait(int frequency) { return kFrequencyWait[std::clamp(frequency, 1, 8) - 1]; }
int WalkStep(int speed) { return BySpeed(kWalkStep, speed); }
int JumpStep(int speed) { return BySpeed(kJumpStep, speed); }
int MovingAnimationThreshold(int speed) { return BySpeed(kMovingThreshold, speed); }
int StandingAnimationThreshold(int speed) { return BySpeed(kStandingThreshold, speed); }
int SpinThreshold(int speed) { return BySpeed(kSpinThreshold, speed); }

// Inside a constructor Clear resolves to this class's version, even if a derived class overrides
// it.
TLcfgCharacter::TLcfgCharacter(int32_t id) : TTableRecord(id) { Clear(); }

const TFieldTable& TLcfgCharacter::Fields() {
  using C = TLcfgCharacter;
  static const TFieldTable table{
      BoolField<&C::active>(1, "active", true),
      IntField<&C::mapId>(11, "mapId", kAlwaysWritten),
      IntField<&C::x>(12, "x", kAlwaysWritten),
      IntField<&C::y>(13, "y", kAlwaysWritten),
      BytesField<&C::moveDirection>(21, "moveDirection"),
      BytesField<&C::facing>(22, "facing"),
      IntField<&C::pattern>(23, "pattern", 1),
      IntField<&C::transparency>(24, "transparency", 0),
      IntField<&C::remaining>(31, "remaining", 0),
      IntField<&C::frequency>(32, "frequency", 2),
      BytesField<&C::layer>(33, "layer"),
      BoolField<&C::forbidOverlap>(34, "forbidOverlap", false),
      BytesField<&C::animationType>(35, "animationType"),
      BoolField<&C::facingLocked>(36, "facingLocked", false),
      IntField<&C::speed>(37, "speed", kAlwaysWritten),
      ItemField<&C::forcedRoute>(41, "forcedRoute"),
      BoolField<&C::forcedActive>(42, "forcedActive", false),
      IntField<&C::forcedPosition>(43, "forcedPosition", 0),
      BoolField<&C::forcedFinished>(44, "forcedFinished", false),
      BoolField<&C::hidden>(46, "hidden", false),
      BoolField<&C::routeThrough>(47, "routeThrough", false),
      BoolField<&C::animationPaused>(48, "animationPaused", false),
      BoolField<&C::through>(51, "through", false),
      IntField<&C::stopCounter>(52, "stopCounter", 0),
      IntField<&C::animationCounter>(53, "animationCounter", 0),
      IntField<&C::waitThreshold>(54, "waitThreshold", 0),
      BoolField<&C::jumping>(61, "jumping", false),
      IntField<&C::jumpStartX>(62, "jumpStartX", 0),
      IntField<&C::jumpStartY>(63, "jumpStartY", 0),
      BoolField<&C::halted>(71, "halted", false),
      BoolField<&C::aloft>(72, "aloft", false),
      StrField<&C::spriteName>(73, "spriteName", kOmitEmpty),
      IntField<&C::spriteIndex>(74, "spriteIndex", 0),
      BoolField<&C::updated>(75, "updated", false),
      IntField<&C::flashRed>(81, "flashRed", 100),
      IntField<&C::flashGreen>(82, "flashGreen", 100),
      IntField<&C::flashBlue>(83, "flashBlue", 100),
      RealField<&C::flashStrength>(84, "flashStrength", 0),
      IntField<&C::flashFrames>(85, "flashFrames", 0),
  };
  return table;
}

void TLcfgCharacter::Clear() {
  TTableRecord::Clear();
  // mapId, x, y and speed need real values here, because their table default is the marker that no
  // character may hold.
  mapId = x = y = 0;
  moveDirection = facing = 2;
  layer = kLayerSame;
  speed = 3;
  savedFrequency = frequency;
}

bool TLcfgCharacter::IsOnScreen() const {
  // A 320 x 240 view with a margin of 32 pixels on each side.
  const int32_t sx = ScreenX(), sy = ScreenY();
  return sx >= -32 && sx <= 352 && sy >= -32 && sy <= 272;
}

bool TLcfgCharacter::Collides(const TLcfgCharacter& other, bool extra) const {
  // One character that is inactive, aloft or through is enough to rule out a collision, whatever
  // the layers.
  if (!active || !other.active || aloft || other.aloft || through || other.through) return false;
  if (IgnoresCollisionWith(other)) return false;
  // Between two map events, forbidOverlap on either one blocks even when their layers differ.
  if (IsMapEvent() && other.IsMapEvent() && (forbidOverlap || other.forbidOverlap)) return true;
  return layer == other.layer || (extra && other.layer == kLayerSame);
}

int TLcfgCharacter::DirectionBit(int32_t fx, int32_t fy, int32_t tx, int32_t ty) const {
  int64_t dx = int64_t{tx} - fx, dy = int64_t{ty} - fy;
  // Adding 1 before wrapping keeps a step to the left as -1. From x = 0 to 19 on a map 20 wide, dx
  // is 19, (19 + 1) mod 20 is 0, and the result is -1.
  if (map && map->HorizontalLoop() && map->Width() > 0) dx = FloorMod(dx + 1, map->Width()) - 1;
  if (map && map->VerticalLoop() && map->Height() > 0) dy = FloorMod(dy + 1, map->Height()) - 1;
  if (dx != 0 && dy != 0) return kPassAny;
  if (dy > 0) return kPassDown;
  if (dy < 0) return kPassUp;
  if (dx > 0) return kPassRight;
  if (dx < 0) return kPassLeft;
  return kPassAny;
}

// Tests run in order: map bounds, the through flag, leaving the start square, characters on the
// target, entering the target. Without a start square the side tests are left out. A character
// with through set ignores all but the bounds.
bool TLcfgCharacter::CanMove(bool hasFrom, int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
  if (!map || !map->InMap(tx, ty)) return false;
  if (through) return true;
  bool extra = false;
  if (hasFrom) {
    fx = map->WrapX(fx);
    fy = map->WrapY(fy);
    const int bit = DirectionBit(fx, fy, tx, ty);
    if (layer == kLayerBelow && spriteName.empty() && bit < 4 && map->ChipSet()) {
      // A tile shown by the character that closes this side blocks what stands beside it.
      const uint8_t own = map->ChipSet()->UpperFlagsOfTile(10000 + std::clamp(spriteIndex, 0, 143));
      extra = (own & (1u << bit)) == 0;
    }
    if (!map->Passable(fx, fy, ID, bit)) return false;
  }
  tx = map->WrapX(tx);
  ty = map->WrapY(ty);
  for (size_t i = 0; i < map->CharacterCount(); ++i) {
    TLcfgCharacter* other = map->Character(i);
    if (!other || other == this || other->x != tx || other->y != ty) continue;
    // The other character takes its turn now, so one that is about to leave frees the square, and
    // its position is compared again afterwards. Update sets its updated flag before it decides,
    // which stops two characters that test each other from calling back and forth without end.
    other->Update();
    if (other->x == tx && other->y == ty && Collides(*other, extra)) return false;
  }
  // The arguments are swapped to get the side of the target that faces the start square.
  return map->Passable(tx, ty, ID, hasFrom ? DirectionBit(tx, ty, fx, fy) : kPassAny);
}

namespace {
// Index order is up, right, down, left, then up-right, down-right, down-left, up-left.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
}  // namespace

void TLcfgCharacter::Move(int d) {
  // A step under way is not interrupted; the call is dropped without even turning the character.
  if (remaining != 0) return;
  if (d < 0 || d > 7) {  // no direction: a pause as long as a step
    remaining = 256;
    return;
  }
  moveDirection = static_cast<uint8_t>(d);
  UpdateFacing();
  if (!map) return;
  if (d >= 4) {
    MoveDiagonal(d);
    return;
  }
  const int32_t tx = x + kDx[d], ty = y + kDy[d];
  // A blocked step has already turned the character but leaves remaining at 0, so it still counts
  // as standing.
  if (!CanMove(true, x, y, tx, ty)) return;
  x = map->WrapX(tx);
  y = map->WrapY(ty);
  remaining = 256;
}

bool TLcfgCharacter::MoveDiagonal(int d) {
  const int32_t tx = x + kDx[d], ty = y + kDy[d];
  // Either way around the corner will do: first the vertical neighbour, then the horizontal one.
  // If both are closed, the character stays where it is.
  const bool verticalFirst = CanMove(true, x, y, x, ty) && CanMove(true, x, ty, tx, ty);
  if (!verticalFirst && !(CanMove(true, x, y, tx, y) && CanMove(true, tx, y, tx, ty))) return false;
  x = map->WrapX(tx);
  y = map->WrapY(ty);
  remaining = 256;
  return true;
}

void TLcfgCharacter::UpdateFacing() {
  if (facingLocked) return;
  const int d = moveDirection;
  if (d < 4) {
    facing = static_cast<uint8_t>(d);
    return;
  }
  // Diagonals keep a facing that is one of their components, else turn to the nearer one.
  auto turn = [this](int from, int to) {
    if (facing == from) facing = static_cast<uint8_t>(to);
  };
  switch (d) {
    // A character facing down turns up and one facing left turns right; one already facing up or
    // right keeps its facing. The first turn never produces the facing that the second one looks
    // for, so they cannot chain.
    case kDirUpRight: turn(kDirDown, kDirUp), turn(kDirLeft, kDirRight); break;
    case kDirDownRight: turn(kDirUp, kDirDown), turn(kDirLeft, kDirRight); break;
    case kDirDownLeft: turn(kDirUp, kDirDown), turn(kDirRight, kDirLeft); break;
    case kDirUpLeft: turn(kDirDown, kDirUp), turn(kDirRight, kDirLeft); break;
    default: break;
  }
}

void TLcfgCharacter::Step(int32_t amount) {
  remaining -= amount;
  // Jump steps need not divide 256: at speed 2, 21 frames of 12 leave 4, and the 22nd ends the
  // jump. The excess is dropped.
  if (remaining <= 0) {
    remaining = 0;
    jumping = false;
    // The route counts as finished only when its last movement has ended, not when that movement
    // starts. A repeating route begins again at position 0.
    if (forcedActive && forcedPosition >= static_cast<int32_t>(forcedRoute.Count())) {
      forcedFinished = true;
      forcedPosition = 0;
      if (!forcedRoute.repeat) EndForcedRoute();
    }
  }
  // Zero tells Animate that the character moved in this frame.
  stopCounter = 0;
}

void TLcfgCharacter::SetSprite(const std::string& name, int32_t index) {
  // Loading comes first, so if it throws, the old sprite name and index stay. An empty name needs
  // no sheet.
  if (map && !name.empty()) map->CharSetGraphic().Acquire(name);
  spriteName = name;
  spriteIndex = index;
}

void TLcfgCharacter::SetPosition(int32_t newMapId, int32_t nx, int32_t ny) {
  mapId = newMapId;
  x = nx;
  y = ny;
  // Ends a step in progress, so the character does not glide into its new square.
  remaining = 0;
}

void TLcfgCharacter::SetFlash(int32_t red, int32_t green, int32_t blue, double strength, int32_t frames) {
  flashRed = red;
  flashGreen = green;
  flashBlue = blue;
  flashStrength = strength;
  flashFrames = frames;
}

void TLcfgCharacter::SetHidden(bool flag) {
  hidden = flag;
  // Showing and hiding both put through back to the route's own setting.
  through = routeThrough;
}

void TLcfgCharacter::Update() {
  // Further calls do nothing until updated is cleared again. The flag is set before DecideMove,
  // because CanMove can lead back here through another character.
  if (!active || updated) return;
  updated = true;
  if (!Moving()) DecideMove();
  if (flashFrames > 0) {
    --flashFrames;
    // Dividing by the frame count from before the decrement gives an even fade that ends at zero:
    // strength 30 over 3 frames goes 20, 10, 0.
    flashStrength -= flashStrength / (flashFrames + 1);
  }
  // Asked again because DecideMove may just have started a step, which then advances in this same
  // frame.
  if (Moving()) {
    Step(jumping ? JumpStep(speed) : WalkStep(speed));
  } else {
    const TWorldLinks& links = WorldLinks();
    const bool eventRunning = links.eventRunning && links.eventRunning();
    const bool eventsAllowMoves = map && map->system && map->system->messageContinueEvents;
    // While an event runs the counter normally holds still, but a value of 0 is always raised, or
    // Animate would go on treating the character as moving. The cap keeps the addition from
    // overflowing.
    if (forcedActive || (!halted && (!eventRunning || eventsAllowMoves)) || stopCounter == 0)
      stopCounter = std::min(stopCounter + 1, INT32_MAX - 1);
  }
  Animate();
}

void TLcfgCharacter::Animate() {
  const bool moving = stopCounter == 0;
  const int type = animationType;
  const int movingThreshold = MovingAnimationThreshold(speed);
  if (type == 0 || type == 2) {
    // Types 0 and 2 come to rest in pattern 1 with the counter one short of the threshold. At
    // speed 3 it waits at 7, so the first moving frame reaches 8 and changes the pattern at once.
    const bool resting = !moving && pattern == 1 && animationCounter >= movingThreshold - 1;
    if (!jumping && !resting) ++animationCounter;
  } else if (type == 1 || type == 3) {
    if (!jumping) ++animationCounter;
  } else if (type == 5) {
    ++animationCounter;
  }
  // Types 0..3 cycle patterns and type 5 turns; type 4 passes through here unchanged.
  if (type <= 3) {
    if (jumping || animationPaused) {
      pattern = 1;
      animationCounter = 0;
    } else if (animationCounter >= (moving ? movingThreshold : StandingAnimationThreshold(speed))) {
      pattern = (pattern + 1) % 4;
      animationCounter = 0;
    }
  } else if (type == 5 && animationCounter >= SpinThreshold(speed)) {
    // Follows the direction order up, right, down, left, and does not look at facingLocked.
    facing = static_cast<uint8_t>((facing + 1) % 4);
    animationCounter = 0;
  }
}

int32_t TLcfgCharacter::ScreenX() const {
  const int32_t camera = map ? map->ScrollX() : 0;
  int64_t v;
  const int32_t r = remaining;
  if (r > 0 && jumping) {
    // Blends start and target by remaining: a jump from x = 2 to 4 at remaining 128 gives (128 * 4
    // + 128 * 2) / 16 = 48, the pixel of square 3.
    v = ((256 - int64_t{r}) * x + int64_t{r} * jumpStartX) / 16 - camera / 16 + 8;
  } else {
    v = int64_t{x} * 16 - camera / 16 + 8;
    if (r > 0) {
      const int d = moveDirection;
      // x is already the target, so the rest of the step is taken back. With x = 5, camera 0 and
      // remaining 64 to the right, v = 88 - 79 / 16 = 84. Rounding up here and down for leftward
      // steps makes both round towards the left.
      if (d == kDirRight || d == kDirUpRight || d == kDirDownRight) v -= (r + 15) / 16;
      if (d == kDirLeft || d == kDirDownLeft || d == kDirUpLeft) v += r / 16;
    }
  }
  // The shift by 8 gives a range from -8 to Width * 16 - 9, so a character half over the left edge
  // stays there: on a map 20 wide, 316 becomes -4.
  if (map && map->HorizontalLoop() && map->Width() > 0) v = FloorMod(v + 8, int64_t{map->Width()} * 16) - 8;
  return static_cast<int32_t>(v);
}

int32_t TLcfgCharacter::ScreenY() const {
  const int32_t camera = map ? map->ScrollY() : 0;
  int64_t v;
  const int32_t r = remaining;
  if (r > 0 && jumping) {
    v = ((256 - int64_t{r}) * y + int64_t{r} * jumpStartY) / 16 - camera / 16 + 16;
  } else {
    v = int64_t{y} * 16 - camera / 16 + 16;
    if (r > 0) {
      const int d = moveDirection;
      if (d == kDirUp || d == kDirUpRight || d == kDirUpLeft) v += r / 16;
      if (d == kDirDown || d == kDirDownRight || d == kDirDownLeft) v -= (r + 15) / 16;
    }
  }
  if (map && map->VerticalLoop() && map->Height() > 0) v = FloorMod(v, int64_t{map->Height()} * 16);
  return static_cast<int32_t>(v);
}

int32_t TLcfgCharacter::JumpHeight() const {
  if (!jumping) return 0;
  // A parabola over the jump: height 0 at remaining 256, 12 at 64 and the peak of 16 at 128.
  const int32_t q = std::abs(remaining - 128);
  return 16 - q * q / 1024;
}

int32_t TLcfgCharacter::TerrainId() const {
  if (!map || !map->ChipSet()) return 0;
  return map->ChipSet()->TerrainOfTile(map->LowerTile(x, y));
}

int32_t TLcfgCharacter::BushDepth() const {
  // Only characters on the middle layer that stand on the ground sink in; a terrain without a
  // record gives depth 0.
  if (jumping || aloft || layer != kLayerSame) return 0;
  const TLcfGroundItem* terrain = DataBase().terrains.Find(TerrainId());
  return terrain ? terrain->bushDepth : 0;
}

bool TLcfgCharacter::SamePlaceStill(const TLcfgCharacter& other) const {
  return x == other.x && y == other.y && !Moving() && !other.Moving();
}

void TLcfgCharacter::Draw(TNimbraBoard& board, int shakeX, int shakeY) {
  if (!active || !map) return;
  const int sx = ScreenX() + shakeX;
  const int sy = ScreenY() + shakeY - JumpHeight();
  DrawAt(board, sx, sy);
  // Small looping maps show the character again one map further on.
  const bool loopX = map->HorizontalLoop() && map->Width() <= 21;
  // The limits are one tile more than the 20 x 15 tiles of a 320 x 240 view. With both loops on,
  // up to four copies are drawn.
  const bool loopY = map->VerticalLoop() && map->Height() <= 16;
  if (loopX) {
    DrawAt(board, sx + map->Width() * 16, sy);
    if (loopY) DrawAt(board, sx + map->Width() * 16, sy + map->Height() * 16);
  }
  if (loopY) DrawAt(board, sx, sy + map->Height() * 16);
}

void TLcfgCharacter::DrawAt(TNimbraBoard& board, int sx, int sy) {
  const int64_t frame = map && map->system ? map->system->FrameCount : 0;
  if (spriteName.empty()) {
    TLcfChipSetGraphic& tiles = map->ChipSetGraphic();
    tiles.SetOpacityLevel(std::clamp(transparency, 0, 7));
    // The screen position is the bottom centre, while DrawTile wants the top-left corner of a
    // 16-pixel tile.
    tiles.DrawTile(board, sx - 8, sy - 16, 10000 + std::clamp(spriteIndex, 0, 143), frame);
    // The map's tiles use the same sheet, so the opacity is put back at once.
    tiles.SetOpacityLevel(0);
    return;
  }
  TLcfCharSetGraphic& sprites = map->CharSetGraphic();
  int index = sprites.IndexOf(spriteName);
  if (index < 0) index = sprites.Acquire(spriteName);
  TNimbraSheet& sheet = sprites.Sheet(index);
  // Set for each draw, even at strength 0, because characters with the same sprite share this
  // sheet and would otherwise inherit the flash.
  sheet.ColorControl.SetFlash(flashRed, flashGreen, flashBlue, static_cast<int>(std::lround(flashStrength)));
  // These values apply when no screenColors link is set.
  int colors[8] = {100, 100, 100, 100, 0, 0, 0, 0};
  if (WorldLinks().screenColors) WorldLinks().screenColors(colors);
  sheet.ScreenColorControl.SetColors(colors[0], colors[1], colors[2], colors[3], colors[4], colors[5], colors[6],
                                     colors[7]);
  sprites.OpacityLevel = std::clamp(transparency, 0, 7);
  // facing & 3 and the clamps keep values from saves or commands within the cell layout.
  sprites.DrawCharacter(board, sx, sy, index, spriteIndex, facing & 3, pattern == 3 ? 1 : std::clamp(pattern, 0, 2),
                        BushDepth());
  sprites.OpacityLevel = 0;
}

}  // namespace qav
