// Poses that a battler animation set shows as battle animations instead of picture
// frames: which animation a pose shows, its frame counter, and drawing it on the figure.
#include <algorithm>
#include <cmath>

#include "player/data/DataBaseObj.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Battle.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

constexpr uint8_t kPoseFirstHand = 1, kPoseSecondHand = 2;

bool Strikes(int pose) { return pose == kPoseFirstHand || pose == kPoseSecondHand; }

// Poses whose animation stops on its last frame instead of starting over.
bool HoldsLastFrame(int pose) { return Strikes(pose) || pose == 5 || pose == 7 || pose == 10; }

}  // namespace

// A strike whose weapon's battler data shows an animation in place of the figure shows
// that; otherwise the set's entry for the pose when it is an animation; 0 for none.
int PoseAnimationId(const TLcfgPlayerItem& actor) {
  if (Strikes(actor.pose)) {
    const TLcfItemItem* item = actor.EquippedItem(actor.pose == kPoseFirstHand ? 0 : 1);
    const TLcfCBADataItem* data = item && item->IsWeapon() ? ActorBattlerData(item->battlerData, actor.ID) : nullptr;
    if (data && (data->weaponDisplay == 1 || (data->weaponDisplay != 0 && data->weaponPicture >= 0)))
      return data->battleAnimation;
  }
  const TLcfAnimation2Item* set = DataBase().battlerAnimations.Find(actor.BattleGraphic());
  const int entry = PoseEntry(actor);
  const TLcfBattleMyCharacterItem* look = set && entry >= 0 ? set->poses.ItemAt(static_cast<size_t>(entry)) : nullptr;
  return look && look->kind == 1 ? look->battleAnimation : 0;
}

// One frame of the pose's animation: a new pose (or animation) starts it from its first
// frame; at its end it holds the last frame or starts over; on odd counts the frame's
// sounds play.
void TLcfBattleScene::UpdatePoseAnimation(const TLcfgPlayerItem& actor, size_t partyIndex) {
  if (partyIndex >= poseAnimations_.size()) return;
  TPoseAnimation& p = poseAnimations_[partyIndex];
  const int id = PoseAnimationId(actor);
  const TLcfAnimationItem* record = id > 0 ? DataBase().animations.Find(id) : nullptr;
  if (!record) {
    p.id = 0;
    return;
  }
  const bool mirror = actor.facing == 1;
  if (p.id != id || p.pose != actor.pose || p.mirror != mirror) {
    p.id = id;
    p.pose = actor.pose;
    p.mirror = mirror;
    p.counter = 0;
    p.graphic.Start(*record, mirror, false);
    return;
  }
  const int length = p.graphic.CounterLength();
  if (p.counter + 1 >= length) {
    if (HoldsLastFrame(actor.pose)) return;
    p.counter = 0;
  } else {
    ++p.counter;
  }
  if (p.counter % 2 == 1) p.graphic.PlaySounds(p.counter / 2, GameState().system);
}

// The pose's animation at the figure's place, with the actor's flash except while it
// strikes; false when the pose shows picture frames.
bool TLcfBattleScene::DrawPoseAnimation(TNimbraBoard& board, const TLcfgPlayerItem& actor, int partyIndex) {
  if (partyIndex < 0 || static_cast<size_t>(partyIndex) >= poseAnimations_.size()) return false;
  TPoseAnimation& p = poseAnimations_[static_cast<size_t>(partyIndex)];
  if (p.id == 0 || !p.graphic.Animation() || p.pose != actor.pose) return false;
  TAnimationFlash flash;
  if (!Strikes(actor.pose))
    flash = {actor.flashRed, actor.flashGreen, actor.flashBlue, static_cast<int>(std::lround(actor.flashStrength))};
  p.graphic.DrawFrameFlashed(board, actor.currentX + actor.shakeOffset, p.counter / 2, actor.currentY, flash);
  return true;
}

}  // namespace qav
