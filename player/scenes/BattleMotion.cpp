// The actors' battle figures in motion: stepping, jumping or moving to the target before
// an attack, striking with the weapon, casting, and going back; poses that settle.
#include <algorithm>
#include <cmath>
#include <numbers>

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

// The battler data of a weapon or skill for `actor`: the entry whose ID is the actor's.
const TLcfCBADataItem* ActorBattlerData(const TLcfCBAData& data, int actorId) {
  if (actorId < 1 || static_cast<size_t>(actorId) > data.Count()) return nullptr;
  return data.Find(actorId);
}

TLcfBattleScene::TMotion& TLcfBattleScene::MotionOf(const TLcfgPlayerItem& actor) {
  TLcfgPartyInfo& party = GameState().partyInfo;
  for (int i = 0; i < party.MemberCount() && i < 4; ++i)
    if (party.Member(i) == &actor) return motions_[static_cast<size_t>(i)];
  return spareMotion_;
}

bool TLcfBattleScene::StartActorMotion(TLcfgPlayerItem& actor) {
  TLcfgUnitActItem& a = actor.action;
  if (a.kind == kActSkill) {
    const TLcfSkillItem* skill = DataBase().skills.Find(a.skill);
    const TLcfCBADataItem* data = skill ? ActorBattlerData(skill->battlerData, actor.ID) : nullptr;
    MoveForward(actor, data ? data->movement : 0, false);
    actor.pose = kPoseSkill;
    actor.motionCounter = 0;
    MotionOf(actor) = {data ? data->movement : 0, 0};
    return false;
  }
  if (a.kind != kActBasic) return false;
  const TLcfItemItem* weapon = actor.AttackingWeapon();
  const TLcfCBADataItem* data = weapon ? ActorBattlerData(weapon->battlerData, actor.ID) : nullptr;
  const int movement = data ? data->movement : 0;
  MoveForward(actor, a.targetKind == kTargetEnemy || movement != 3 ? movement : 0, true);
  actor.pose = actor.Equipment(0) == 0 && actor.EquippedItem(1) && actor.EquippedItem(1)->IsWeapon() ? kPoseSecondHand
                                                                                                    : kPoseFirstHand;
  actor.motionCounter = 0;
  const int animation = weapon ? weapon->battleAnimation : actor.DbActor().unarmedAnimation;
  const int kind = a.targetKind;
  PlayAnimation(animation, kind, a.targetIndex, actor.facing == 1, kind == kTargetEnemy || kind == kTargetTroop);
  WaitAnimation();
  // The strike shows its three frames before the hit lands.
  int guard = 0;
  while (actor.motionCounter < 60 && ++guard < 120) RunFrame();
  MotionOf(actor) = {movement, 0};
  return false;
}

// Before acting: pose 12 and the way to the target point, a step or jump of 24 pixels
// toward the enemies, or beside the one enemy targeted.
void TLcfBattleScene::MoveForward(TLcfgPlayerItem& actor, int movement, bool attack) {
  if (movement <= 0 || movement > 3) return;
  const int towardEnemies = actor.facing == 1 ? 1 : -1;
  actor.targetX = actor.homeX + 24 * towardEnemies;
  actor.targetY = actor.homeY;
  if (movement == 3 && attack) {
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
    if ((a->pose == kPoseHurt || a->pose == kPoseItem) && a->motionCounter >= 60) a->pose = kPoseStand;
    if (a->pose == kPoseStand || a->pose == kPoseDown || a->pose == kPoseDefend) {
      if (a->hp == 0 || a->IsIncapacitated()) a->pose = kPoseDown;
      else if (a->action.kind == kActBasic && a->action.basic == kBasicDefend) a->pose = kPoseDefend;
      else a->pose = kPoseStand;
    }
    if (endState == kEndVictoryShown && a->TopState() != 1) a->pose = kPoseVictory;
  }
}

}  // namespace qav
