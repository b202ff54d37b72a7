// How a map event decides to move while it stands: its forced route, autorun start,
// touch checks and the page's movement type with its wait thresholds.
#include "player/events/LGD_Event.h"

#include "player/engine/LGD_System.h"
#include "player/core/Random.h"
#include "player/world/LGD_Map.h"

namespace qav {

namespace {
constexpr int kDx[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kDy[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
}  // namespace

void TLcfgEventItem::Move(int direction) {
  const bool wasStill = remaining == 0;
  TLcfgCharacter::Move(direction);
  // A refused step may have bumped into the party.
  if (wasStill && remaining == 0 && direction >= 0 && direction <= 7 && map)
    CheckTouchAhead(map->WrapX(x + kDx[direction]), map->WrapY(y + kDy[direction]));
}

void TLcfgEventItem::DecideMove() {
  if (!page_) return;
  RunForcedRoute();
  // The route may have changed the page (a switch): look again each time.
  if (page_ && page_->trigger == kTriggerAutorun) Start(false);
  if (Moving()) return;
  CheckTouchHere();
  if (!page_ || halted || forcedActive || page_->moveType == kMoveFixed || stopCounter < waitThreshold) return;
  const TLcfgSystem* system = map ? map->system : nullptr;
  if (MainEventRunning() && !(system && system->messageContinueEvents)) return;

  const uint8_t before = moveDirection;
  const int32_t t = FrequencyWait(frequency);
  const int type = page_->moveType;
  switch (type) {
    case kMoveRandom: {
      const int32_t r = Random(10);
      if (r <= 1) {
        TurnLeft();
      } else if (r <= 3) {
        TurnRight();
      } else if (r == 4) {
        TurnAround();
      } else if (r >= 8) {
        stopCounter = Random(waitThreshold);
        return;
      }
      Move(moveDirection);
      break;
    }
    case kMoveUpDown:
    case kMoveLeftRight: {
      if (type == kMoveUpDown && moveDirection != kDirUp && moveDirection != kDirDown) moveDirection = kDirDown;
      if (type == kMoveLeftRight && moveDirection != kDirRight && moveDirection != kDirLeft) moveDirection = kDirRight;
      Move(moveDirection);
      if (!Moving() && stopCounter >= t + 20) {
        TurnAround();
        Move(moveDirection);
      }
      break;
    }
    case kMoveToward:
    case kMoveAway: {
      const int32_t r = IsOnScreen() ? Random(10) : 0;
      if (r == 0)
        FaceRandom();
      else if (r >= 2)
        type == kMoveToward ? FaceParty() : FaceAwayFromParty();
      Move(moveDirection);
      break;
    }
    case kMoveCustom:
      RunRoute(page_->moveRoute, routePosition, false);
      return;
    default:
      return;
  }
  if (!Moving()) {
    if (started || stopCounter >= t + 60) {
      stopCounter = 0;
    } else {
      moveDirection = before;
      if (!facingLocked && before < 4) facing = before;
    }
    return;
  }
  waitThreshold = MoveWait(false);
}

}  // namespace qav
