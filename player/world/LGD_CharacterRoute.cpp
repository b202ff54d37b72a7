// The move-route interpreter of characters: forced routes, route commands, turning and jumps.
#include <algorithm>
#include <cstdlib>

#include "player/data/LD_Map.h"
#include "player/data/LD_Music.h"
#include "player/engine/LGD_System.h"
#include "player/core/Random.h"
#include "player/engine/RuntimeData.h"
#include "player/world/LGD_Character.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"

namespace qav {

namespace {

// Carries out move routes: RunRoute steps through a command list and RunCommand applies one entry,
// changing direction, position, speed, graphics or map state. Both work on the character's own
// fields: stopCounter and waitThreshold pace the commands, and Moving() holds the route back until
// a step or jump is done. A position that stays put after a command means "try again on the next
// call". A forced route also borrows the frequency, which ForceRoute saves and EndForcedRoute
// gives back.
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

constexpr int kMoveForward = 11, kFaceUp = 12, kTurnAwayFromParty = 22, kWait = 23, kBeginJump = 24,
              kEndJump = 25;

}  // namespace

void TLcfgCharacter::ForceRoute(const TLcfMoveRoute& route, int32_t newFrequency) {
  // When one forced route replaces another, the saved frequency is kept, so the end restores the
  // value from before the first one.
  if (!forcedActive) savedFrequency = frequency;
  halted = false;
  forcedPosition = 0;
  forcedActive = true;
  forcedFinished = false;
  stopCounter = 65535;  // the first command runs at once
  frequency = std::clamp(newFrequency, 1, 8);
  if (frequency != savedFrequency) waitThreshold = FrequencyWait(frequency);
  forcedRoute.Assign(route);
  // An empty route ends here, after forcedActive is set, because EndForcedRoute does nothing
  // without that flag.
  if (forcedRoute.Count() == 0) EndForcedRoute();
}

void TLcfgCharacter::EndForcedRoute() {
  if (!forcedActive) return;
  frequency = savedFrequency;
  waitThreshold = FrequencyWait(frequency);
  forcedActive = false;
  forcedFinished = false;
}

void TLcfgCharacter::FaceToward(int32_t tx, int32_t ty) {
  // The differences are 64-bit so that neither the subtraction nor adding the map size can
  // overflow.
  int64_t dx = int64_t{tx} - x, dy = int64_t{ty} - y;
  // On a looping axis the target's image one map away counts when it is nearer.
  auto nearer = [](int64_t d, int64_t size) {
    if (std::llabs(d - size) < std::llabs(d)) return d - size;
    if (std::llabs(d + size) < std::llabs(d)) return d + size;
    return d;
  };
  // With a width of 20, x = 1 and tx = 18, dx is 17; the image at 17 - 20 = -3 is nearer, so the
  // character looks left.
  if (map && map->HorizontalLoop()) dx = nearer(dx, map->Width());
  if (map && map->VerticalLoop()) dy = nearer(dy, map->Height());
  // Ties go to the vertical axis, and a target on the character's own tile gives down.
  if (std::llabs(dy) < std::llabs(dx))
    moveDirection = dx < 0 ? kDirLeft : kDirRight;
  else
    moveDirection = dy < 0 ? kDirUp : kDirDown;
}

void TLcfgCharacter::FaceParty() {
  TLcfgCharacter* party = WorldLinks().party ? WorldLinks().party() : nullptr;
  if (party) FaceToward(party->x, party->y);
}

// When there is no party, FaceParty leaves the direction alone and this is a plain half turn.
void TLcfgCharacter::FaceAwayFromParty() {
  FaceParty();
  TurnAround();
}

// The inner % 4 folds a diagonal into the first four directions: 6 becomes 2 (down), and a left
// turn from there gives (2 + 3) % 4 = 1, right.
void TLcfgCharacter::TurnLeft() { moveDirection = static_cast<uint8_t>((moveDirection % 4 + 3) % 4); }
void TLcfgCharacter::TurnRight() { moveDirection = static_cast<uint8_t>((moveDirection % 4 + 1) % 4); }
void TLcfgCharacter::TurnAround() { moveDirection = static_cast<uint8_t>((moveDirection % 4 + 2) % 4); }
void TLcfgCharacter::TurnRandomLeftOrRight() {
  if (Random(2) == 0)
    TurnLeft();
  else
    TurnRight();
}
void TLcfgCharacter::FaceRandom() { moveDirection = static_cast<uint8_t>(Random(4)); }

bool TLcfgCharacter::JumpTo(int32_t tx, int32_t ty) {
  FaceToward(tx, ty);
  if (!map) return false;
  const int32_t wx = map->WrapX(tx), wy = map->WrapY(ty);
  // A jump on the spot skips the passability test. Otherwise the facing changes before the test,
  // so a refused jump still leaves the character turned.
  if (wx != x || wy != y) {
    if (!facingLocked) facing = moveDirection;
    if (!CanMove(false, 0, 0, tx, ty)) return false;
  }
  // The start is shifted by as much as the target was wrapped, so the jump doesn't cross the whole
  // map. On a looping map 20 wide, from x = 19 to tx = 21, wx is 1 and the start becomes 19 - 20 =
  // -1: two tiles to the right.
  jumpStartX = x - (tx - wx);
  jumpStartY = y - (ty - wy);
  jumping = true;
  remaining = 256;
  x = wx;
  y = wy;
  return true;
}

void TLcfgCharacter::TurnDirection(int code) {
  switch (code) {
    case 12: case 13: case 14: case 15: moveDirection = static_cast<uint8_t>(code - kFaceUp); break;
    case 16: TurnRight(); break;
    case 17: TurnLeft(); break;
    case 18: TurnAround(); break;
    case 19: TurnRandomLeftOrRight(); break;
    case 20: FaceRandom(); break;
    case 21: FaceParty(); break;
    case 22: FaceAwayFromParty(); break;
    default: break;
  }
}

void TLcfgCharacter::Turn(int code) {
  // Turns count from where the character looks, since the last move direction may be a diagonal.
  moveDirection = facing;
  TurnDirection(code);
  facing = static_cast<uint8_t>(moveDirection % 4);
  waitThreshold = FrequencyWait(frequency) / 2;
  stopCounter = 0;
}

void TLcfgCharacter::RunRoute(const TLcfMoveRoute& route, int32_t& position, bool forced) {
  if (forced && !forcedActive) return;
  const int32_t count = static_cast<int32_t>(route.Count());
  if (count == 0) return;
  // A position equal to count is valid and means the end was reached.
  position = std::clamp(position, 0, count);
  const int32_t start = position;
  for (;;) {
    if (Moving() || stopCounter < waitThreshold) return;
    if (position >= count) {
      // The flag stays set only for a repeating route; otherwise EndForcedRoute clears it again.
      if (forced) forcedFinished = true;
      if (!route.repeat) {
        if (forced) EndForcedRoute();
        return;
      }
      position = 0;
      if (position == start) return;
    }
    const int32_t before = position;
    if (!RunCommand(route, position)) return;
    if (forced && !forcedActive) return;
    // Stops on a blocked command, or after one full lap, so a repeating route of commands that
    // take no time can't loop forever. Started at 2 of 4, it runs 2, 3, 0, 1 and returns.
    if (position == before || position == start) return;
  }
}

// `position` must be below the route's count. A blocked move still returns true; RunRoute notices
// it by the unchanged position.
bool TLcfgCharacter::RunCommand(const TLcfMoveRoute& route, int32_t& position) {
  const TLcfMoveRouteItem& command = *route.Command(static_cast<size_t>(position));
  const uint8_t oldMove = moveDirection, oldFacing = facing;
  const int code = command.code;
  TLcfgSystem* system = (map ? map->system : nullptr);
  if (code >= 0 && code <= 10) {
    if (code <= 7)
      moveDirection = static_cast<uint8_t>(code);
    else if (code == 8)
      FaceRandom();
    else if (code == 9)
      FaceParty();
    else
      FaceAwayFromParty();
    const bool moved = [&] {
      Move(moveDirection);
      return Moving();
    }();
    if (moved || route.skip) ++position;
    // A skipped move leaves no trace in the directions, while one to be retried keeps the
    // character turned to the obstacle.
    if (!moved && route.skip) moveDirection = oldMove, facing = oldFacing;
    WaitAfterMove();
    return true;
  }
  if (code == kMoveForward) {
    Move(moveDirection);
    const bool moved = Moving();
    facing = oldFacing;  // moving forward never turns the character
    if (moved || route.skip) ++position;
    if (!moved && route.skip) moveDirection = oldMove;
    WaitAfterMove();
    return true;
  }
  if (code >= kFaceUp && code <= kTurnAwayFromParty) {
    Turn(code);
    ++position;
    return true;
  }
  switch (code) {
    case kWait:
      waitThreshold = FrequencyWait(frequency) / 2 + 20;
      stopCounter = 0;
      break;
    case kBeginJump: {
      const int32_t begin = position;
      int32_t tx = x, ty = y;
      int32_t p = position + 1;
      const int32_t count = static_cast<int32_t>(route.Count());
      // Adds up the steps up to the end of the jump into one landing tile: right, right, up gives
      // +2, -1. Turns only steer later forward steps, and other commands in between are ignored.
      for (; p < count; ++p) {
        const int c = route.Command(static_cast<size_t>(p))->code;
        if (c == kEndJump) break;
        if (c >= 0 && c <= kMoveForward) {
          if (c <= 7) moveDirection = static_cast<uint8_t>(c);
          else if (c == 8) FaceRandom();
          else if (c == 9) FaceParty();
          else if (c == 10) FaceAwayFromParty();
          tx += kDx[moveDirection % 8];
          ty += kDy[moveDirection % 8];
        } else if (c >= kFaceUp && c <= kTurnAwayFromParty) {
          TurnDirection(c);
        }
      }
      if (p >= count) {  // no end of jump: this call stops at the end of the route
        position = count;
        return false;
      }
      position = p + 1;
      WaitAfterMove();
      // A refused jump goes back to its begin command for another try, unless the route skips
      // blocked moves.
      if (!JumpTo(tx, ty)) {
        if (route.skip)
          moveDirection = oldMove, facing = oldFacing;
        else
          position = begin;
      }
      return true;
    }
    case 26: facingLocked = true; break;
    case 27:
      // Animation types 2 to 4 keep their facing locked.
      if (animationType < 2 || animationType > 4) facingLocked = false;
      break;
    case 28: speed = std::min(speed + 1, 6); break;
    case 29: speed = std::max(speed - 1, 1); break;
    // In a forced route this lasts only until EndForcedRoute restores the saved frequency.
    case 30: frequency = std::min(frequency + 1, 8); break;
    case 31: frequency = std::max(frequency - 1, 1); break;
    case kMoveSwitchOn:
    case kMoveSwitchOff:
      if (system) system->SetSwitch(command.switchId, code == kMoveSwitchOn);
      if (WorldLinks().refreshPages) WorldLinks().refreshPages();
      break;
    case kMoveChangeGraphic: SetSprite(command.name, command.index); break;
    case kMovePlaySound:
      if (system) {
        TLcfSound sound;
        sound.fileName = command.name;
        sound.volume = command.volume;
        sound.tempo = command.tempo;
        sound.balance = command.balance;
        system->StartSound(sound);
      }
      break;
    case 36: routeThrough = through = true; break;
    case 37: routeThrough = through = false; break;
    case 38: animationPaused = true; break;
    case 39: animationPaused = false; break;
    case 40: transparency = std::min(transparency + 1, 7); break;
    case 41: transparency = std::max(transparency - 1, 0); break;
    // Unknown codes are stepped over like a finished command.
    default: break;
  }
  ++position;
  return true;
}

}  // namespace qav
