// The actors' battle figures in motion: stepping, jumping or moving to the target before
// an attack, striking with the weapon, casting, and going back; poses that settle.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "player/battle/BattleRules.h"
#include "player/data/DataBaseObj.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/scenes/LS_Battle.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

constexpr uint8_t kPoseStand = 0, kPoseFirstHand = 1, kPoseSecondHand = 2, kPoseBack = 4, kPoseSkill = 5,
                  kPoseForward = 12, kPoseReturn = 13, kPoseVictory = 14;
constexpr int kStepFrames = 25;  // motion counter steps to the target and back (the counter grows by 2)

// A jump rises along a sine arc of 16 pixels over the way.
int JumpRise(int counter) {
  const double angle = std::clamp(counter, 0, kStepFrames) * 128.0 / kStepFrames * std::numbers::pi / 128.0;
  return static_cast<int>(std::trunc(std::sin(angle) * 16));
}

}  // namespace

TLcfBattleScene::TMotion& TLcfBattleScene::MotionOf(const TLcfgPlayerItem& actor) {
  TLcfgPartyInfo& party = GameState().partyInfo;
  for (int i = 0; i < party.MemberCount() && i < 4; ++i)
    if (party.Member(i) == &actor) return motions_[static_cast<size_t>(i)];
  return spareMotion_;
}

void TLcfBattleScene::StartMotion(TLcfgPlayerItem& actor, int movement, int afterimage) {
  TMotion& m = MotionOf(actor);
  m = {};
  m.movement = movement;
  m.afterimage = afterimage;
  for (auto& p : m.trail) p = {actor.homeX, actor.homeY};
}

bool TLcfBattleScene::StartActorMotion(TLcfgPlayerItem& actor) {
  TLcfgUnitActItem& a = actor.action;
  if (a.kind == kActSkill) {
    const TLcfSkillItem* skill = DataBase().skills.Find(a.skill);
    const TLcfCBADataItem* data = skill ? ActorBattlerData(skill->battlerData, actor.ID) : nullptr;
    int movement = data ? data->movement : 0;
    if (movement == 3 && a.targetKind != kTargetEnemy) movement = 0;
    StartMotion(actor, movement, data ? data->afterimage : 0);
    MoveForward(actor, movement);
    actor.pose = kPoseSkill;
    actor.motionCounter = 0;
    return false;
  }
  if (a.kind != kActBasic) return false;
  // The weapon in slot 0, else the one in slot 1, says how the figure moves up.
  const TLcfItemItem* weapon = actor.EquippedItem(0);
  if (!weapon || !weapon->IsWeapon()) weapon = actor.EquippedItem(1);
  if (weapon && !weapon->IsWeapon()) weapon = nullptr;
  const TLcfCBADataItem* data = weapon ? ActorBattlerData(weapon->battlerData, actor.ID) : nullptr;
  int movement = data ? data->movement : 0;
  // Only a strike at one enemy moves up beside it.
  if (movement == 3 && a.targetKind != kTargetEnemy) movement = 0;
  StartMotion(actor, movement, data ? data->afterimage : 0);
  MoveForward(actor, movement);
  return false;
}

// One strike: the hand's pose; a melee weapon's attack animation on the target, or the
// projectile's flight with the weapon's animation when it reaches the target; then the
// strike's three frames before the hit lands.
void TLcfBattleScene::Strike(TLcfgPlayerItem& actor, const TStrike& strike) {
  actor.pose = strike.hand == 0 ? kPoseFirstHand : kPoseSecondHand;
  actor.motionCounter = 0;
  for (size_t i = 0; i < poseAnimations_.size(); ++i)
    if (GameState().partyInfo.Member(static_cast<int>(i)) == &actor) poseAnimations_[i].pose = -1;
  const int kind = actor.action.targetKind;
  const bool troopSide = kind == kTargetEnemy || kind == kTargetTroop;
  const bool mirror = actor.facing == 1;
  if (!strike.ranged) {
    PlayAnimation(ActorAttackAnimation(actor, strike.hand), kind, actor.action.targetIndex, mirror, troopSide);
  } else {
    projectile_ = {actor.ID, strike, actor.currentX, actor.currentY, true};
    const TLcfItemItem* weapon = actor.EquippedItem(strike.hand);
    const int arrival = strike.path == 0 ? strike.flight : strike.flight / 2;
    int guard = 0;
    while (++guard < 1000) {
      if (actor.motionCounter == arrival && weapon)
        PlayAnimation(weapon->battleAnimation, kind, actor.action.targetIndex, mirror, troopSide);
      if (actor.motionCounter >= strike.flight) break;
      RunFrame();
    }
    projectile_.active = false;
  }
  WaitAnimation();
  int guard = 0;
  while (actor.motionCounter < 60 && ++guard < 120) RunFrame();
}

// Before acting: pose 12 and the way to the target point, a step or jump of 24 pixels
// toward the enemies, or beside the one enemy targeted.
void TLcfBattleScene::MoveForward(TLcfgPlayerItem& actor, int movement) {
  if (movement <= 0 || movement > 3) return;
  const int towardEnemies = actor.facing == 1 ? 1 : -1;
  actor.targetX = actor.homeX + 24 * towardEnemies;
  actor.targetY = actor.homeY;
  if (movement == 3) {
    if (const TLcfgMonsterItem* e = troop_->ItemAt(static_cast<size_t>(std::max(actor.action.targetIndex, 0)))) {
      const int side = actor.homeX >= e->currentX ? 1 : -1;
      actor.targetX = e->currentX + side * (e->pictureWidth / 2 + 8);
      actor.targetY = e->currentY;
    }
  }
  actor.pose = kPoseForward;
  for (int counter = 0; counter <= kStepFrames + 1; counter += 2) {
    const int k = std::min(counter, kStepFrames);
    actor.currentX = actor.homeX + k * (actor.targetX - actor.homeX) / kStepFrames;
    actor.currentY = actor.homeY + k * (actor.targetY - actor.homeY) / kStepFrames - (movement == 2 ? JumpRise(k) : 0);
    RunFrame();
  }
  actor.currentX = actor.targetX;
  actor.currentY = actor.targetY;
}

// Every frame: the figure after its action walks back and settles; hurt and item poses
// settle after their moment; the party cheers at a victory.
void TLcfBattleScene::UpdateMotions() {
  TLcfgPartyInfo& party = GameState().partyInfo;
  for (int i = 0; i < party.MemberCount() && i < 4; ++i) {
    TLcfgPlayerItem* a = party.Member(i);
    if (!a || !a->present) continue;
    TMotion& m = motions_[static_cast<size_t>(i)];
    if ((a->pose == kPoseFirstHand || a->pose == kPoseSecondHand || a->pose == kPoseSkill) && a->busy == 0 &&
        !AnimationRunning() && a->motionCounter >= 60) {
      a->pose = m.movement > 0 ? (a->pose == kPoseSkill ? kPoseBack : kPoseReturn) : kPoseStand;
      m.counter = 0;
    }
    if (a->pose == kPoseReturn || a->pose == kPoseBack) {
      m.counter += 2;
      const int k = std::clamp(kStepFrames - m.counter, 0, kStepFrames);
      a->currentX = a->homeX + k * (a->targetX - a->homeX) / kStepFrames;
      a->currentY = a->homeY + k * (a->targetY - a->homeY) / kStepFrames - (m.movement == 2 ? JumpRise(k) : 0);
      if (m.counter > kStepFrames) {
        a->currentX = a->homeX;
        a->currentY = a->homeY;
        a->pose = kPoseStand;
        m = {};
      }
    }
    // Hurt and item poses last 60 motion steps, or as long as the battle animation they show.
    const TPoseAnimation& shown = poseAnimations_[static_cast<size_t>(i)];
    const bool animated = shown.id != 0 && shown.pose == a->pose && shown.graphic.Animation();
    const bool poseDone =
        animated ? shown.counter >= shown.graphic.CounterLength() - 2 : a->motionCounter >= 60;
    if ((a->pose == kPoseHurt || a->pose == kPoseItem) && poseDone) a->pose = kPoseStand;
    // Running away: 6 pixels a frame away from the enemies.
    if (a->pose == kPoseEscape && rules_->escapeAllowed) {
      const int away = a->facing == 1 ? -6 : 6;
      a->currentX += away;
    }
    if (a->pose == kPoseRow || a->pose == kPoseEscapeFailed || a->pose == kPoseStay) a->pose = kPoseStand;
    // A row change moves the figure 24 pixels: back away from the enemies, or up to them.
    if (endState != kEndVictoryShown && a->requestedRow != a->row) {
      const int condition = rules_->condition;
      const int away = a->facing == 0 || condition == 2 || condition == 4 ? 24 : -24;
      const int dx = a->requestedRow == 1 ? away : -away;
      a->homeX += dx;
      a->currentX += dx;
      a->row = a->requestedRow;
    }
    if (a->pose == kPoseStand || a->pose == kPoseDown || a->pose == kPoseDefend) {
      if (a->hp == 0 || a->IsIncapacitated()) a->pose = kPoseDown;
      else if (a->action.kind == kActBasic && a->action.basic == kBasicDefend) a->pose = kPoseDefend;
      else a->pose = kPoseStand;
    }
    if (endState == kEndVictoryShown && a->TopState() != 1) a->pose = kPoseVictory;
    UpdatePoseAnimation(*a, static_cast<size_t>(i));
  }
}

}  // namespace qav
